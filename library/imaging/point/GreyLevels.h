#pragma once

#include "core/EImage.h"

#include <array>

namespace Veltrane::Ambrix
{

/// What each grey level becomes.
using GreyLut = std::array<uint8_t, 256>;

/// Replaces each level by its entry in the table. An empty destination counts as one of the wrong size.
void ApplyGreyLut(const EROIBW8* source, EROIBW8* destination, const GreyLut& table);

namespace ZarnImage
{

/// Each level v becomes gain v + offset, rounded with halves away from zero and saturated to 0..255. A gain or an
/// offset that is not finite throws EError_Parameter3OutOfRange or EError_Parameter4OutOfRange.
void GainOffset(const EROIBW8* source, EROIBW8* destination, float gain = 1, float offset = 0);

/// Flattens the histogram: each level becomes 255 times the fraction of the pixels that are darker, truncated.
void Equalize(const EROIBW8* source, EROIBW8* destination);

} // namespace ZarnImage
} // namespace Veltrane::Ambrix

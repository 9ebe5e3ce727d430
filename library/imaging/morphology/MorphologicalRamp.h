#pragma once

#include "core/EImage.h"

namespace Veltrane::Ambrix
{

/// A map of the distance from the edges of the source: on either side of a step from 0 to 255 the levels are 1, 2, 3...
/// for that many steps (255 at most), and 255 beyond. Weaker edges give lighter levels.
///
/// The destination is given the source's size. Throws EError_NoImageMemory, or EError_InvalidImage if it is the source.
void MorphologicalRamp(const EROIBW8* source, EROIBW8* destination, unsigned steps);

/// Each level v becomes the low byte of gain v + offset, truncated. Nothing saturates.
void LinearMapBW8(const EROIBW8* source, EROIBW8* destination, float gain, float offset);

} // namespace Veltrane::Ambrix

#pragma once

#include "core/EImage.h"

namespace Veltrane::Ambrix
{

class EColorLookup;

namespace ZarnImage
{

/// Copies each grey level into the three components. The destination then carries Rgb.
void Convert(const EROIBW8* source, EROIC24* destination);

/// 0.299 red + 0.587 green + 0.114 blue (BT.601), worked out in steps of 1 / 256 and rounded.
void Convert(const EROIC24* source, EROIBW8* destination);

} // namespace ZarnImage

namespace ZarnColor
{

/// Copies component 0, 1 or 2 of each pixel; any other throws EError_Parameter3OutOfRange. A lookup converts the
/// pixels first, and is initialised if it has no table.
void GetComponent(const EROIC24* source, EROIBW8* destination, int component, EColorLookup* lookup = nullptr);

/// Replaces component 0, 1 or 2 of each pixel; any other throws EError_Parameter3OutOfRange.
void SetComponent(const EROIBW8* source, EROIC24* destination, int component);

} // namespace ZarnColor
} // namespace Veltrane::Ambrix

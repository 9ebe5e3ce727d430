#pragma once

#include "core/EImage.h"

// The 3 x 3 minimum and maximum, with a chosen level for every pixel beyond the source's own edge. The destination may
// share pixels with the source. They throw EError_NullPointer, EError_ImageSizeMismatch, EError_NoImageMemory or
// EError_RoiOutsideImage before they write anything; with a count of 0 or less they do nothing. An outside level counts
// by its low byte.

namespace Veltrane::Ambrix
{

/// One 3 x 3 maximum, or minimum if useMaximum is false.
void MinMax3x3Pass(const EROIBW8* source, EROIBW8* destination, int outsideValue, bool useMaximum);

/// That many passes, each on the result of the one before.
void MinMax3x3Repeat(const EROIBW8* source, EROIBW8* destination, int count, int outsideValue, bool useMaximum);

/// That many minima, then as many maxima. With 255 and 0 the outside never wins.
void MinMax3x3Open(const EROIBW8* source, EROIBW8* destination, int count, int firstOutside, int secondOutside);

/// That many maxima, then as many minima. With 0 and 255 the outside never wins.
void MinMax3x3Close(const EROIBW8* source, EROIBW8* destination, int count, int firstOutside, int secondOutside);

} // namespace Veltrane::Ambrix

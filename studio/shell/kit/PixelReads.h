#pragma once

#include "core/EImage.h"

namespace Veltrane::TalvekStudio
{

/// A pixel at coordinates relative to the image or ROI; it may lie outside a ROI.
/// Both throw VeraZizoviException for a point outside the top image, and for an image without pixels.
uint8_t ReadPixelBW8(const Ambrix::EROIBW8* image, int x, int y);
Ambrix::EC24 ReadPixelC24(const Ambrix::EROIC24* image, int x, int y);

/// The level that the library finds with EThresholdMode_MaxEntropy or EThresholdMode_MinResidue; any other mode stands
/// for EThresholdMode_Isodata. 0 without an image.
int GetAutoThreshold(const Ambrix::EROIBW8* image, int mode);

} // namespace Veltrane::TalvekStudio

#pragma once

#include "core/EBaseROI.h"
#include "core/EError.h"

#include <array>

namespace Veltrane::TalvekStudio
{

/// Gives a grey or colour image a size, on request recording that first. Returns the library's error instead of
/// throwing it.
Ambrix::EError ResizeImage(Ambrix::EBaseROI* image, int width, int height, bool record);

/// Brings the picture in a BW8 or C24 image to a size and records the steps. It is averaged when both sides get
/// smaller, else interpolated. Throws EException, and has then neither changed nor recorded anything.
void ResampleImage(Ambrix::EBaseROI& image, int width, int height);

/// Where an ROI lies in its parent: origin x and y, width and height.
using RoiPlacement = std::array<int, 4>;

/// The nearest placement inside a parent of this size, at least a pixel large. A move keeps the size where the parent
/// allows it and gives way in the origin; otherwise the origin stays where it can and the size gives way. A parent
/// without pixels leaves the placement as it is.
RoiPlacement KeepInside(RoiPlacement placement, int parentWidth, int parentHeight, bool move);

/// The placement of an ROI whose image was resampled by these factors: over the same part of the picture.
RoiPlacement Scale(RoiPlacement placement, double scaleX, double scaleY);

} // namespace Veltrane::TalvekStudio

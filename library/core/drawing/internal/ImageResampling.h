#pragma once

#include "core/EBaseROI.h"
#include "core/EVector.h"
#include "core/drawing/DeviceGeometry.h"

#include <vector>

namespace Veltrane::Ambrix
{

struct DisplayedPixels
{
    DeviceRect target;
    std::vector<EC24A> pixels;
};

/// What a ROI shows inside a clip box: each display pixel has the colour of the image pixel under its centre. The work
/// depends on the box, not on the image. A void ROI shows nothing.
/// Throws EError_InvalidImageType for SubPixel64, and EError_Parameter2OutOfRange for a table of under 256 colours.
DisplayedPixels ResampleForDisplay(const EBaseROI& roi, const EC24Vector* colorTable, const ViewTransform& view,
                                   DeviceRect clipBox);

} // namespace Veltrane::Ambrix

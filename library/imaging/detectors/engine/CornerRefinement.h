#pragma once

#include "core/engine/PixelView.h"
#include "imaging/detectors/EHarrisInterestPoints.h"

namespace Veltrane::Ambrix
{

/// The corner at a pixel of a float response, with the signed 16-bit gradients there.
///
/// With sub-pixel precision, position and response are those of the extremum of a quadric, fitted by least squares to
/// the 3 x 3 responses around the pixel. Where that has none within two pixels, the corner stays at the pixel's centre.
CornerRecord MakeCornerRecord(const PixelView& response, const PixelView& gx, const PixelView& gy, int x, int y,
                              bool subpixel);

} // namespace Veltrane::Ambrix

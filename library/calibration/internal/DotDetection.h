#pragma once

#include "core/EImage.h"
#include "geometry/EPoint.h"

#include <vector>

namespace Veltrane::Ambrix
{

/// The gravity centres of the dark or light blobs that lie clear of the ROI's border and have about the size of the
/// majority. Throws what ECodedImage::BuildObjects throws, or EError_NoObjectSelected.
std::vector<EPoint> DetectDots(const EROIBW8* image);

} // namespace Veltrane::Ambrix

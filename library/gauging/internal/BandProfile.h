#pragma once

#include "core/EImage.h"
#include "core/PodArray.h"
#include "geometry/EPoint.h"

namespace Veltrane::Ambrix
{

/// Fills an empty profile with the sums across a band, one pixel apart from the start to the end.
///
/// The ends are relative to the ROI, and all of its top image may be read. Along a row or a column it sums whole pixels
/// and rounds the ends; otherwise it interpolates. Samples outside the image repeat the nearest one inside, and without
/// one the profile stays empty. Throws EError_NoImageAncestor, or EError_NotEnoughMemory from 2^24 pixels on.
void SampleBand(const EROIBW8& roi, EPoint& start, EPoint& end, uint32_t thickness, PodArray<int32_t>& profile);

} // namespace Veltrane::Ambrix

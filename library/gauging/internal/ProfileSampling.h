#pragma once

#include "core/engine/PixelView.h"
#include "gauging/ETransition.h"

// The two ways to sum a band of pixels along a segment. Each fills an empty profile with one sample for each pixel
// along the segment's longer axis, or leaves it empty if the band does not fit in the image. Samples beyond the border
// repeat the nearest one inside. The thickness is at least 1, and the ends lie within 2^25 of the origin.

namespace Veltrane::Ambrix
{

/// Sums along the columns of a flat segment, and along the rows of a steep one.
void SampleProfile(const PixelView& image, DeviceSegment ends, uint32_t thickness, ProfileVector& profile);

/// Sums at right angles to the segment, and returns the step from the segment to one edge of the band. The offsets
/// are working memory.
DevicePoint SampleRectangularProfile(const PixelView& image, DeviceSegment ends, uint32_t thickness,
                                     PodArray<ptrdiff_t>& offsets, ProfileVector& profile);

} // namespace Veltrane::Ambrix

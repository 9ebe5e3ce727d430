#pragma once

#include "core/engine/PixelView.h"
#include "gauging/ETransition.h"

// The two ways to sum a band of pixels along a segment. Each fills an empty profile with one sample for each pixel
// along the segment's longer axis, or leaves it empty if the band does not fit in the image. Samples beyond the border
// repeat the nearest one inside. The thickness is at least 1, and the ends lie within 2^25 of the origin.
//
// Both take their samples on the straight segment, where the transition reports its points: at each whole step of
// the longer axis the band is centred on the segment's exact position across it, interpolated between the two pixels
// that it falls between. A staircase of whole pixels would lie up to a pixel to one side of the segment, and an edge
// found on it would be reported as much too early or too late along an oblique search.

namespace Veltrane::Ambrix
{

/// Sums along the columns of a flat segment, and along the rows of a steep one, T pixels centred on the segment.
void SampleProfile(const PixelView& image, DeviceSegment ends, uint32_t thickness, ProfileVector& profile);

/// Sums at right angles to the segment, an even band weighing its outermost pair by one half each, and returns the step
/// from the segment to one edge of the band. The offsets are working memory.
DevicePoint SampleRectangularProfile(const PixelView& image, DeviceSegment ends, uint32_t thickness,
                                     PodArray<ptrdiff_t>& offsets, ProfileVector& profile);

} // namespace Veltrane::Ambrix

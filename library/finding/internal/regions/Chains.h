#pragma once

#include "core/engine/PixelView.h"
#include "geometry/EPoint.h"

#include <vector>

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// Points along a boundary, in their order.
using Chain = std::vector<EPoint>;

/// Follows the pixels that are not 0 from neighbour to neighbour, and clears them as it goes.
std::vector<Chain> TraceChains(const PixelView& edges);

/// A moving average over an odd number of points, and over fewer near the ends.
void SmoothChain(Chain& chain, int window);

/// Moves each point onto a circle through its neighbours, over a window that suits the sharpest bend within
/// `windowCap` points. Returns the width of the widest band that the points of such a window needed around their
/// circle.
int CircleSmoothChain(int windowCap, Chain& chain);

} // namespace Veltrane::Ambrix::ZarnFind_Internals

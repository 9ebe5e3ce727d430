#pragma once

#include "core/Pixels.h"

#include <cstdint>

namespace Veltrane::Ambrix::IPPEngine
{

/// The 3-D table of a colour lookup, as its row kernel reads it.
struct NodeGrid
{
    const int32_t* nodes; ///< Each node's components in its low three bytes, C0 lowest. C0 runs slowest.
    int shift;            ///< A level shifted right by this is the node before it: 8 less the index bits.
    int32_t edge;         ///< The nodes along an edge.
};

/// Mixes the eight nodes around each pixel of a row trilinearly, with the weights multiplied out in sixteenths and the
/// sum rounded half up, and a hue if asked the short way round. Returns how many pixels it did, from the first: the
/// caller does the others, with the same arithmetic. In place is allowed.
int InterpolateRow(const NodeGrid& grid, bool hasHue, const EC24* source, EC24* destination, int count);

} // namespace Veltrane::Ambrix::IPPEngine

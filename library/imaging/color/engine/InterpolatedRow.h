#pragma once

#include "core/Pixels.h"

#include <cstdint>

namespace Veltrane::Ambrix::IPPEngine
{

/// The 3-D table of a colour lookup, as its row kernel reads it.
struct NodeGrid
{
    static constexpr int32_t kNodeBytes = 3;

    /// Each node's components in three bytes, C0 first. C0 runs slowest and C2 fastest. The table goes on for five
    /// bytes after its last node, so that a node can be read as a word, and two side by side as a double word.
    const uint8_t* nodes;
    int shift;      ///< A level shifted right by this is the node before it: 8 less the index bits.
    int32_t along1; ///< From a node to the next along C1, in bytes.
    int32_t along0; ///< From a node to the next along C0, in bytes.
};

/// Mixes the eight nodes around each pixel of a row trilinearly, with the weights multiplied out in sixteenths and the
/// sum rounded half up, and a hue if asked the short way round. Returns how many pixels it did, from the first: the
/// caller does the others, with the same arithmetic. In place is allowed.
int InterpolateRow(const NodeGrid& grid, bool hasHue, const EC24* source, EC24* destination, int count);

} // namespace Veltrane::Ambrix::IPPEngine

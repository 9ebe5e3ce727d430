#pragma once

#include "core/engine/PixelView.h"

// From one level of a pyramid to the next, whose sides are halved. Taps outside the source are left out.

namespace Veltrane::Ambrix::ZarnMatch
{

constexpr int Halved(int length)
{
    return (length + 1) / 2;
}

/// The truncated mean of the values of each 2 x 2 block that reach the threshold, or 0. Colour goes channel by channel.
void ReduceUniformMasked(const PixelView& source, const PixelView& destination, uint32_t threshold);

/// The same for grey, with the weights 1 2 1 along both axes around every second pixel.
void ReduceLowPassMasked(const PixelView& source, const PixelView& destination, uint32_t threshold);

/// The quick mean of 2 x 2 grey pixels. Its rounding changes after the last whole group of 16 columns.
void ReduceUniform(const PixelView& source, const PixelView& destination);

uint32_t CountPixelsAtLeast(const PixelView& grey, uint32_t level);

} // namespace Veltrane::Ambrix::ZarnMatch

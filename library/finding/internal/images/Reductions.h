#pragma once

#include "core/engine/PixelView.h"
#include "finding/EPatternFinderSettings.h"

#include <span>

// From one grey level of a pyramid to the next, whose sides are halved.

namespace Veltrane::Ambrix::ZarnFind_Internals
{

using BlockValue = EPatternFinderSettings::BlockValue;

constexpr int Halved(int length)
{
    return length - length / 2;
}

/// Reflects an index about the first and the last pixel of a line, as often as it takes.
constexpr int Mirrored(int index, int length)
{
    if (index >= 0 && index < length)
        return index;
    const int period = length > 1 ? 2 * (length - 1) : 1, phase = (index % period + period) % period;
    return phase < length ? phase : period - phase;
}

/// The mean is truncated. Along an odd side the last blocks are narrower.
void ReduceByTwo(const PixelView& source, const PixelView& destination, BlockValue value);

/// The rounded mean around every second pixel, with the weights 1 4 6 4 1 along both axes and a mirrored border.
void PyrDownGauss5x5BW8(const PixelView& source, const PixelView& destination);

/// The same from each level to the next, each half the size of the one before.
void PyrDownGauss5x5BW8(std::span<const PixelView> levels);

} // namespace Veltrane::Ambrix::ZarnFind_Internals

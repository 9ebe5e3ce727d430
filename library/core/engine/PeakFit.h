#pragma once

#include <array>
#include <span>

// The top of a sampled peak, to a fraction of a sample. A value of `noScore` or less is a gap in the samples.

namespace Veltrane::Ambrix::Math
{

/// Where the parabola through the values at -1, 0 and 1 turns, clamped to that range. 0 with a gap, or without a turn.
float ParabolaVertex(float before, float middle, float after, float noScore);

/// The value of that parabola at t. With a gap, the middle value.
float ParabolaValue(float before, float middle, float after, float t, float noScore);

struct Peak
{
    static constexpr int kMaxAxes = 5;

    std::array<float, kMaxAxes> offsets = {};
    float value = 0;
};

/// Fits a block of three samples along each of the axes, with the first axis running fastest. Each axis in turn is
/// fitted on the values interpolated at the offsets of the others.
Peak FitPeak(std::span<const float> block, int axes, float noScore);

} // namespace Veltrane::Ambrix::Math

#include "core/engine/PeakFit.h"

#include <algorithm>

namespace Veltrane::Ambrix::Math
{
namespace
{

constexpr int kRounds = 7;
constexpr int kStrides[Peak::kMaxAxes] = {1, 3, 9, 27, 81};

struct Block
{
    int axes;
    float noScore;
    Peak peak = {};

    /// The value at the peak's offsets along `count` axes, which are those from `axis` on, going round.
    float Interpolate(const float* center, int axis, int count) const
    {
        const std::array<float, 3> line = Line(center, axis, count - 1);
        return ParabolaValue(line[0], line[1], line[2], peak.offsets[axis], noScore);
    }

    /// The three values along an axis, interpolated along the `others` axes that follow it.
    std::array<float, 3> Line(const float* center, int axis, int others) const
    {
        const int next = axis + 1 < axes ? axis + 1 : 0, stride = kStrides[axis];
        if (others == 0)
            return {center[-stride], *center, center[stride]};
        return {Interpolate(center - stride, next, others), Interpolate(center, next, others),
                Interpolate(center + stride, next, others)};
    }

    void FitAxis(const float* center, int axis, int others)
    {
        const std::array<float, 3> line = Line(center, axis, others);
        peak.offsets[axis] = ParabolaVertex(line[0], line[1], line[2], noScore);
        peak.value = ParabolaValue(line[0], line[1], line[2], peak.offsets[axis], noScore);
    }
};

} // namespace

float ParabolaVertex(float before, float middle, float after, float noScore)
{
    const float curvature = before - 2 * middle + after;
    if (std::min({before, middle, after}) <= noScore || curvature == 0)
        return 0;
    return std::clamp((before - after) / (2 * curvature), -1.0f, 1.0f);
}

float ParabolaValue(float before, float middle, float after, float t, float noScore)
{
    if (std::min({before, middle, after}) <= noScore)
        return middle;
    return (t - 1) * t * before / 2 - (t - 1) * (t + 1) * middle + t * (t + 1) * after / 2;
}

Peak FitPeak(std::span<const float> samples, int axes, float noScore)
{
    const float* center = &samples[samples.size() / 2];
    Block block{axes, noScore};
    for (int round = 0; round <= kRounds; ++round)
        for (int axis = 0; axis < axes; ++axis)
            block.FitAxis(center, axis, round == 0 ? 0 : axes - 1);
    return block.peak;
}

} // namespace Veltrane::Ambrix::Math

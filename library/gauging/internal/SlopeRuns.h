#pragma once

#include "gauging/Transition2.h"

#include <span>

// How a Transition2 gets from a profile to the stretches where it is steep.

namespace Veltrane::Ambrix
{

using Slopes = std::span<const int32_t>;

/// The slopes from an index up to, but not including, another.
struct SlopeRun
{
    int begin = 0;
    int end = 0;
    int sign = 0;

    int Length() const { return end - begin; }
    Slopes In(Slopes slopes) const { return slopes.subspan(begin, Length()); }
};

/// The rounded slope of the least-squares line through each window of the profile; none if that is too short for one.
void FitSlopes(std::span<const int32_t> profile, const Transition2Settings& settings, PodArray<int32_t>& slopes);

/// The runs that become transitions, in their order. The range is that of the profile. Throws EError_InvalidMode.
std::vector<SlopeRun> FindSlopeRuns(Slopes slopes, int range, const Transition2Settings& settings);

/// The sum of the magnitudes.
int64_t AreaOf(Slopes slopes);

} // namespace Veltrane::Ambrix

#include "gauging/internal/SlopePeaks.h"

namespace Veltrane::Ambrix
{
namespace
{

struct Peak
{
    float position = 0;
    float value = 0;
};

/// The highest peak of a run, the first among equals, and how many it has.
struct Peaks
{
    Peak highest;
    int count = 0;

    void Add(const Peak& peak)
    {
        if (count++ == 0 || peak.value > highest.value)
            highest = peak;
    }
};

/// The vertex of the parabola through a sample and its neighbours, from that sample. They must not lie on a line.
Peak FitParabola(double before, double middle, double after)
{
    const double bend = 2 * middle - before - after, tilt = after - before;
    return {static_cast<float>(tilt / (2 * bend)), static_cast<float>(middle + tilt * tilt / (8 * bend))};
}

/// A peak is a sample, or a plateau of equal ones, with nothing but lower ones or the ends of the run beside it.
Peaks FindPeaks(Slopes slopes, const SlopeRun& run)
{
    const auto magnitude = [&](int i) { return std::abs(slopes[i]); };
    Peaks peaks;
    for (int first = run.begin, end = first; first < run.end; first = end)
    {
        const int level = magnitude(first);
        while (end < run.end && magnitude(end) == level)
            ++end;
        if ((first > run.begin && magnitude(first - 1) > level) || (end < run.end && magnitude(end) > level))
            continue;

        const bool isPointed = end - first == 1 && first > run.begin && end < run.end;
        Peak peak = isPointed ? FitParabola(magnitude(first - 1), level, magnitude(end)) : Peak{0, float(level)};
        peak.position += static_cast<float>(first + end - 1) / 2;
        peaks.Add(peak);
    }
    return peaks;
}

/// A peak on an end of its run has had only one neighbour to go by. The slope beyond the run is the other.
float RefineAtEnd(Slopes slopes, const SlopeRun& run, float position)
{
    const int i = position == static_cast<float>(run.begin) ? run.begin : run.end - 1;
    if (position != static_cast<float>(i) || i == 0 || i + 1 == std::ssize(slopes))
        return position;
    if (int64_t{slopes[i - 1]} + slopes[i + 1] == 2 * int64_t{slopes[i]})
        return position;

    const float offset = FitParabola(slopes[i - 1], slopes[i], slopes[i + 1]).position;
    return std::abs(offset) < 1 ? position + offset : position;
}

} // namespace

RunMeasures MeasureRun(Slopes slopes, const SlopeRun& run, bool alwaysAtPeak)
{
    const auto area = static_cast<double>(AreaOf(run.In(slopes)));
    const Peaks peaks = FindPeaks(slopes, run);
    if (alwaysAtPeak || peaks.count == 1)
        return {static_cast<float>(area), peaks.highest.value, RefineAtEnd(slopes, run, peaks.highest.position)};

    double moment = 0;
    for (int i = run.begin; i < run.end; ++i)
        moment += double(i) * std::abs(slopes[i]);
    return {static_cast<float>(area), peaks.highest.value, static_cast<float>(moment / area)};
}

} // namespace Veltrane::Ambrix

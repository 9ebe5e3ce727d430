#pragma once

#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// An edge on a scanned row or column.
struct ScanTransition
{
    float position = 0;  ///< Along the line.
    bool rising = false; ///< From dark to light.
};

/// The transitions of one line, in the order of their positions.
using ScanLine = std::vector<ScanTransition>;

/// Where a line crosses five stretches in the proportion 1:1:3:1:1, as it does through the core of a finder pattern.
struct FinderRun
{
    float start = 0;       ///< The position of the first edge.
    float end = 0;         ///< The position of the last.
    int line = 0;          ///< The y of the row or the x of the column.
    bool inverted = false; ///< The first, the middle and the last stretch are light.

    float Centre() const { return (start + end) / 2; }
    float Length() const { return end - start; }
};

/// Walks from a transition on, over those of one sense, for as long as they come closer to the target. Gives the index
/// of the closest if it is within the tolerance. Any line whose [i] gives a ScanTransition will do.
template <class Line>
std::optional<int> FindNearestTransition(const Line& transitions, int start, float target, bool rising, float tolerance)
{
    if (transitions.empty())
        return std::nullopt;

    int nearest = start;
    float least = std::abs(target - transitions[start].position);
    for (int i = start + 1; i < std::ssize(transitions); ++i)
    {
        if (transitions[i].rising != rising)
            continue;
        const float distance = std::abs(target - transitions[i].position);
        if (distance >= least)
            break;
        nearest = i;
        least = distance;
    }
    if (transitions[nearest].rising != rising || least > tolerance)
        return std::nullopt;
    return nearest;
}

/// Appends the runs of a line. Noise inside a stretch is stepped over, and each edge is expected where the ones before
/// it suggest, so that a run may drift with perspective.
void FindRuns(const ScanLine& transitions, int line, std::vector<FinderRun>& runs);

} // namespace Veltrane::Ambrix::ZarnQRCode

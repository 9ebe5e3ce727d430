#include "qrcode/internal/detector/FinderRun.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

constexpr int kRunEdges = 6;

/// An edge may be off by this share of the stretch that it closes.
constexpr float kRunTolerance = 0.9f;

/// The purity that the middle stretch must exceed.
constexpr float kMinRunScore = 0.7f;

/// The share of the stretch between two transitions that the opposite colour does not interrupt.
float CentreRunPurity(const ScanLine& transitions, int first, int last)
{
    float gaps = 0, gapStart = 0;
    bool inGap = false;
    for (int i = first + 1; i < last; ++i)
    {
        const bool opensGap = transitions[i].rising != transitions[first].rising;
        if (opensGap && !inGap)
            gapStart = transitions[i].position;
        else if (!opensGap && inGap)
            gaps += transitions[i].position - gapStart;
        inGap = opensGap;
    }
    if (inGap)
        gaps += transitions[last].position - gapStart;

    const float total = transitions[last].position - transitions[first].position;
    return (total - gaps) / total;
}

/// The index of the last edge of the run that starts at a transition, if one does.
std::optional<int> TestRun(const ScanLine& transitions, int start)
{
    if (transitions[start + 1].rising == transitions[start].rising)
        return std::nullopt;

    const auto at = [&](int index) { return transitions[index].position; };
    int edge = start + 1;
    const auto advanceTo = [&](float target, float tolerance) {
        const auto next = FindNearestTransition(transitions, edge, target, !transitions[edge].rising, tolerance);
        edge = next.value_or(edge);
        return next.has_value();
    };

    // Each test is made as soon as what it needs is known, the cheap and the selective first: in noise most starts
    // pass the searches and fail on the purity of the middle stretch.
    const float outer = at(edge) - at(start);
    if (!advanceTo(at(edge) + outer, kRunTolerance * outer))
        return std::nullopt;
    const int coreStart = edge;
    const float inner = at(edge) - at(start + 1), module = (outer + inner) / 2;
    const float quietSide = std::min(outer, inner) / 2;
    if (start > 0 && at(start) - at(start - 1) < quietSide)
        return std::nullopt;
    if (!advanceTo(at(edge) + 2 * module + outer, 3 * module * kRunTolerance) ||
        !(CentreRunPurity(transitions, coreStart, edge) > kMinRunScore))
        return std::nullopt;
    if (!advanceTo(at(edge) + inner, kRunTolerance * inner) || !advanceTo(at(edge) + outer, kRunTolerance * outer))
        return std::nullopt;
    if (edge + 2 < std::ssize(transitions) && at(edge + 1) - at(edge) < quietSide)
        return std::nullopt;
    return edge;
}

} // namespace

void FindRuns(const ScanLine& transitions, int line, std::vector<FinderRun>& runs)
{
    for (int start = 0; start + kRunEdges <= std::ssize(transitions); ++start)
        if (const std::optional<int> end = TestRun(transitions, start))
            runs.push_back({transitions[start].position, transitions[*end].position, line, transitions[start].rising});
}

} // namespace Veltrane::Ambrix::ZarnQRCode

#include "matching/internal/Neighbourhood.h"

#include "core/Rounding.h"

#include <algorithm>

namespace Veltrane::Ambrix::ZarnMatch
{
namespace
{

/// A climb that gets this many steps from its start gives up there.
constexpr int kReach = 4;

} // namespace

int Neighbourhood::Dimensions() const
{
    return kFirstPoseAxis + static_cast<int>(m_search.axes.size());
}

Neighbourhood::Cell Neighbourhood::Lowest(Cell center) const
{
    const int pixels = std::clamp(m_search.settings.limits.back[m_search.number], 0, 2 * kReach);
    for (int axis = 0; axis < Dimensions(); ++axis)
        center[axis] = std::max(center[axis] - (axis < kFirstPoseAxis ? pixels : 1), -kReach);
    return center;
}

Neighbourhood::Cell Neighbourhood::Highest(Cell center) const
{
    const int pixels = std::clamp(m_search.settings.limits.forward[m_search.number], 0, 2 * kReach);
    for (int axis = 0; axis < Dimensions(); ++axis)
        center[axis] = std::min(center[axis] + (axis < kFirstPoseAxis ? pixels : 1), kReach);
    return center;
}

bool Neighbourhood::IsAllowed(const Cell& cell) const
{
    const int* steps = &cell[kFirstPoseAxis];
    return std::all_of(m_search.axes.begin(), m_search.axes.end(), [&](const PoseAxis& axis) {
        return axis.Allows(m_pose.*axis.member + float(steps[&axis - m_search.axes.data()]) * axis.step);
    });
}

const EMatcherPattern& Neighbourhood::Pattern(const Cell& cell)
{
    Cell key = cell;
    key[0] = key[1] = 0;
    if (const auto known = m_patterns.find(key); known != m_patterns.end())
        return known->second;

    EMatchPosition moved = m_pose;
    for (int index = kFirstPoseAxis; const PoseAxis& axis : m_search.axes)
        axis.Set(moved, m_pose.*axis.member + float(cell[index++]) * axis.step);
    const Pose pose{moved.Angle, moved.ScaleX, moved.ScaleY};
    return m_patterns.try_emplace(key, m_search.level, pose, m_search.settings).first->second;
}

bool Neighbourhood::IsLocalMaximum(int x, int y, float score, const Cell& samples)
{
    Cell lowest = Lowest({}), highest = Highest({});
    for (int index = kFirstPoseAxis; const PoseAxis& axis : m_search.axes)
    {
        lowest[index] = samples[index] > 0 ? -1 : 0;
        highest[index] = samples[index] < axis.grid.count - 1 ? 1 : 0;
        ++index;
    }
    return ForEachCell(lowest, highest, [&](const Cell& cell) {
        return cell == Cell{} || !IsAllowed(cell) || Pattern(cell).ScoreAt(x + cell[0], y + cell[1]).value <= score;
    });
}

void Neighbourhood::Refine(EMatchPosition& position, bool interpolate)
{
    const float centerX = float(m_search.level.pattern.width) / 2, centerY = float(m_search.level.pattern.height) / 2;
    const int x = TruncateToInt(position.CenterX - centerX), y = TruncateToInt(position.CenterY - centerY);

    Cell best{};
    Score bestScore = Pattern().ScoreAt(x, y);
    ScoreGrid scores = {{best, bestScore}};
    const auto tryCell = [&](const Cell& cell) {
        if (IsAllowed(cell) && !scores.contains(cell))
        {
            const Score score = scores[cell] = Pattern(cell).ScoreAt(x + cell[0], y + cell[1]);
            if (score.value > bestScore.value)
                std::tie(best, bestScore) = std::tie(cell, score);
        }
        return true;
    };

    bool converged = false;
    while (!converged && std::none_of(best.begin(), best.end(), [](int steps) { return std::abs(steps) == kReach; }))
    {
        const Cell start = best;
        ForEachCell(Lowest(start), Highest(start), tryCell);
        converged = best == start;
    }

    const Math::Peak peak = converged && interpolate ? Interpolate(scores, best) : Math::Peak{{}, bestScore.value};
    position.Score = peak.value;
    position.AreaRatio = bestScore.areaRatio;
    position.CenterX = float(x + best[0]) + peak.offsets[0] + centerX;
    position.CenterY = float(y + best[1]) + peak.offsets[1] + centerY;
    for (int index = kFirstPoseAxis; const PoseAxis& axis : m_search.axes)
    {
        axis.Set(position, m_pose.*axis.member + (float(best[index]) + peak.offsets[index]) * axis.step);
        ++index;
    }
}

Math::Peak Neighbourhood::Interpolate(const ScoreGrid& scores, const Cell& best) const
{
    Cell lowest = best, highest = best;
    for (int axis = 0; axis < Dimensions(); ++axis)
    {
        --lowest[axis];
        ++highest[axis];
    }

    std::vector<float> block;
    ForEachCell(lowest, highest, [&](const Cell& cell) {
        const auto known = scores.find(cell);
        block.push_back(known != scores.end() ? known->second.value : kNoScore);
        return true;
    });
    return Math::FitPeak(block, Dimensions(), kUndefinedScore);
}

} // namespace Veltrane::Ambrix::ZarnMatch

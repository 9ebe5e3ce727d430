#include "matching/internal/Neighbourhood.h"

#include "core/Rounding.h"

#include <algorithm>

namespace Veltrane::Ambrix::ZarnMatch
{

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

Neighbourhood::Cell Neighbourhood::PoseOf(Cell cell)
{
    cell[0] = cell[1] = 0;
    return cell;
}

Neighbourhood::SampledPose& Neighbourhood::Sampled(const Cell& cell)
{
    if (const auto known = m_poses.find(PoseOf(cell)); known != m_poses.end())
        return known->second;

    EMatchPosition moved = m_pose;
    for (int index = kFirstPoseAxis; const PoseAxis& axis : m_search.axes)
        axis.Set(moved, m_pose.*axis.member + float(cell[index++]) * axis.step);
    const ZarnMatch::Pose pose{moved.Angle, moved.ScaleX, moved.ScaleY};
    return m_poses.emplace(PoseOf(cell), SampledPose{m_cache.Find(m_search.level, pose, m_search.settings)})
        .first->second;
}

std::vector<Neighbourhood::Neighbour> Neighbourhood::NeighbourPoses(const Cell& samples)
{
    Cell lowestPose{}, highestPose{};
    for (int index = kFirstPoseAxis; const PoseAxis& axis : m_search.axes)
    {
        lowestPose[index] = samples[index] > 0 ? -1 : 0;
        highestPose[index] = samples[index] < axis.grid.count - 1 ? 1 : 0;
        ++index;
    }
    std::vector<Neighbour> neighbours;
    ForEachCell(lowestPose, highestPose, [&](const Cell& pose) {
        if (IsAllowed(pose))
            neighbours.push_back({&Adjacent(pose), pose == Cell{}});
        return true;
    });
    return neighbours;
}

bool Neighbourhood::IsLocalMaximum(int x, int y, float score, const Cell& samples)
{
    // The answer does not depend on the order of the visits: each pose is looked up and allowed once, for all its
    // places. A place outside a pose's places has no score, and beats none.
    if (!m_neighbours)
        m_neighbours = NeighbourPoses(samples);
    const Cell lowest = Lowest({}), highest = Highest({});
    for (const auto& [neighbour, isOwnPose] : *m_neighbours)
    {
        const DeviceRect places = neighbour->pattern.Places();
        for (int row = std::max(y + lowest[1], places.top); row <= std::min(y + highest[1], places.Bottom() - 1); ++row)
        {
            // Empty where the pose has too many places to remember: those are scored one by one.
            const std::span<const Score> scores = neighbour->Row(row);
            for (int column = std::max(x + lowest[0], places.left);
                 column <= std::min(x + highest[0], places.Right() - 1); ++column)
            {
                if (isOwnPose && column == x && row == y)
                    continue;
                const float value =
                    scores.empty() ? neighbour->ScoreAt(column, row).value : scores[column - places.left].value;
                if (value > score)
                    return false;
            }
        }
    }
    return true;
}

PoseCache::Entry& Neighbourhood::Adjacent(const Cell& pose)
{
    size_t index = 0;
    for (int axis = int(pose.size()) - 1; axis >= kFirstPoseAxis; --axis)
        index = 3 * index + size_t(pose[axis] + 1);
    if (!m_adjacent[index])
        m_adjacent[index] = &Posed(pose);
    return *m_adjacent[index];
}

void Neighbourhood::Refine(EMatchPosition& position, bool interpolate)
{
    const float centerX = float(m_search.level.pattern.width) / 2, centerY = float(m_search.level.pattern.height) / 2;
    const int x = TruncateToInt(position.CenterX - centerX), y = TruncateToInt(position.CenterY - centerY);

    Cell best{};
    Score bestScore = Posed().ScoreAt(x, y);
    Sampled(best).ScoreOf(best) = bestScore.value;
    const auto tryPlaces = [&](Cell cell, const Cell& lowest, const Cell& highest) {
        SampledPose& pose = Sampled(cell);
        for (cell[1] = lowest[1]; cell[1] <= highest[1]; ++cell[1])
            for (cell[0] = lowest[0]; cell[0] <= highest[0]; ++cell[0])
            {
                if (pose.ScoreOf(cell))
                    continue;
                const Score score = pose.pose->ScoreAt(x + cell[0], y + cell[1]);
                pose.ScoreOf(cell) = score.value;
                if (score.value > bestScore.value)
                    std::tie(best, bestScore) = std::tie(cell, score);
            }
    };

    bool converged = false;
    while (!converged && std::none_of(best.begin(), best.end(), [](int steps) { return std::abs(steps) == kReach; }))
    {
        const Cell start = best;
        const Cell lowest = Lowest(start), highest = Highest(start);
        ForEachCell(PoseOf(lowest), PoseOf(highest), [&](const Cell& pose) {
            if (IsAllowed(pose))
                tryPlaces(pose, lowest, highest);
            return true;
        });
        converged = best == start;
    }

    const Math::Peak peak = converged && interpolate ? Interpolate(best) : Math::Peak{{}, bestScore.value};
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

Math::Peak Neighbourhood::Interpolate(const Cell& best)
{
    Cell lowest = best, highest = best;
    for (int axis = 0; axis < Dimensions(); ++axis)
    {
        --lowest[axis];
        ++highest[axis];
    }

    std::vector<float> block;
    ForEachCell(lowest, highest, [&](const Cell& cell) {
        const auto known = m_poses.find(PoseOf(cell));
        block.push_back(known != m_poses.end() ? known->second.ScoreOf(cell).value_or(kNoScore) : kNoScore);
        return true;
    });
    return Math::FitPeak(block, Dimensions(), kUndefinedScore);
}

} // namespace Veltrane::Ambrix::ZarnMatch

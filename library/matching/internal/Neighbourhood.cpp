#include "matching/internal/Neighbourhood.h"

#include "core/Rounding.h"

#include <algorithm>

namespace Veltrane::Ambrix::ZarnMatch
{

static_assert(Math::Peak::kMaxAxes - kFirstPoseAxis == 3, "a room has slots for three free axes");

/// More poses than the climbs of most searches sample, so that the room seldom grows.
constexpr size_t kUsualPoses = 32;

Neighbourhood::Room::Room()
{
    poses.reserve(kUsualPoses);
    slots.fill(-1);
}

void Neighbourhood::Room::Forget()
{
    for (const SampledPose& pose : poses)
        slots[pose.slot] = -1;
    poses.clear();
}

Neighbourhood::Neighbourhood(const LevelSearch& search, const EMatchPosition& position, PoseCache& cache, Room& room)
    : m_search(search), m_pose(position), m_cache(cache), m_room(room)
{
}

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
    // The ranges of the axes are apart: each step along each axis is weighed once.
    for (int index = 0; const PoseAxis& axis : m_search.axes)
    {
        const int steps = cell[size_t(kFirstPoseAxis + index)];
        uint8_t& allowed = m_allowedSteps[size_t(index++)][size_t(steps + kReach)];
        if (allowed == 0)
            allowed = axis.Allows(m_pose.*axis.member + float(steps) * axis.step) ? 1 : 2;
        if (allowed == 2)
            return false;
    }
    return true;
}

Neighbourhood::Cell Neighbourhood::PoseOf(Cell cell)
{
    cell[0] = cell[1] = 0;
    return cell;
}

size_t Neighbourhood::SlotOf(const Cell& cell)
{
    size_t slot = 0;
    for (int axis = int(cell.size()) - 1; axis >= kFirstPoseAxis; --axis)
        slot = kSide * slot + size_t(cell[axis] + kReach);
    return slot;
}

const Neighbourhood::SampledPose* Neighbourhood::Known(const Cell& cell) const
{
    const int16_t index = m_room.slots[SlotOf(cell)];
    return index < 0 ? nullptr : &m_room.poses[size_t(index)];
}

Neighbourhood::SampledPose& Neighbourhood::Sampled(const Cell& cell)
{
    const size_t slot = SlotOf(cell);
    int16_t& index = m_room.slots[slot];
    if (index >= 0)
        return m_room.poses[size_t(index)];

    EMatchPosition moved = m_pose;
    for (int axis = kFirstPoseAxis; const PoseAxis& poseAxis : m_search.axes)
        poseAxis.Set(moved, m_pose.*poseAxis.member + float(cell[axis++]) * poseAxis.step);
    const ZarnMatch::Pose pose{moved.Angle, moved.ScaleX, moved.ScaleY};
    std::shared_ptr<PoseCache::Entry> entry = m_cache.Find(m_search.level, pose, m_search.settings);
    SampledPose& sampled = m_room.poses.emplace_back();
    sampled.pose = std::move(entry);
    sampled.slot = static_cast<uint16_t>(slot);
    index = static_cast<int16_t>(m_room.poses.size() - 1);
    return sampled;
}

void Neighbourhood::FindNeighbourPoses(const Cell& samples)
{
    Cell lowestPose{}, highestPose{};
    for (int index = kFirstPoseAxis; const PoseAxis& axis : m_search.axes)
    {
        lowestPose[index] = samples[index] > 0 ? -1 : 0;
        highestPose[index] = samples[index] < axis.grid.count - 1 ? 1 : 0;
        ++index;
    }
    // The answer does not depend on the order of the visits, and the position's own pose, whose rows are mostly
    // scored already, is the likeliest to hold a better neighbour.
    m_neighbourCount = 0;
    if (IsAllowed({}))
        m_neighbours[size_t(m_neighbourCount++)] = {&Adjacent({}), true};
    ForEachCell(lowestPose, highestPose, [&](const Cell& pose) {
        if (pose != Cell{} && IsAllowed(pose))
            m_neighbours[size_t(m_neighbourCount++)] = {&Adjacent(pose), false};
        return true;
    });
    m_lowest = Lowest({});
    m_highest = Highest({});
}

bool Neighbourhood::IsLocalMaximum(int x, int y, float score, const Cell& samples)
{
    // Each pose is looked up and allowed once, for all its places. A place outside a pose's places has no score, and
    // beats none.
    if (m_neighbourCount < 0)
        FindNeighbourPoses(samples);
    for (const auto& [neighbour, isOwnPose] : std::span(m_neighbours.data(), size_t(m_neighbourCount)))
    {
        const DeviceRect places = neighbour->pattern.Places();
        const int firstColumn = std::max(x + m_lowest[0], places.left);
        const int lastColumn = std::min(x + m_highest[0], places.Right() - 1);
        for (int row = std::max(y + m_lowest[1], places.top); row <= std::min(y + m_highest[1], places.Bottom() - 1);
             ++row)
        {
            // Empty where the pose has too many places to remember: those are scored one by one. In a table, the
            // place itself holds the very score that it is compared with, and so beats nothing.
            if (const std::span<const PoseCache::KnownScore> scores = neighbour->Row(row); !scores.empty())
            {
                for (int column = firstColumn; column <= lastColumn; ++column)
                    if (scores[size_t(column - places.left)].value > score)
                        return false;
                continue;
            }
            for (int column = firstColumn; column <= lastColumn; ++column)
                if (!(isOwnPose && column == x && row == y) && neighbour->ScoreAt(column, row).value > score)
                    return false;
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
    SampledPose& own = Sampled(best);
    own.scores[SampledPose::IndexOf(best)] = bestScore.value;
    own.known.set(SampledPose::IndexOf(best));
    const auto tryPlaces = [&](Cell cell, const Cell& lowest, const Cell& highest) {
        SampledPose& pose = Sampled(cell);
        for (cell[1] = lowest[1]; cell[1] <= highest[1]; ++cell[1])
            for (cell[0] = lowest[0]; cell[0] <= highest[0]; ++cell[0])
            {
                const size_t index = SampledPose::IndexOf(cell);
                if (pose.known[index])
                    continue;
                const Score score = pose.pose->ScoreAt(x + cell[0], y + cell[1]);
                pose.scores[index] = score.value;
                pose.known.set(index);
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

    // The cells in the order of ForEachCell, x fastest: each pose is looked up once, for its 3 x 3 places, which lie at
    // the same indices in every pose.
    constexpr size_t kPlaces = 9;
    std::array<size_t, kPlaces> places;
    size_t place = 0;
    for (Cell cell = best; const int y : {best[1] - 1, best[1], best[1] + 1})
        for (const int x : {best[0] - 1, best[0], best[0] + 1})
        {
            cell[0] = x;
            cell[1] = y;
            places[place++] = SampledPose::IndexOf(cell);
        }
    std::array<float, 243> block; // 3 to the most axes
    size_t count = 0;
    ForEachCell(PoseOf(lowest), PoseOf(highest), [&](const Cell& cell) {
        const SampledPose* known = Known(cell);
        for (const size_t index : places)
            block[count++] = known && known->known[index] ? known->scores[index] : kNoScore;
        return true;
    });
    return Math::FitPeak(std::span(block.data(), count), Dimensions(), kUndefinedScore);
}

} // namespace Veltrane::Ambrix::ZarnMatch

#pragma once

#include "core/engine/PeakFit.h"
#include "matching/internal/EMatcherPattern.h"
#include "matching/internal/PoseAxes.h"
#include "matching/internal/PoseCache.h"

#include <bitset>

namespace Veltrane::Ambrix::ZarnMatch
{

/// All that the search of one pyramid level works with.
struct LevelSearch
{
    const EMatcherSettings& settings;
    int number;
    PyramidLevel level;
    std::vector<PoseAxis> axes;
};

/// The index of a cell's first free axis.
constexpr int kFirstPoseAxis = 2;

/// The poses and places within a few steps of a position. A pose is sampled when it is first scored.
class Neighbourhood
{
    /// A climb that gets this many steps from its start gives up there.
    static constexpr int kReach = 4;
    static constexpr int kSide = 2 * kReach + 1;

    /// A pose, with its scores at the places that the climb has tried.
    struct SampledPose
    {
        std::shared_ptr<PoseCache::Entry> pose;
        /// Only those that `known` flags are written.
        std::array<float, kSide * kSide> scores;
        std::bitset<kSide * kSide> known;
        uint16_t slot = 0; ///< Where it is in the room's slots.

        SampledPose() {} // leaves the scores unwritten

        static size_t IndexOf(const auto& cell) { return size_t((cell[1] + kReach) * kSide + cell[0] + kReach); }
    };

public:
    /// Steps along x, y and the free axes.
    using Cell = std::array<int, Math::Peak::kMaxAxes>;

    /// What the neighbourhoods of a level's positions use in turn, and keep for the next.
    class Room
    {
        friend class Neighbourhood;

        static constexpr size_t kSlots = kSide * kSide * kSide;

    public:
        Room();

    private:
        /// Between neighbourhoods the slots are -1 again, and a neighbourhood clears only those it wrote: most try a
        /// few dozen poses of the 729.
        void Forget();

        std::vector<SampledPose> poses;
        /// The index in `poses` of each pose within reach on the three free axes, or -1.
        std::array<int16_t, kSlots> slots;
    };

    /// Only the pose of the position counts. The poses are sampled, and their places scored, through the cache; the
    /// room serves one neighbourhood at a time.
    Neighbourhood(const LevelSearch& search, const EMatchPosition& position, PoseCache& cache, Room& room);
    ~Neighbourhood() { m_room.Forget(); }

    Neighbourhood(const Neighbourhood&) = delete;
    Neighbourhood& operator=(const Neighbourhood&) = delete;

    /// A pose of the neighbourhood, that of the position by default.
    PoseCache::Entry& Posed(const Cell& cell = {}) { return *Sampled(cell).pose; }

    /// False if a neighbour of the place beats its score. `samples` gives the pose's place in the grids of the free
    /// axes, whose ends have no neighbours beyond them: the same at every call.
    bool IsLocalMaximum(int x, int y, float score, const Cell& samples);

    /// Climbs from a position with this pose to the best score nearby, and on request on to between the samples.
    /// A neighbourhood serves one climb.
    void Refine(EMatchPosition& position, bool interpolate);

private:
    /// One step back, none or one forward on each of the three free axes that a cell holds.
    static constexpr size_t kAdjacentPoses = 27;

    static Cell PoseOf(Cell cell);
    /// Where the pose of a cell is in the room's slots.
    static size_t SlotOf(const Cell& cell);
    SampledPose& Sampled(const Cell& cell);
    /// Nothing if the pose has not been sampled.
    const SampledPose* Known(const Cell& cell) const;

    int Dimensions() const;
    Cell Lowest(Cell center) const;
    Cell Highest(Cell center) const;
    bool IsAllowed(const Cell& cell) const;
    Math::Peak Interpolate(const Cell& best);

    /// A pose one step or none away on each free axis, through a table of them.
    PoseCache::Entry& Adjacent(const Cell& pose);

    struct Neighbour
    {
        PoseCache::Entry* pose;
        bool isOwnPose;
    };

    /// The allowed poses one step or none away on each free axis that has samples there, the position's own first.
    void FindNeighbourPoses(const Cell& samples);

    const LevelSearch& m_search;
    EMatchPosition m_pose;
    PoseCache& m_cache;
    Room& m_room;
    /// The poses that Adjacent has looked up, by the steps on each free axis, -1, 0 or 1, in base 3.
    std::array<PoseCache::Entry*, kAdjacentPoses> m_adjacent{};
    /// Those of IsLocalMaximum, found at its first call, and the reach of its places.
    std::array<Neighbour, kAdjacentPoses> m_neighbours;
    int m_neighbourCount = -1;
    Cell m_lowest, m_highest;
    /// Whether each step from the position along each free axis stays in the axis's range: 0 not known yet, 1 yes,
    /// 2 no. A pose is allowed where all its steps are.
    mutable std::array<std::array<uint8_t, kSide>, Math::Peak::kMaxAxes - kFirstPoseAxis> m_allowedSteps{};
};

/// Visits the cells from one corner to the other, x running fastest, while the visitor returns true.
template <class Visitor>
bool ForEachCell(const Neighbourhood::Cell& lowest, const Neighbourhood::Cell& highest, Visitor visit)
{
    for (Neighbourhood::Cell cell = lowest; visit(cell);)
    {
        size_t axis = 0;
        for (; axis < cell.size() && cell[axis] >= highest[axis]; ++axis)
            cell[axis] = lowest[axis];
        if (axis == cell.size())
            return true;
        ++cell[axis];
    }
    return false;
}

} // namespace Veltrane::Ambrix::ZarnMatch

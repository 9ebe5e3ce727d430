#include "matching/internal/PyramidSearch.h"

#include "core/engine/Checks.h"
#include "matching/internal/DistinctPositions.h"
#include "matching/internal/Neighbourhood.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Veltrane::Ambrix::ZarnMatch
{
namespace
{

using Positions = std::vector<EMatchPosition>;

/// Candidates that score this close to the last one kept are kept as well.
constexpr float kCoarseTolerance = 0.1f;
constexpr float kRefinedTolerance = 0.05f;

bool IsBetter(const EMatchPosition& a, const EMatchPosition& b)
{
    return a.Score > b.Score;
}

/// The best candidates so far, in a heap with the worst on top.
class CandidateHeap
{
public:
    /// The heap holds no more than the candidates that the scan offers, which its work bound limits, however large the
    /// capacity that was asked for.
    explicit CandidateHeap(uint64_t capacity) : m_capacity(capacity)
    {
        m_heap.reserve(static_cast<size_t>(std::min<uint64_t>(capacity, kReserved)));
    }

    float ScoreToBeat() const { return m_heap.size() < m_capacity ? kNoScore : m_heap.front().Score; }

    void InsertCandidate(const EMatchPosition& candidate)
    {
        if (m_heap.size() == m_capacity)
        {
            std::pop_heap(m_heap.begin(), m_heap.end(), IsBetter);
            m_heap.pop_back();
        }
        m_heap.push_back(candidate);
        std::push_heap(m_heap.begin(), m_heap.end(), IsBetter);
    }

    Positions Take() { return std::move(m_heap); }

private:
    /// Room for the few candidates that most searches keep, taken at once; a larger heap grows as it fills.
    static constexpr uint64_t kReserved = 64;

    uint64_t m_capacity;
    Positions m_heap;
};

/// What the search of each level uses in turn.
struct SearchRoom
{
    PoseCache cache;
    Neighbourhood::Room neighbourhood;
    PoseCache::RowWork row;
};

/// The room of the searches on this thread, kept from one to the next with its memory: a code reader verifies tens of
/// thousands of candidates with a small search each, and would spend a good share of each on building it. The cache
/// forgets its poses at the end of every level, and holds at most about a megabyte while a level is searched.
SearchRoom& RoomOfThisThread()
{
    thread_local SearchRoom room;
    room.cache.Clear(); // after a search that threw
    return room;
}

/// Scores every place for the pose with these sample numbers.
void ScanPose(const LevelSearch& search, const Neighbourhood::Cell& samples, float minScore, CandidateHeap& heap,
              SearchRoom& room)
{
    EMatchPosition candidate{.Interpolated = search.settings.interpolate};
    for (int index = kFirstPoseAxis; const PoseAxis& axis : search.axes)
        axis.Set(candidate, axis.grid.first + float(samples[index++]) * axis.step);

    Neighbourhood neighbourhood(search, candidate, room.cache, room.neighbourhood);
    PoseCache::Entry& pose = neighbourhood.Posed();
    const DeviceRect places = pose.pattern.Places();
    const auto scanRow = [&](int y, const auto& scores) {
        for (int x = places.left; x < places.Right(); ++x)
        {
            const Score score = scores[size_t(x - places.left)];
            if (score.value < minScore || score.value <= heap.ScoreToBeat())
                continue;
            if (search.settings.keepInitialLocalMaxima && !neighbourhood.IsLocalMaximum(x, y, score.value, samples))
                continue;

            candidate.CenterX = float(x) + float(search.level.pattern.width) / 2;
            candidate.CenterY = float(y) + float(search.level.pattern.height) / 2;
            candidate.Score = score.value;
            candidate.AreaRatio = score.areaRatio;
            heap.InsertCandidate(candidate);
        }
    };
    for (int y = places.top; y < places.Bottom(); ++y)
    {
        // The neighbours of candidates may have scored the row already.
        if (const std::span<const PoseCache::KnownScore> scores = pose.Row(y); !scores.empty())
            scanRow(y, scores);
        else
        {
            pose.pattern.ScoreRow(y, room.row.scores, room.row.sums);
            scanRow(y, room.row.scores);
        }
    }
}

Neighbourhood::Cell LastSamples(const LevelSearch& search)
{
    Neighbourhood::Cell lastSamples{};
    for (int index = kFirstPoseAxis; const PoseAxis& axis : search.axes)
        lastSamples[index++] = axis.grid.count - 1;
    return lastSamples;
}

/// At least EstimateScanWork summed over the poses of the scan, weighed without turning a pose: whatever the angle, the
/// posed pattern's box is no wider than the scaled sides laid end to end, and it has no more places than the target
/// with its extension. Nearly every search is far below the limit by this bound, and need not weigh each pose.
double ScanWorkBound(const LevelSearch& search, int64_t numPoses)
{
    float largestScaleX = 1, largestScaleY = 1;
    for (const PoseAxis& axis : search.axes)
    {
        const float largest =
            std::max(std::abs(axis.grid.first), std::abs(axis.grid.first + float(axis.grid.count - 1) * axis.step));
        if (axis.member != &EMatchPosition::Angle)
            (axis.member == &EMatchPosition::ScaleY ? largestScaleY : largestScaleX) = largest;
        if (axis.member == &EMatchPosition::Scale)
            largestScaleY = largest;
    }
    // Wider than the float arithmetic of the estimate can make a side.
    constexpr double kRounding = 1e-5, kPlaceCost = 256, kClippedRowCost = 256;
    const PixelView& pattern = search.level.pattern;
    const double sides = double(largestScaleX) * (pattern.width - 1) + double(largestScaleY) * (pattern.height - 1);
    const double side = sides * (1 + kRounding) + 2;
    const double places = (search.level.target.width + 2.0 * search.level.extensionX) *
                          (search.level.target.height + 2.0 * search.level.extensionY);
    const double values = side * side * pattern.BytesPerPixel();
    const double perPose = values + places * (values + kPlaceCost) + places * side * kClippedRowCost;
    return double(numPoses) * perPose * (1 + kRounding);
}

/// Refuses a scan whose poses would compare more than EMatcher::kMaxScanWork pattern values at their places.
void CheckScanWork(const LevelSearch& search)
{
    int64_t numPoses = 1;
    for (const PoseAxis& axis : search.axes)
    {
        numPoses *= axis.grid.count;
        Check(numPoses <= EMatcher::kMaxPoses, EError_TooManyMatchPoses);
    }

    if (ScanWorkBound(search, numPoses) <= EMatcher::kMaxScanWork)
        return;
    double work = 0;
    ForEachCell({}, LastSamples(search), [&](const Neighbourhood::Cell& samples) {
        EMatchPosition pose;
        for (int index = kFirstPoseAxis; const PoseAxis& axis : search.axes)
            axis.Set(pose, axis.grid.first + float(samples[index++]) * axis.step);
        work += EstimateScanWork(search.level, {pose.Angle, pose.ScaleX, pose.ScaleY});
        return true;
    });
    Check(work <= EMatcher::kMaxScanWork, EError_TooManyMatchPlaces);
}

Positions ScanLevel(const LevelSearch& search, uint64_t capacity, float minScore, SearchRoom& room)
{
    CandidateHeap heap(capacity);
    ForEachCell({}, LastSamples(search), [&](const Neighbourhood::Cell& samples) {
        ScanPose(search, samples, minScore, heap, room);
        return true;
    });
    room.cache.Clear(); // the poses of one level are of no use to the next
    return heap.Take();
}

/// The best first, and equals in the order they come. A short list, as most are, is sorted without the buffer that
/// std::stable_sort takes.
void SortStably(Positions& positions)
{
    constexpr size_t kShortList = 32;
    if (positions.size() > kShortList)
    {
        std::stable_sort(positions.begin(), positions.end(), IsBetter);
        return;
    }
    for (auto next = positions.begin(); next != positions.end(); ++next)
        std::rotate(std::upper_bound(positions.begin(), next, *next, IsBetter), next, next + 1);
}

/// Leaves the best distinct positions that reach a score, and those within the tolerance of the last of them.
void CollectPositions(Positions& positions, const EMatcher::PatternSteps& steps, uint64_t count, float minScore,
                      float tolerance)
{
    SortStably(positions);
    positions = DistinctPositions(std::move(positions), steps);

    size_t cut = 0;
    while (cut < positions.size() && cut < count && positions[cut].Score >= minScore)
        ++cut;
    if (tolerance > 0 && positions.size() > 1)
    {
        const float lowest = (cut > 0 ? positions[cut - 1].Score : minScore) - tolerance;
        while (cut < positions.size() && positions[cut].Score >= lowest)
            ++cut;
    }
    positions.resize(cut);
}

/// The pattern's first pixel doubles its coordinates; its centre need not, where a size was odd.
void MoveToFinerLevel(Positions& positions, const PixelView& coarser, const PixelView& finer)
{
    for (EMatchPosition& position : positions)
    {
        position.CenterX = 2 * position.CenterX - (float(coarser.width) - float(finer.width) / 2);
        position.CenterY = 2 * position.CenterY - (float(coarser.height) - float(finer.height) / 2);
    }
}

void RefineLevel(const LevelSearch& search, Positions& positions, bool interpolate, SearchRoom& room)
{
    // A parabola needs neighbours on both sides. The search is copied only where it loses an axis.
    const auto isFixed = [](const PoseAxis& axis) { return axis.grid.count <= 1; };
    std::optional<LevelSearch> interpolated;
    if (interpolate && std::any_of(search.axes.begin(), search.axes.end(), isFixed))
        std::erase_if(interpolated.emplace(search).axes, isFixed);
    const LevelSearch& refined = interpolated ? *interpolated : search;
    for (EMatchPosition& position : positions)
        Neighbourhood(refined, position, room.cache, room.neighbourhood).Refine(position, interpolate);
    room.cache.Clear();
}

} // namespace

Positions FindPositions(std::span<const PyramidLevel> pyramid, const EMatcherSettings& settings,
                        const EMatcher::PatternSteps& steps)
{
    const auto selectLevel = [&](int number) {
        const PyramidLevel level{pyramid[number].pattern, pyramid[number].target, settings.extensionX >> number,
                                 settings.extensionY >> number};
        return LevelSearch{settings, number, level, FreeAxes(settings, StepsOfLevel(steps, number))};
    };

    const uint64_t wanted = settings.maxPositions;
    if (wanted == 0)
        return {};

    const int coarsest = static_cast<int>(pyramid.size()) - 1;
    const int finest = static_cast<int>(std::min<uint32_t>(settings.finalReduction, coarsest));
    const bool scanIsFinal = settings.finalReduction == static_cast<uint32_t>(coarsest);
    const uint64_t initial = scanIsFinal ? wanted : std::max<uint64_t>(wanted, settings.maxInitialPositions);

    // Every pose of the coarsest level is tried at every place; the finer levels only refine what it found.
    const LevelSearch coarsestSearch = selectLevel(coarsest);
    CheckScanWork(coarsestSearch);

    SearchRoom& room = RoomOfThisThread();
    Positions positions = ScanLevel(coarsestSearch, settings.alignment ? initial : initial + (initial + 1) / 2 + 1,
                                    scanIsFinal ? settings.minScore : settings.initialMinScore, room);
    if (!settings.alignment)
        CollectPositions(positions, StepsOfLevel(steps, coarsest), initial, settings.initialMinScore, kCoarseTolerance);

    for (int level = coarsest - 1; level >= finest; --level)
    {
        MoveToFinerLevel(positions, pyramid[level + 1].pattern, pyramid[level].pattern);
        RefineLevel(selectLevel(level), positions, level == finest && settings.interpolate, room);
        if (level == finest)
            break;

        // The number of candidates falls geometrically from level to level.
        const double count =
            double(wanted) * std::pow(double(initial) / double(wanted), double(level - finest) / (coarsest - finest));
        CollectPositions(positions, StepsOfLevel(steps, level), std::llround(count), settings.initialMinScore,
                         kRefinedTolerance);
    }
    CollectPositions(positions, StepsOfLevel(steps, finest), wanted, settings.minScore, 0);

    for (int level = finest - 1; level >= 0; --level)
        MoveToFinerLevel(positions, pyramid[level + 1].pattern, pyramid[level].pattern);
    for (EMatchPosition& position : positions)
        position.Score = std::min(position.Score, 1.0f) * position.AreaRatio;
    return positions;
}

} // namespace Veltrane::Ambrix::ZarnMatch

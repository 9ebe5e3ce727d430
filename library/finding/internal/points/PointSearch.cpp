#include "finding/internal/points/PointSearch.h"

#include "core/engine/Checks.h"
#include "finding/EPatternFinder.h"
#include "finding/internal/points/CandidateSelection.h"
#include "finding/internal/points/ClimbEnds.h"
#include "finding/internal/points/GradientScores.h"
#include "finding/internal/points/ScoreGrid4D.h"

#include <algorithm>
#include <numbers>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

/// The offsets from a pose that one pass of the local search tries.
struct Window
{
    Interval x;
    Interval y;
    Interval angle;
    Interval scale;
};

Window FirstWindow(const EPatternFinderSettings& settings, PatternType kind)
{
    const auto& extents = settings.extents;
    Window window{SearchOffsets(extents.x), SearchOffsets(extents.y), SearchOffsets(extents.angle),
                  SearchOffsets(extents.scale)};

    // The extreme of a block may lie in its second row or column.
    if (kind == PatternType_ThinStructure && settings.localSearchMode == LocalSearchMode_Basic)
    {
        ++window.x.last;
        ++window.y.last;
    }
    return window;
}

/// One level of the model on the same level of the image.
class LevelSearch
{
public:
    /// The climbers are the candidates that will climb on the level.
    LevelSearch(const FinderModel& model, Pyramid& pyramid, int level, const EPatternFinderSettings& settings,
                size_t climbers = 0);

    const PoseSteps& Angles() const { return m_angles; }
    const PoseSteps& Scales() const { return m_scales; }
    float AcceptRatio() const { return m_model.AcceptRatio[m_mode]; }

    /// Every pose that reaches the accept ratio, and the best of the others while there are fewer than wanted.
    ScannedCandidates ScanPoses(size_t wanted);

    /// Climbs to a peak of the score, and on request on to its top between the steps.
    FindPositionCandidate Climb(Pose pose, Window window, bool interpolate);

private:
    PosedModel PoseModel(int angle, int scale) const;
    const PosedModel& CachedPose(int angle, int scale);
    std::span<const float> Score(const PosedModel& posed, Interval columns, int y);
    /// Row by row, kBlockColumns scores for each; empty where the window is not scored so.
    std::span<const float> ScoreAtOnce(const PosedModel& posed, Interval columns, Interval rows);
    FindPositionCandidate Remember(FindPositionCandidate peak);

    const LevelModel& m_model;
    EFindContrastMode m_mode;
    PoseSteps m_angles;
    PoseSteps m_scales;
    PixelView m_image;
    int m_margin;
    int m_greyBorder = 0; ///< The margin of an extended grey image, in which points do not count.
    std::unordered_map<uint64_t, PosedModel> m_poses; ///< By angle and scale; bounded by kMostCachedPoints.
    std::vector<float> m_scores;

    // Once a climb has left its first window, where it ends depends on the pose that it has reached alone: every later
    // window is the same, and so is the score to beat.
    ClimbEnds m_ends; ///< Bounded by the poses that this level's climbs moved to, and freed with the level's search.
    std::vector<Pose> m_reached; ///< By the climb in hand: bounded by its windows after the first.
};

LevelSearch::LevelSearch(const FinderModel& model, Pyramid& pyramid, int level, const EPatternFinderSettings& settings,
                         size_t climbers)
    : m_model(model.LevelModels[level]), m_mode(settings.contrastMode), m_margin(SearchMargin(level))
{
    const float unit = ComputeStepUnit(model.LearntRoi.width, model.LearntRoi.height);
    // A half turn to either side already covers every angle: a wider range would try the same ones again.
    constexpr float kHalfTurn = std::numbers::pi_v<float>;
    m_angles = PoseSteps::Covering(settings.angleBias, std::clamp(settings.angleTolerance, -kHalfTurn, kHalfTurn), unit,
                                   level);
    m_scales = PoseSteps::Covering(settings.scaleBias, settings.scaleTolerance, unit, level);

    // Below the top, the two largest levels are read in too few places to be worth a gradient image, and so is any
    // level whose climbs compare fewer points than it has pixels, times what a point costs more on the grey levels than
    // a pixel of the gradient image costs to make. Without a margin, whose gradients would differ, the grey levels give
    // the same gradients as the image would, also along its edges.
    constexpr double kCellsPerClimb = 64, kGreyCost = 4;
    PyramidLevel& images = pyramid[level];
    const PixelView grey(images.Grey());
    const double comparisons = double(climbers) * kCellsPerClimb * double(m_model.ModelPoints.size());
    const bool isReadLittle =
        level <= 1 || (images.BorderWidth == 0 && comparisons < kGreyCost * double(grey.width) * grey.height);
    if (&images == &pyramid.back() || !isReadLittle)
    {
        images.ComputeGradients();
        m_image = PixelView(images.GradientImage);
    }
    else
    {
        m_image = grey;
        m_greyBorder = images.BorderWidth;
    }

    // A pose's pivot lies at most a pattern's size beyond the level, which no pattern that fits it exceeds.
    const int beyond = std::max(m_image.width, m_image.height);
    m_ends = ClimbEnds(
        {-beyond, -beyond, 0, 0},
        {m_image.width - 1 + beyond, m_image.height - 1 + beyond, m_angles.count - 1, m_scales.count - 1}, climbers);
}

PosedModel LevelSearch::PoseModel(int angle, int scale) const
{
    return m_model.TransformPoints(m_angles.At(static_cast<float>(angle)), m_scales.At(static_cast<float>(scale)),
                                   m_image);
}

const PosedModel& LevelSearch::CachedPose(int angle, int scale)
{
    const uint64_t key = uint64_t{static_cast<uint32_t>(angle)} << 32 | static_cast<uint32_t>(scale);
    if (const auto found = m_poses.find(key); found != m_poses.end())
        return found->second;

    constexpr size_t kMostCachedPoints = 500'000;
    if (m_poses.size() * m_model.ModelPoints.size() > kMostCachedPoints)
        m_poses.clear();
    return m_poses[key] = PoseModel(angle, scale);
}

std::span<const float> LevelSearch::ScoreAtOnce(const PosedModel& posed, Interval columns, Interval rows)
{
    // A narrow window of the gradient image, whose every block of positions lies inside it.
    const bool isNarrow = !columns.IsEmpty() && columns.Count() <= kBlockColumns && rows.Count() > 1;
    if (!isNarrow || m_image.BytesPerPixel() == 1)
        return {};
    const PixelBox inside = posed.Box.PositionsIn(m_image, 0);
    if (!inside.Contains(columns.first, rows.first) || !inside.Contains(columns.first + kBlockColumns - 1, rows.last))
        return {};
    m_scores.resize(static_cast<size_t>(rows.Count()) * kBlockColumns);
    if (!ScoreBlock(posed, m_image, columns.first, rows, m_mode, m_scores))
        return {};
    return m_scores;
}

std::span<const float> LevelSearch::Score(const PosedModel& posed, Interval columns, int y)
{
    m_scores.resize(columns.Count());
    // Many at a time where every point has its neighbours inside the image.
    const int spare = m_image.BytesPerPixel() == 1 ? std::max(m_greyBorder, 1) : 0;
    const PixelBox clear = posed.Box.PositionsIn(m_image, spare);
    if (clear.Contains(columns.first, y) && clear.Contains(columns.last, y))
        ScoreRow(posed, m_image, columns.first, y, m_mode, m_scores);
    else
        for (int x = columns.first; x <= columns.last; ++x)
            m_scores[x - columns.first] = ScoreOnGreyWithMargin(posed, m_image, m_greyBorder, x, y, m_mode);
    return m_scores;
}

ScannedCandidates LevelSearch::ScanPoses(size_t wanted)
{
    // The cells of a score grid of every pose, with a border of one cell. The ranges and the field ask for them: it is
    // the settings that are too wide, whatever memory is left.
    constexpr double kMostPoses = 1 << 30;
    Check((m_image.width + 2.0) * (m_image.height + 2.0) * (m_angles.count + 2.0) * (m_scales.count + 2.0) < kMostPoses,
          EError_TooManyFindPoses);

    // The time goes into comparing each model point at each position of each pose. A pattern whose poses one step
    // off still score well accepts nearly every pose, and then sorting and refining the candidates takes it instead.
    const double positions = double(m_image.width) * m_image.height, poses = double(m_angles.count) * m_scales.count;
    const double work = positions * poses * (double(m_model.ModelPoints.size()) + EPatternFinder::kPositionCost);
    Check(work <= EPatternFinder::kMaxScanWork, EError_TooManyFindPoses);

    const float ratio = AcceptRatio();
    ScannedCandidates scanned(wanted);
    size_t accepted = 0;
    CandidateQueue others(wanted);
    const auto scanRow = [&](const PosedModel& posed, Interval columns, int y, int angle, int scale) {
        int x = columns.first;
        for (const float score : Score(posed, columns, y))
        {
            if (score >= ratio)
            {
                Check(accepted++ < EPatternFinder::kMaxScanCandidates, EError_TooManyFindPoses);
                scanned.Add({x, y, angle, scale, score});
                others.Shrink();
            }
            else if (others.WouldKeep(score))
            {
                others.Offer({x, y, angle, scale, score});
            }
            ++x;
        }
    };

    for (int scale = 0; scale < m_scales.count; ++scale)
    {
        for (int angle = 0; angle < m_angles.count; ++angle)
        {
            const PosedModel posed = PoseModel(angle, scale);
            const PixelBox positions = posed.Box.PositionsIn(m_image, 0);
            for (int y = positions.y.first; y <= positions.y.last; ++y)
                scanRow(posed, positions.x, y, angle, scale);
        }
    }
    others.DrainInto(scanned);
    return scanned;
}

FindPositionCandidate LevelSearch::Climb(Pose best, Window window, bool interpolate)
{
    float bestScore = kNoScore;
    ScoreGrid4D grid;
    const auto tryPositions = [&](Pose center, int angle, int scale) {
        const PosedModel& posed = CachedPose(angle, scale);
        const PixelBox positions = posed.Box.PositionsIn(m_image, m_margin);
        const Interval columns = window.x.Around(center.x, positions.x), rows = window.y.Around(center.y, positions.y);
        const auto consider = [&](int x, int y, float score) {
            if (interpolate)
                grid.Set(x - center.x, y - center.y, angle - center.angle, scale - center.scale, score);
            if (score > bestScore)
            {
                bestScore = score;
                best = {x, y, angle, scale};
            }
        };
        if (const std::span<const float> block = ScoreAtOnce(posed, columns, rows); !block.empty())
        {
            for (int y = rows.first; y <= rows.last; ++y)
                for (int x = columns.first; x <= columns.last; ++x)
                    consider(x, y, block[static_cast<size_t>(y - rows.first) * kBlockColumns + (x - columns.first)]);
            return;
        }
        for (int y = rows.first; y <= rows.last; ++y)
        {
            int x = columns.first;
            for (const float score : Score(posed, columns, y))
                consider(x++, y, score);
        }
    };

    m_reached.clear();
    for (bool hasImproved = true; hasImproved; window.x.last = window.y.last = 1)
    {
        const Pose center = best;
        const float centerScore = bestScore;
        if (centerScore != kNoScore)
        {
            if (const std::optional<uint32_t> end = m_ends.Find(center))
            {
                m_ends.Lead(m_reached, *end);
                return m_ends.Peak(*end);
            }
            m_reached.push_back(center);
        }
        const Interval angles = window.angle.Around(center.angle, m_angles.Indices());
        const Interval scales = window.scale.Around(center.scale, m_scales.Indices());
        grid = {};
        for (int scale = scales.first; scale <= scales.last; ++scale)
            for (int angle = angles.first; angle <= angles.last; ++angle)
                tryPositions(center, angle, scale);
        hasImproved = bestScore > centerScore;
    }

    FindPositionCandidate peak(best.x, best.y, best.angle, best.scale, bestScore);
    if (interpolate && bestScore < 1)
        grid.RefinePeak4D(peak);
    return Remember(peak);
}

FindPositionCandidate LevelSearch::Remember(FindPositionCandidate peak)
{
    if (!m_reached.empty())
        m_ends.Add(m_reached, peak);
    return peak;
}

} // namespace

SearchResult FindPoints(const FinderModel& model, Pyramid& pyramid, const EPatternFinderSettings& settings)
{
    CheckRange(settings.contrastMode, EFindContrastMode_Normal, EFindContrastMode_PointByPointAny,
               EError_InternalError_91);

    const int top = static_cast<int>(pyramid.size()) - 1;
    LevelSearch scan(model, pyramid, top, settings);
    SearchResult result{scan.ScanPoses(settings.maxInstances).Select(scan.AcceptRatio()), scan.Angles(), scan.Scales()};

    const Window window = FirstWindow(settings, model.Kind);
    for (int level = top - 1; level >= 0 && !result.candidates.empty(); --level)
    {
        float acceptRatio = 0;
        {
            // The level's search, with where its climbs ended, is gone before the climbed are sorted out.
            LevelSearch search(model, pyramid, level, settings, result.candidates.size());
            for (FindPositionCandidate& candidate : result.candidates)
            {
                const Pose start{2 * candidate.Column(), 2 * candidate.Row(),
                                 search.Angles().FromCoarser(result.angles, TruncateToInt(candidate.AngleIndex)),
                                 search.Scales().FromCoarser(result.scales, TruncateToInt(candidate.ScaleIndex))};
                candidate = search.Climb(start, window, settings.interpolate && level == 0);
            }
            acceptRatio = search.AcceptRatio();
            result.angles = search.Angles();
            result.scales = search.Scales();
        }
        SelectClimbed(result.candidates, settings.maxInstances, level, acceptRatio);
    }
    return result;
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

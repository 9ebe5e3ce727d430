#include "finding/internal/regions/RegionSearch.h"

#include "finding/internal/regions/OutlineCheck.h"
#include "finding/internal/regions/RegionScorer.h"

#include <span>

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

Candidates ScanPositions(RegionScorer& scorer)
{
    Candidates candidates;
    const PixelBox positions = scorer.Positions(0);
    for (int y = positions.y.first; y <= positions.y.last; ++y)
        for (int x = positions.x.first; x <= positions.x.last; ++x)
            if (const float score = scorer.RegionScore(x, y); score >= 0)
                candidates.emplace_back(x, y, 0, 0, score);
    return candidates;
}

/// In the basic mode, just the pixels that one of the coarser level stands for.
PixelBox LocalWindow(const EPatternFinderSettings& settings)
{
    if (settings.localSearchMode == LocalSearchMode_Basic)
        return {{0, 1}, {0, 1}};
    return {SearchOffsets(settings.extents.x), SearchOffsets(settings.extents.y)};
}

FindPositionCandidate FindBestBelow(const FindPositionCandidate& coarse, RegionScorer& scorer, PixelBox window,
                                    int level)
{
    const PixelBox positions = scorer.Positions(SearchMargin(level));
    const Interval columns = window.x.Around(2 * coarse.Column(), positions.x);
    const Interval rows = window.y.Around(2 * coarse.Row(), positions.y);

    FindPositionCandidate best;
    for (int y = rows.first; y <= rows.last; ++y)
        for (int x = columns.first; x <= columns.last; ++x)
            if (const float score = scorer.RegionScore(x, y); score > best.Score)
                best = {x, y, 0, 0, score};
    return best;
}

/// How the edges lie to the chain gauges at a position.
struct OutlineFit
{
    float consistency;
    EPoint shift; ///< Along each axis, the signed root mean square of the steps to the edges.
};

std::optional<OutlineFit> FitOutline(const OutlineModel& outline, GaugeProbe& probe, const EPoint& position)
{
    const auto signedSquare = [](float step, float share) { return std::copysign(step * share * step * share, step); };
    const auto signedRoot = [](float sum, float weight) {
        return std::copysign(std::sqrt(std::abs(weight > 0 ? sum / weight : sum)), sum);
    };

    EPoint squares, weights;
    float consistency = 0;
    int count = 0;
    for (const GaugePlace& gauge : outline.ChainGauges)
    {
        const std::optional<EPoint> step = probe.StepToNearestEdge(gauge.center + position, gauge.angle);
        if (!step)
            continue;
        const float cosine = std::cos(gauge.angle), sine = std::sin(gauge.angle);
        squares = squares + EPoint(signedSquare(step->X, cosine), signedSquare(step->Y, sine));
        weights = weights + EPoint(cosine * cosine, sine * sine);
        consistency += 1 - 2 * (*step / outline.ChainGaugeSize().tolerance).SquaredNorm();
        ++count;
    }
    if (count == 0)
        return {};
    return OutlineFit{consistency / static_cast<float>(count),
                      {signedRoot(squares.X, weights.X), signedRoot(squares.Y, weights.Y)}};
}

/// A shift that would leave the positions from 0 to below `end` goes to the first or the last, keeping the fraction.
float ShiftWithin(float position, float shift, int end)
{
    if (position + shift < 0)
        shift = -std::trunc(position);
    if (position + shift >= static_cast<float>(end))
        shift = static_cast<float>(end - 1) - std::trunc(position);
    return position + shift;
}

/// Chooses the instances among the candidates of the finest level. Measuring an outline is dear, so it goes batch by
/// batch, and stops when it has enough.
class FinalSelection
{
public:
    FinalSelection(const FinderModel& model, const EROIBW8& image)
        : m_model(model), m_image(image), m_scorer(model, 0, image)
    {
    }

    Candidates Select(std::span<const FindPositionCandidate> sorted, size_t wanted);

private:
    void RefineRegionCandidate(FindPositionCandidate& candidate);
    Candidates VerifyRegionCandidates(std::span<const FindPositionCandidate> batch);

    const FinderModel& m_model;
    const EROIBW8& m_image;
    RegionScorer m_scorer;
};

/// Moves a candidate towards the edges, for as long as the fit gets no worse.
void FinalSelection::RefineRegionCandidate(FindPositionCandidate& candidate)
{
    constexpr int kPasses = 3;
    const float contrast = m_scorer.RegionContrast(candidate.Column(), candidate.Row());
    GaugeProbe probe(m_image, m_model.Outline.ChainGaugeSize(), m_scorer.GaugeThresholds(contrast));

    EPoint next(candidate.X, candidate.Y);
    float best = -1;
    for (int pass = 0; pass < kPasses; ++pass)
    {
        const std::optional<OutlineFit> fit =
            FitOutline(m_model.Outline, probe, {std::round(next.X), std::round(next.Y)});
        if (!fit || fit->consistency < best)
            return;
        best = fit->consistency;
        candidate.X = next.X;
        candidate.Y = next.Y;
        next = {ShiftWithin(next.X, fit->shift.X, m_image.GetWidth() - m_model.LearntRoi.width),
                ShiftWithin(next.Y, fit->shift.Y, m_image.GetHeight() - m_model.LearntRoi.height)};
    }
}

/// Those whose outline passes, refined, scored anew and sorted.
Candidates FinalSelection::VerifyRegionCandidates(std::span<const FindPositionCandidate> batch)
{
    Candidates verified;
    for (FindPositionCandidate candidate : batch)
    {
        RefineRegionCandidate(candidate);
        const RegionDetails details = m_scorer.MeasureDetails(candidate.Column(), candidate.Row());
        const float outline = EvaluateChainGauges(m_model.Outline, m_image, {candidate.X, candidate.Y},
                                                  details.contrast, m_scorer.GaugeThresholds(details.contrast))
                                  .Score();
        candidate.Score = (details.consistency * m_model.RegionGaugeWeight + outline) / (m_model.RegionGaugeWeight + 1);
        if (outline >= 0)
            verified.push_back(candidate);
    }
    SortByScore(verified);
    return verified;
}

bool IsSeparated(const FindPositionCandidate& candidate, const Candidates& accepted)
{
    constexpr float kSeparation = 4;
    return std::none_of(accepted.begin(), accepted.end(), [&](const FindPositionCandidate& other) {
        return std::abs(candidate.X - other.X) < kSeparation && std::abs(candidate.Y - other.Y) < kSeparation;
    });
}

Candidates FinalSelection::Select(std::span<const FindPositionCandidate> sorted, size_t wanted)
{
    constexpr float kScorePerBatch = 4;
    Candidates accepted;
    while (accepted.size() < wanted && !sorted.empty() && sorted.front().Score > 0)
    {
        size_t count = 0;
        for (float sum = 0; sum <= kScorePerBatch && count < sorted.size() && sorted[count].Score > 0; ++count)
            sum += sorted[count].Score;
        for (const FindPositionCandidate& candidate : VerifyRegionCandidates(sorted.first(count)))
            if (accepted.size() < wanted && IsSeparated(candidate, accepted))
                accepted.push_back(candidate);
        sorted = sorted.subspan(count);
    }
    SortByScore(accepted);
    return accepted;
}

} // namespace

SearchResult FindRegions(const FinderModel& model, const Pyramid& pyramid, const EPatternFinderSettings& settings)
{
    const int top = static_cast<int>(pyramid.size()) - 1;
    RegionScorer topScorer(model, top, pyramid[top].Grey());
    Candidates candidates = ScanPositions(topScorer);
    for (int level = top - 1; level >= 0; --level)
    {
        RegionScorer scorer(model, level, pyramid[level].Grey());
        for (FindPositionCandidate& candidate : candidates)
            candidate = FindBestBelow(candidate, scorer, LocalWindow(settings), level);
        DropScoresBelow(candidates, 0);
    }
    SortByScore(candidates);

    SearchResult result;
    result.candidates = FinalSelection(model, pyramid[0].Grey()).Select(candidates, settings.maxInstances);
    return result;
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

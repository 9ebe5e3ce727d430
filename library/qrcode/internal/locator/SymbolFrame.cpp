#include "qrcode/internal/locator/SymbolFrame.h"

#include "core/Rounding.h"
#include "gauging/RoiCompatibleGauges.h"
#include "qrcode/internal/FinderModules.h"
#include "qrcode/internal/decoder/SymbolFormat.h"

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

/// Puts the two patterns that lie farthest apart at the ends, the top right one first.
std::array<FinderShape, 3> InCornerOrder(std::array<FinderShape, 3> patterns)
{
    constexpr int kOrders[][3] = {{0, 2, 1}, {0, 1, 2}, {1, 0, 2}};
    const auto spanOf = [&](const int* order) { return patterns[order[0]].centre.Distance(patterns[order[2]].centre); };
    const int* order = *std::max_element(std::begin(kOrders), std::end(kOrders),
                                         [&](const int* a, const int* b) { return spanOf(a) < spanOf(b); });
    patterns = {patterns[order[0]], patterns[order[1]], patterns[order[2]]};

    const EPoint& origin = patterns[1].centre;
    if ((patterns[0].centre - origin).Cross(patterns[2].centre - origin) < 0)
        std::swap(patterns[0], patterns[2]);
    return patterns;
}

EPoint FarthestCorner(const Corners& corners, const EPoint& from)
{
    return *std::max_element(corners.begin(), corners.end(),
                             [&](const EPoint& a, const EPoint& b) { return a.Distance(from) < b.Distance(from); });
}

EPoint SideAlong(const FinderShape& pattern, const EPoint& direction)
{
    constexpr float kMinCosine = 0.7f;
    return std::abs(CosineBetween(direction, pattern.sideY)) > kMinCosine ? pattern.sideY : pattern.sideX;
}

/// A point on an edge, with the slope at which it is seen from the edge's start: negative outside the nominal line.
struct RankedSample
{
    EPoint point;
    float slope;
};

/// Ranks the outer samples first.
bool EdgeSampleBefore(const RankedSample& a, const RankedSample& b)
{
    return a.slope < b.slope;
}

/// The outer half of some samples, the outermost first. The others are those that met a light module on the edge and
/// found a dark one behind it.
std::vector<RankedSample> OuterHalf(std::span<const SampledPoint> samples, const ELineGauge& gauge)
{
    const EPoint org = gauge.GetOrg(), end = gauge.GetEnd();
    const bool fromBegin = gauge.GetTransitionChoice() == ETransitionChoice_NthFromBegin;
    std::vector<RankedSample> ranked;
    for (const SampledPoint& sample : samples)
    {
        const EPoint toLine = PerpendicularToLine(org, end, sample.point);
        const float distance = toLine.Norm(),
                    along = std::sqrt((sample.point - org).SquaredNorm() - distance * distance);
        const bool isInside = (toLine.Cross(end - org) > 0) == fromBegin;
        if (sample.valid && along > 0)
            ranked.push_back({sample.point, (isInside ? distance : -distance) / along});
    }
    std::stable_sort(ranked.begin(), ranked.end(), EdgeSampleBefore);
    ranked.resize(ranked.size() / 2);
    return ranked;
}

/// The edge starts at the corner of its finder pattern. It runs through a mean of the outer samples of each quarter, in
/// which the far ones weigh most.
ELine FitSymbolEdge(const ERoiCompatibleLineGauge& gauge, const EROIBW8& roi)
{
    constexpr size_t kQuarters = 4;
    const std::span<const SampledPoint> samples(gauge.GetSamples());
    const size_t quarter = samples.size() / kQuarters;

    EPoint sum;
    float weight = 0, totalWeight = 0;
    for (size_t group = 0; group <= kQuarters; ++group)
    {
        const size_t first = group * quarter;
        for (const RankedSample& sample :
             OuterHalf(samples.subspan(first, std::min(quarter, samples.size() - first)), gauge))
        {
            sum = sum + sample.point * weight;
            totalWeight += weight++;
        }
    }
    if (totalWeight == 0)
        return gauge.GetMeasuredLine();

    const EPoint roiOrg(float(roi.GetTotalOrgX()), float(roi.GetTotalOrgY()));
    return {gauge.GetOrg() - roiOrg, sum / totalWeight - roiOrg};
}

} // namespace

int VersionFromModuleCount(float modules)
{
    if (!(modules >= ModuleCount(0)))
        return 0;
    return std::clamp(RoundToNearest((modules - ModuleCount(0)) / 4), 1, LastVersion(kModel2));
}

int VoteOnVersion(const std::array<int, 4>& estimates)
{
    for (const int estimate : estimates)
        if (estimate != 0 && std::count(estimates.begin(), estimates.end(), estimate) > 1)
            return estimate;
    return 0;
}

SymbolFrame::SymbolFrame(std::array<FinderShape, 3> patterns) : m_patterns(InCornerOrder(std::move(patterns)))
{
    const EPoint middle = m_patterns[kTopRight].centre.Middle(m_patterns[kBottomLeft].centre);
    for (const Place place : {kTopRight, kTopLeft, kBottomLeft})
        m_corners[place] = FarthestCorner(m_patterns[place].corners, middle);
}

int SymbolFrame::EstimateVersion() const
{
    const auto estimate = [&](Place place, float FinderShape::*size) {
        return VersionFromModuleCount(m_corners[place].Distance(TopLeft()) /
                                      (m_patterns[place].*size / kFinderModules));
    };
    return VoteOnVersion({estimate(kTopRight, &FinderShape::sizeX), estimate(kTopRight, &FinderShape::sizeY),
                          estimate(kBottomLeft, &FinderShape::sizeX), estimate(kBottomLeft, &FinderShape::sizeY)});
}

EPoint SymbolFrame::ExtendSides() const
{
    const auto& [topRight, topLeft, bottomLeft] = m_corners;
    return IntersectLines(topRight, topRight + SideAlong(m_patterns[kTopRight], bottomLeft - topLeft), //
                          bottomLeft, bottomLeft + SideAlong(m_patterns[kBottomLeft], topRight - topLeft));
}

EPoint SymbolFrame::CompleteParallelogram() const
{
    return m_corners[kBottomLeft] + (m_corners[kTopRight] - TopLeft());
}

EPoint SymbolFrame::MeasureFourthCorner(const EROIBW8& roi, const EPoint& estimate, float share, int minSamples,
                                        SampleCount* samples) const
{
    // A locator may measure from two estimates to choose one, and then again from the one chosen.
    for (const std::optional<Measurement>& last : m_lastMeasurements)
        if (last && last->estimate.X == estimate.X && last->estimate.Y == estimate.Y && last->share == share &&
            last->minSamples == minSamples && last->roi == &roi)
        {
            if (samples)
                *samples = last->samples;
            return last->corner;
        }
    SampleCount counted;
    const EPoint corner = MeasureEdgesToCorner(roi, estimate, share, minSamples, counted);
    m_lastMeasurements[1] = m_lastMeasurements[0];
    m_lastMeasurements[0] = Measurement{&roi, estimate, share, minSamples, corner, counted};
    if (samples)
        *samples = counted;
    return corner;
}

EPoint SymbolFrame::MeasureEdgesToCorner(const EROIBW8& roi, const EPoint& estimate, float share, int minSamples,
                                         SampleCount& samples) const
{
    // Edges towards a corner far beyond the ROI would be longer than a gauge may sample, and the symbol is refused
    // there anyway.
    if (!IsNearRoi(estimate, roi))
        return estimate;
    constexpr float kSamplesPerModule = 3;
    const float module = m_patterns[kTopRight].sizeX / kFinderModules;
    ERoiCompatibleLineGauge gauge(&roi);
    gauge.SetTolerance(module);
    gauge.SetSamplingStep(module / kSamplesPerModule);
    gauge.SetNumFilteringPasses(2);

    // Each search takes the first transition from the outside, at whichever of its ends that is.
    const auto measureEdge = [&](const EPoint& start, bool searchesInwards) -> std::optional<ELine> {
        gauge.SetLineFromPoints(start, InterpolatePoint(start, estimate, share));
        gauge.SetTransitionType(searchesInwards != m_patterns[kTopRight].inverted ? ETransitionType_Wb
                                                                                  : ETransitionType_Bw);
        gauge.SetTransitionChoice(searchesInwards ? ETransitionChoice_NthFromBegin : ETransitionChoice_NthFromEnd);
        gauge.Measure(&roi);
        samples.valid += gauge.GetNumValidSamples();
        samples.total += gauge.GetNumSamples();
        if (gauge.GetNumValidSamples() < minSamples)
            return std::nullopt;
        return FitSymbolEdge(gauge, roi);
    };

    const auto& [topRight, topLeft, bottomLeft] = m_corners;
    const bool isClockwise = (estimate - topRight).Cross(topLeft - topRight) > 0;
    const std::optional<ELine> right = measureEdge(topRight, isClockwise),
                               bottom = measureEdge(bottomLeft, !isClockwise);
    return right && bottom ? IntersectLines(*right, *bottom) : estimate;
}

SymbolGeometry SymbolFrame::ToGeometry(const EPoint& fourthCorner, int version) const
{
    return {{m_corners[kTopRight], m_corners[kTopLeft], m_corners[kBottomLeft], fourthCorner},
            {m_patterns[kTopRight].centre, m_patterns[kTopLeft].centre, m_patterns[kBottomLeft].centre},
            version,
            m_patterns[kTopLeft].inverted};
}

} // namespace Veltrane::Ambrix::ZarnQRCode

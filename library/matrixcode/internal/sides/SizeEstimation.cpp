#include "matrixcode/internal/sides/SizeEstimation.h"

#include "matrixcode/internal/geometry/Segments.h"
#include "matrixcode/internal/sides/SideGauges.h"
#include "matrixcode/internal/sides/TimingSides.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

/// The gauge is deep enough when it has a sample for every so many pixels of the side.
constexpr float kPixelsPerSample = 6;

/// It is too deep when its fit is this many times worse than on the first few insets.
constexpr float kWorsening = 5;
constexpr int kLastAveragedInset = 2;

/// Counts that are at least this alike belong to a square.
constexpr float kLeastCountRatio = 0.6f;
constexpr float kRectangleTolerance = 0.55f;

constexpr int kNoCount = -1;

struct SideEstimate
{
    int moduleCount = kNoCount;

    /// Lower is better.
    float figure = 1;
};

bool GaugeFitsImage(const ELineGauge& gauge, int width, int height)
{
    const ELine& line = gauge.GetLine();
    const bool centreIsInside = line.X >= 0 && line.Y >= 0 && line.X <= float(width - 1) && line.Y <= float(height - 1);
    return centreIsInside &&
           gauge.GetTolerance() <
               DistanceToBorder({line.X, line.Y}, line.GetAngleRadians() + kQuarterTurn, width, height);
}

void ClipGaugeToImage(ELineGauge& gauge, int width, int height)
{
    const float angle = gauge.GetLine().GetAngleRadians();
    for (const float reach : {gauge.GetTolerance(), -gauge.GetTolerance()})
    {
        const EPoint end = gauge.GetLine().Towards(angle + kQuarterTurn, reach);
        gauge.SetLength(std::min(gauge.GetLength(), 2 * DistanceToBorder({end.X, end.Y}, angle, width, height)));
    }
}

/// For each pixel along the line, whether the gauge found an edge there.
std::vector<uint8_t> MarkGaugeTransitions(const ELineGauge& gauge, const Segment& line)
{
    const int length = RoundToNearest(line.Length());
    const Point direction = (line.to - line.from).Unit();
    std::vector<uint8_t> marks(length + 1);
    for (const Point sample : ValidSamples(gauge))
        marks[std::max(0, std::min(RoundToNearest((sample - line.from).Dot(direction)), length - 1))] = 1;
    return marks;
}

/// A line gauge that moves inward from a timing side until it lies on the clock track.
class TrackProbe
{
public:
    TrackProbe(const EROIBW8& image, const MatrixCodeCandidate& candidate, int side, EMatrixCodeContrastMode contrast)
        : m_image(image), m_side(candidate.corners.Side(side)), m_inward(candidate.corners.InwardNormal(side)),
          m_deepest(candidate.corners.SideLength(side - 1) * kDeepestBorder)
    {
        SetUpSideGauge(m_gauge, EdgeIntoInk(contrast), 1, candidate.grey);
    }

    std::optional<SideEstimate> EstimateSymbolSize(const ReadContext& context)
    {
        const std::optional<int> inset = FindTrack(context);
        m_gauge.SetSamplingStep(1);
        if (!inset || !MeasureAt(*inset))
            return std::nullopt;

        const std::optional<int> count =
            FindSymbolSize(MarkGaugeTransitions(m_gauge, m_side), [&] { context.CheckTimeOut(); });
        if (!count)
            return SideEstimate{};
        const float length = m_side.Length(), excess = std::abs(float(m_gauge.GetNumSamples()) - length / 2);
        return SideEstimate{*count, m_gauge.GetAverageDistance() * excess / length / 2};
    }

private:
    /// False if the gauge would leave the image.
    bool MeasureAt(int inset)
    {
        PlaceSideGauge(m_gauge, m_side.Moved(m_inward * float(inset)), float(inset));
        if (!GaugeFitsImage(m_gauge, m_image.GetWidth(), m_image.GetHeight()))
            return false;
        ClipGaugeToImage(m_gauge, m_image.GetWidth(), m_image.GetHeight());
        m_gauge.Measure(&m_image);
        return true;
    }

    std::optional<int> FindTrack(const ReadContext& context)
    {
        const int enoughSamples = RoundToNearest(m_side.Length() / kPixelsPerSample);
        float usualDistance = 0;
        for (int inset = 0; float(inset) < m_deepest; ++inset)
        {
            context.CheckTimeOut();
            if (!MeasureAt(inset))
                break;
            const float distance = m_gauge.GetAverageDistance();
            if (inset <= kLastAveragedInset)
                usualDistance = (usualDistance + distance) / 2;
            if (m_gauge.GetNumValidSamples() >= enoughSamples)
                return inset;
            if (inset > 0 && distance > kWorsening * usualDistance)
                return inset - 1;
        }
        return std::nullopt;
    }

    const EROIBW8& m_image;
    Segment m_side;
    Point m_inward;
    float m_deepest;
    ELineGauge m_gauge;
};

ELogicalSize SizeFromBoth(SideEstimate first, SideEstimate second)
{
    const auto [fewer, more] = std::minmax({first.moduleCount, second.moduleCount});
    if (static_cast<float>(fewer) / static_cast<float>(more) < kLeastCountRatio)
        return FindLogicalSize(more, fewer, true);
    const int count = first.figure < second.figure ? first.moduleCount : second.moduleCount;
    return FindLogicalSize(count, count, true);
}

} // namespace

ELogicalSize EstimateSizeFromSides(const EROIBW8& image, const MatrixCodeCandidate& candidate, const SideFit& fit,
                                   ELogicalSize present, EMatrixCodeContrastMode contrast, const ReadContext& context)
{
    // One count alone would give a square, and one side alone cannot show that the candidate is square.
    const int firstSide = fit.order[2], secondSide = fit.order[3];
    const auto first = TrackProbe(image, candidate, firstSide, contrast).EstimateSymbolSize(context);
    if (!first)
        return present;
    const auto second = TrackProbe(image, candidate, secondSide, contrast).EstimateSymbolSize(context);
    if (!second)
        return present;

    const ELogicalSize size = SizeFromBoth(*first, *second);
    const auto [shorter, longer] =
        std::minmax({candidate.corners.SideLength(firstSide), candidate.corners.SideLength(secondSide)});
    return SuitsSideRatio(size, shorter / longer, kRectangleTolerance) ? size : present;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

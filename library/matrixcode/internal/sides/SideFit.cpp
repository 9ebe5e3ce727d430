#include "matrixcode/internal/sides/SideFit.h"

#include "matrixcode/internal/geometry/Segments.h"
#include "matrixcode/internal/sides/SideGauges.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr int kThickness = 2;

/// How many pixels inside an edge its modules are looked at.
constexpr float kJustInside = 2;

/// Where a clock track is looked for again when none shows that far in. A candidate's side lies within about half a
/// pixel of the symbol's edge, and the clock track of modules of 2 pixels lies 0 to 2 pixels inside the edge, so that
/// 2 pixels inside the side is mostly the data beside it. The band of 2 pixels around this line, 0 to 2 pixels inside
/// the side, lies on the clock track and stays on the symbol.
constexpr float kNearerInside = 1;

constexpr size_t kLeastTransitions = 5;

using SideGauges = std::array<ELineGauge, kNumSides>;

std::array<float, kNumSides> ComputeAverageDistanceToEdges(const EROIBW8& image, const MatrixCodeCandidate& candidate,
                                                           SideGauges& gauges, const ReadContext& context)
{
    const Quad& corners = candidate.corners;
    const PixelBox whole{{0, 0}, {image.GetWidth(), image.GetHeight()}};
    std::array<float, kNumSides> distances;
    for (int side = 0; side < kNumSides; ++side)
    {
        context.CheckTimeOut();
        ELineGauge& gauge = gauges[side];
        const float inset = corners.SideLength(side - 1) * kDeepestBorder;
        const Segment line = corners.Side(side).Moved(corners.InwardNormal(side) * inset);
        SetUpSideGauge(gauge, ETransitionType_BwOrWb, kThickness, candidate.grey);
        PlaceSideGauge(gauge, ClipLineToRectangle(line, whole), inset);
        gauge.Measure(&image);
        distances[side] = gauge.GetAverageDistance();
    }
    return distances;
}

std::optional<int> MeanGreyInside(const PixelView& image, const ELineGauge& gauge, Point inward)
{
    const std::vector<Point> edge = ValidSamples(gauge);
    int64_t sum = 0;
    for (const Point point : edge)
        sum += GreyNear(image, point + inward * kJustInside);
    return edge.empty() ? std::nullopt : std::optional(static_cast<int>(sum / std::ssize(edge)));
}

} // namespace

int SideFit::FirstTimingSide() const
{
    int side = 0;
    while (!IsTimingSide(side) || IsTimingSide(side - 1))
        ++side;
    return side;
}

SideFit FitCandidateSides(const EROIBW8& image, const MatrixCodeCandidate& candidate, const ReadContext& context)
{
    SideGauges gauges;
    SideFit fit{SortIndicesByValue(ComputeAverageDistanceToEdges(image, candidate, gauges, context))};
    if (context.WorkingContrast())
        return fit;

    for (int side = 0; side < kNumSides; ++side)
        if (!fit.IsTimingSide(side))
            if (const auto grey = MeanGreyInside(PixelView(image), gauges[side], candidate.corners.InwardNormal(side)))
                fit.contrast = ContrastOf(*grey > candidate.grey.threshold);
    return fit;
}

bool CheckTimingSidesByPointGauge(const EROIBW8& image, const MatrixCodeCandidate& candidate, const SideFit& fit)
{
    return ShowsClockTransitions(image, candidate, fit.FirstTimingSide());
}

bool ShowsClockTransitions(const EROIBW8& image, const MatrixCodeCandidate& candidate, int firstTimingSide)
{
    // The nearer look is only along the first side that the fit took for a clock track and the next, where a symbol
    // has the other: on noise, looking along all four lets more candidates through to be read in vain.
    constexpr int kTimingSides = 2;
    const Quad corners = candidate.corners.StartingAt(firstTimingSide);
    for (const float inset : {kJustInside, kNearerInside})
        for (int side = 0; side < (inset == kJustInside ? kNumSides : kTimingSides); ++side)
        {
            const Segment inside = corners.Side(side).Moved(corners.InwardNormal(side) * inset);
            const std::vector<Point> transitions =
                FindTransitions(image, side % 2 == 0 ? inside.Reversed() : inside, corners.SideLength(side % 2),
                                ETransitionType_Bw, kThickness, candidate.grey);
            if (transitions.size() >= kLeastTransitions)
                return true;
        }
    return false;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

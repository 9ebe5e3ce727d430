#include "finding/internal/regions/OutlineModel.h"

#include "core/Rounding.h"
#include "imaging/Imaging.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

/// Smooths the chains on the way.
int EstimateThickness(std::vector<Chain>& chains)
{
    constexpr int kAveragedPoints = 7, kCircleWindowCap = 61, kSmallestThickness = 6;
    int thickness = kSmallestThickness;
    for (Chain& chain : chains)
    {
        SmoothChain(chain, kAveragedPoints);
        thickness = std::max(thickness, RoundToNearest(1.5 * CircleSmoothChain(kCircleWindowCap, chain)));
    }
    return thickness;
}

float ComputeTotalChainLength(const std::vector<Chain>& chains)
{
    float length = 0;
    for (const Chain& chain : chains)
        for (size_t index = 1; index < chain.size(); ++index)
            length += chain[index].Distance(chain[index - 1]);
    return length;
}

/// The last point of a chain, going one way from an index, that is less than a length of arc away.
const EPoint& PointWithin(const Chain& chain, int index, int step, float length)
{
    for (float arc = 0; index + step >= 0 && index + step < std::ssize(chain); index += step)
    {
        arc += chain[index + step].Distance(chain[index]);
        if (arc >= length)
            break;
    }
    return chain[index];
}

/// Of the two directions across a chord, the one in which the mask brightens nearer to the centre; none in a tie.
std::optional<float> ChooseGaugeDirection(GaugeProbe& onMask, const EPoint& center, const EPoint& chord)
{
    const auto distanceTowards = [&](float angle) {
        const std::optional<EPoint> step = onMask.StepToNearestEdge(center, angle);
        return step ? step->Norm() : FLT_MAX;
    };
    const float one = std::atan2(-chord.X, chord.Y), other = std::atan2(chord.X, -chord.Y);
    const float oneDistance = distanceTowards(one), otherDistance = distanceTowards(other);
    if (oneDistance == otherDistance)
        return {};
    return oneDistance < otherDistance ? one : other;
}

std::optional<float> OrientGauge(GaugeProbe& onMask, const Chain& chain, int index, uint32_t thickness)
{
    const float reach = static_cast<float>(thickness) / 2;
    return ChooseGaugeDirection(onMask, chain[index],
                                PointWithin(chain, index, -1, reach) - PointWithin(chain, index, 1, reach));
}

/// The first gauge lies half a spacing into the chain.
void PlaceGauges(const EROIBW8& mask, const Chain& chain, GaugeSize size, float spacing,
                 std::vector<GaugePlace>& gauges)
{
    GaugeProbe onMask(mask, {size.tolerance, 1});
    float arc = 0, nextGauge = spacing / 2;
    for (int index = 1; index < std::ssize(chain); ++index)
    {
        arc += chain[index].Distance(chain[index - 1]);
        if (arc < nextGauge)
            continue;
        arc = 0;
        nextGauge = spacing;
        if (const std::optional<float> angle = OrientGauge(onMask, chain, index, size.thickness))
            gauges.push_back({chain[index], *angle});
    }
}

} // namespace

int OutlineModel::ExtractChains(const EROIBW8& mask)
{
    EImageBW8 edges(mask.GetWidth(), mask.GetHeight());
    ZarnImage::ConvolRoberts(&mask, &edges);
    EdgeChains = TraceChains(PixelView(edges));
    return EstimateThickness(EdgeChains);
}

void OutlineModel::CollectChainPoints(const EPoint& boxCentre)
{
    ChainPoints.clear();
    for (const Chain& chain : EdgeChains)
        for (const EPoint& point : chain)
            ChainPoints.emplace_back(std::round(point.X - boxCentre.X), std::round(point.Y - boxCentre.Y));
}

void OutlineModel::BuildThinStructures(const EROIBW8& mask, int thickness)
{
    Thickness = thickness;
    if (thickness == 0)
        return;

    constexpr float kChainGaugeSpacing = 2;
    const GaugeSize wide = TransitionGaugeSize();
    for (int index = 0; index < std::ssize(EdgeChains); ++index)
    {
        PlaceGauges(mask, EdgeChains[index], wide, static_cast<float>(wide.thickness), TransitionGauges);
        PlaceGauges(mask, EdgeChains[index], ChainGaugeSize(), kChainGaugeSpacing, ChainGauges);
        ChainGaugeChain.resize(ChainGauges.size(), index);
    }
    TotalChainLength = ComputeTotalChainLength(EdgeChains);
    MorphologicalRamp(&mask, &BoundaryImage, thickness);
}

float OutlineModel::ScoreTransitions(const EROIBW8& image, const EPoint& position, GaugeLevels levels) const
{
    const GaugeSize size = TransitionGaugeSize();
    GaugeProbe probe(image, size, levels);
    float misfit = 0;
    for (const GaugePlace& gauge : TransitionGauges)
    {
        const std::optional<EPoint> step = probe.StepToNearestEdge(gauge.center + position, gauge.angle);
        misfit += step ? (*step / size.tolerance).SquaredNorm() : 1;
    }
    return std::max(1 - 2 * misfit / static_cast<float>(TransitionGauges.size()), -1.0f);
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

#include "matrixcode/internal/sides/SideGauges.h"

#include "core/Zarn.h"
#include "gauging/EPointGauge.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr float kMargin = 5;
constexpr uint32_t kMinAmplitude = 5;
constexpr uint32_t kSmoothing = 2;
constexpr float kSamplingStep = 2;

void SetUpTransition(TransitionGauge& gauge, ETransitionType type, int thickness, const GreySplit& grey)
{
    gauge.SetTransitionType(type);
    gauge.SetThreshold(GaugeThreshold(grey));
    gauge.SetMinAmplitude(kMinAmplitude);
    gauge.SetThickness(thickness);
    gauge.SetSmoothing(kSmoothing);
}

} // namespace

ETransitionType EdgeIntoInk(EMatrixCodeContrastMode contrast)
{
    switch (contrast)
    {
    case EMatrixCodeContrastMode_BlackOnWhite: return ETransitionType_Wb;
    case EMatrixCodeContrastMode_WhiteOnBlack: return ETransitionType_Bw;
    default: return ETransitionType_BwOrWb;
    }
}

uint32_t GaugeThreshold(const GreySplit& grey)
{
    constexpr int kFaintBelow = 50, kFaintThreshold = 5, kModerateBelow = 100, kModerateThreshold = 20;
    const int amplitude = RoundToNearest(std::abs(grey.lightMean - grey.darkMean));
    return amplitude < kFaintBelow ? kFaintThreshold : amplitude < kModerateBelow ? kModerateThreshold : amplitude / 3;
}

std::vector<Point> FindTransitions(const EROIBW8& image, const Segment& along, float length, ETransitionType type,
                                   int thickness, const GreySplit& grey)
{
    EPointGauge gauge;
    SetUpTransition(gauge, type, thickness, grey);
    gauge.SetTransitionChoice(ETransitionChoice_All);
    gauge.SetRectangularSamplingArea(false);
    gauge.SetCenterXY(along.Middle().x, along.Middle().y);
    gauge.SetTolerances(length / 2 + kMargin, Zarn::FromRadians(along.Angle()));
    gauge.Measure(&image);

    std::vector<Point> transitions;
    for (int index = 0; index < gauge.GetNumMeasuredPoints(); ++index)
    {
        const EPoint point = gauge.GetMeasuredPoint(index);
        transitions.push_back({point.X, point.Y});
    }
    return transitions;
}

void SetUpSideGauge(ELineGauge& gauge, ETransitionType type, int thickness, const GreySplit& grey)
{
    SetUpTransition(gauge, type, thickness, grey);
    gauge.SetTransitionChoice(ETransitionChoice_NthFromBegin);
    gauge.SetTransitionIndex(0);
    gauge.SetNumFilteringPasses(1);
    gauge.SetSamplingStep(kSamplingStep);
}

void PlaceSideGauge(ELineGauge& gauge, const Segment& line, float inset)
{
    gauge.SetLine(ELine({line.from.x, line.from.y}, {line.to.x, line.to.y}));
    gauge.SetTolerance(inset + kMargin);
}

std::vector<Point> ValidSamples(const ELineGauge& gauge)
{
    std::vector<Point> points;
    for (const SampledPoint& sample : gauge.GetSamples())
        if (sample.valid)
            points.push_back({sample.point.X, sample.point.Y});
    return points;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

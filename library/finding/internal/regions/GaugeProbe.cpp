#include "finding/internal/regions/GaugeProbe.h"

#include "core/Rounding.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{

GaugeProbe::GaugeProbe(const EROIBW8& image, GaugeSize size, GaugeLevels levels)
    : m_image(image), m_transition(size.tolerance)
{
    m_transition.SetTransitionType(ETransitionType_Bw);
    m_transition.SetTransitionChoice(ETransitionChoice_All);
    m_transition.SetKeepFirstAndLastIncompletePeak(true);
    m_transition.SetRectangularSamplingArea(true);
    m_transition.SetThickness(size.thickness);
    m_transition.SetMinAmplitude(0);

    // A negative level, from a contrast of the wrong sign, becomes one that no edge reaches.
    m_transition.SetMinArea(static_cast<uint32_t>(levels.minArea));
    m_transition.SetThreshold(static_cast<uint32_t>(levels.threshold));
}

int GaugeProbe::Measure(const EPoint& center, float angle)
{
    const float tolerance = m_transition.GetTolerance();
    const EPoint start = center.Towards(angle, -tolerance), end = center.Towards(angle, tolerance);
    m_transition.Measure(&m_image, RoundToNearest(start.X), RoundToNearest(start.Y), RoundToNearest(end.X),
                         RoundToNearest(end.Y));
    return m_transition.GetNumMeasuredPoints();
}

std::optional<EPoint> GaugeProbe::StepToNearestEdge(const EPoint& center, float angle)
{
    std::optional<EPoint> nearest;
    for (int index = 0, count = Measure(center, angle); index < count; ++index)
        if (const EPoint step = GetMeasuredPoint(index) - center; !nearest || step.Norm() < nearest->Norm())
            nearest = step;
    return nearest;
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

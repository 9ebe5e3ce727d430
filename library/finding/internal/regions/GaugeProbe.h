#pragma once

#include "gauging/ETransition.h"

#include <optional>

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// Where a point gauge lies, and the direction in radians in which the pattern goes from dark to bright there.
struct GaugePlace
{
    EPoint center;
    float angle = 0;
};

/// How far the gauges of one set search to either side, and how wide they are.
struct GaugeSize
{
    float tolerance = 0;
    uint32_t thickness = 1;
};

/// What counts as an edge.
struct GaugeLevels
{
    int minArea = 0;
    int threshold = 20;
};

/// Measures as an EPointGauge in pixels does, at one place after another. It is no shape, because every shape joins the
/// default world, where the user would see it and a calibration would move it.
class GaugeProbe
{
public:
    GaugeProbe(const EROIBW8& image, GaugeSize size, GaugeLevels levels = {});

    /// Finds the edges from dark to bright, and returns their number.
    int Measure(const EPoint& center, float angle);

    EPoint GetMeasuredPoint(int index) const { return m_transition.GetMeasuredPoint(index); }
    EPeak GetMeasuredPeak(int index) const { return m_transition.GetMeasuredPeak(index); }

    /// Measures, and gives the step from the centre to the nearest edge.
    std::optional<EPoint> StepToNearestEdge(const EPoint& center, float angle);

private:
    const EROIBW8& m_image;
    ETransition m_transition;
};

} // namespace Veltrane::Ambrix::ZarnFind_Internals

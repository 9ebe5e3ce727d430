#include "blob/coded/ECodedElement.h"
#include "blob/coded/ELayer.h"
#include "blob/coded/internal/ConvexHull.h"
#include "blob/coded/internal/LayerFeatureCache.h"
#include "blob/internal/OutOfMemory.h"
#include "core/Rounding.h"
#include "core/Zarn.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Veltrane::Ambrix
{
namespace
{

constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// The extremes of some points in a turned frame.
class RotatedExtent
{
public:
    explicit RotatedExtent(float angle) : m_angle(angle), m_cosine(std::cos(angle)), m_sine(std::sin(angle)) {}

    void Add(float x, float y)
    {
        const float u = x * m_cosine + y * m_sine, v = y * m_cosine - x * m_sine;
        m_minU = std::min(m_minU, u);
        m_maxU = std::max(m_maxU, u);
        m_minV = std::min(m_minV, v);
        m_maxV = std::max(m_maxV, v);
    }

    FeatureBox Box() const
    {
        const float u = (m_minU + m_maxU) / 2, v = (m_minV + m_maxV) / 2;
        return {u * m_cosine - v * m_sine, u * m_sine + v * m_cosine, m_maxU - m_minU, m_maxV - m_minV, m_angle};
    }

private:
    float m_angle, m_cosine, m_sine;
    float m_minU = kInfinity, m_maxU = -kInfinity, m_minV = kInfinity, m_maxV = -kInfinity;
};

/// From 0 to just below the period.
float Wrapped(float angle, float period)
{
    while (angle < 0)
        angle += period;
    while (angle >= period)
        angle -= period;
    return angle;
}

InertiaEllipse EllipseOf(const ECodedElement& element)
{
    const float normaliser = element.MomentNormaliser(2, 0);
    const float m20 = element.NormalizedCentralMoment(2, 0) * normaliser;
    const float m11 = element.NormalizedCentralMoment(1, 1) * normaliser;
    const float m02 = element.NormalizedCentralMoment(0, 2) * normaliser;

    // The principal moments are half the sum and half the difference of these two.
    const double trace = double{m20} + m02, gap = std::hypot(2 * m11, m20 - m02);
    const auto axis = [&](double twiceMoment) {
        return static_cast<float>(2 * std::sqrt(2 * std::max(twiceMoment, 0.0) / element.Area()));
    };
    return {axis(trace + gap), axis(trace - gap), Wrapped(ArcTangent(2 * m11, m20 - m02) / 2, kHalfTurn)};
}

/// The box of least area has a side on an edge of the hull. Of equal boxes the first one stays.
FeatureBox SmallestBox(const std::vector<EPoint>& hull)
{
    FeatureBox best;
    float bestArea = kInfinity;
    for (size_t i = 0; i < hull.size(); ++i)
    {
        const EPoint edge = hull[(i + 1) % hull.size()] - hull[i];
        RotatedExtent extent(Wrapped(ArcTangent(edge.Y, edge.X), kQuarterTurn));
        for (const EPoint& vertex : hull)
            extent.Add(vertex.X, vertex.Y);

        const FeatureBox box = extent.Box();
        if (box.Width * box.Height < bestArea)
        {
            bestArea = box.Width * box.Height;
            best = box;
        }
    }
    return best;
}

} // namespace

InertiaEllipse ECodedElement::Ellipse() const
{
    return m_layer->Features().ellipses.Get(m_component, [this] { return EllipseOf(*this); });
}

float ECodedElement::Eccentricity() const
{
    const InertiaEllipse ellipse = Ellipse();
    if (ellipse.width <= std::numeric_limits<float>::epsilon())
        return 0;
    const float ratio = ellipse.height / ellipse.width;
    return std::sqrt(1 - ratio * ratio);
}

FeatureBox ECodedElement::FeretBox(float radians) const
{
    RotatedExtent extent(radians);
    for (const ERun& run : Runs())
        for (const int x : {run.start, run.end})
            extent.Add(static_cast<float>(x) + 0.5f, static_cast<float>(run.row) + 0.5f);
    return extent.Box();
}

FeatureBox ECodedElement::FeretBoxAt(float angle) const
{
    return FeretBox(Zarn::ToRadians(angle));
}

FeatureBox ECodedElement::FeretBox22() const
{
    return m_layer->Features().feretBoxes22.Get(m_component, [this] { return FeretBox(kHalfTurn / 8); });
}

FeatureBox ECodedElement::FeretBox45() const
{
    return m_layer->Features().feretBoxes45.Get(m_component, [this] { return FeretBox(kHalfTurn / 4); });
}

FeatureBox ECodedElement::FeretBox68() const
{
    return m_layer->Features().feretBoxes68.Get(m_component, [this] { return FeretBox(3 * kHalfTurn / 8); });
}

FeatureBox ECodedElement::MinimumEnclosingRectangle() const
{
    return m_layer->Features().enclosingRectangles.Get(m_component, [this] { return SmallestBox(ConvexHull()); });
}

std::vector<EPoint> ECodedElement::ConvexHull() const
{
    return TellingMemoryOut([this] { return ConvexHullOfRuns(Runs()); });
}

void ECodedElement::HullPath(EPathVector& path) const
{
    path.Empty();
    for (const EPoint& vertex : ConvexHull())
        path.AddElement({FloorToInt(vertex.X), FloorToInt(vertex.Y)});
    path.SetClosed(true);
}

} // namespace Veltrane::Ambrix

#include "geometry/EWedge.h"

#include "core/ESerializer.h"

namespace Veltrane::Ambrix
{

EWedge::EWedge(const EPoint& center, float diameter, float breadth, float angle, float amplitude)
    : EWedge(center, diameter, breadth, angle)
{
    SetAmplitude(amplitude);
}

std::unique_ptr<EPoint> EWedge::Clone() const
{
    return std::make_unique<EWedge>(*this);
}

void EWedge::SetFromTwoPoints(const EPoint& center, const EPoint& point, float breadth, bool direct)
{
    const EPoint spoke = point - center;
    SetCenter(center);
    SetRadiusAndBreadth(spoke.Norm(), breadth);
    SetAngleRadians(spoke.Angle());
    SetFullTurn(direct);
}

void EWedge::SetFromThreePoints(const EPoint& p1, const EPoint& p2, const EPoint& p3, float breadth, bool full)
{
    SetRadiusAndBreadth(SetSpanFromThreePoints(p1, p2, p3, full), breadth);
}

void EWedge::SetRadiusAndBreadth(float radius, float breadth)
{
    m_coRadius = breadth < 0 ? radius + breadth : radius;
    m_radius = breadth > 0 ? radius + breadth : radius;
}

bool EWedge::HasNullInnerRadius() const
{
    constexpr double kNullRadius = 1e-12;
    return std::abs(GetInnerRadius()) < kNullRadius;
}

ECircle EWedge::GetArc(float radius) const
{
    ECircle arc;
    arc.SetCenter(*this);
    arc.SetRadius(radius);
    arc.SetAngleRadians(GetAngleRadians());
    arc.SetAmplitudeRadians(GetAmplitudeRadians());
    return arc;
}

void EWedge::GetCorners(EPoint& innerOrg, EPoint& innerEnd, EPoint& outerOrg, EPoint& outerEnd) const
{
    innerOrg = GetInnerOrg();
    innerEnd = GetInnerEnd();
    outerOrg = GetOuterOrg();
    outerEnd = GetOuterEnd();
}

void EWedge::GetMiddleEdges(EPoint& orgSide, EPoint& endSide, EPoint& innerArc, EPoint& outerArc) const
{
    const ECircle middle = GetArc((m_radius + m_coRadius) / 2);
    orgSide = middle.GetOrg();
    endSide = middle.GetEnd();
    innerArc = GetArc(GetInnerRadius()).GetPoint(0);
    outerArc = GetArc(GetOuterRadius()).GetPoint(0);
}

void EWedge::GetEdges(ELine& orgSide, ELine& endSide, ECircle& radiusArc, ECircle& coRadiusArc) const
{
    orgSide.SetFromPoints(GetInnerOrg(), GetOuterOrg());
    endSide.SetFromPoints(GetInnerEnd(), GetOuterEnd());
    radiusArc = GetArc(m_radius);
    coRadiusArc = GetArc(m_coRadius);
}

void EWedge::Magnify(float factor)
{
    ArcFrame::Magnify(factor);
    m_coRadius *= factor;
    m_radius *= factor;
}

void EWedge::Serialize(ESerializer& serializer, int version)
{
    SerializeSpan(serializer, version);
    serializer.Serialize(m_coRadius, "m_f32CoRadius");
    serializer.Serialize(m_radius, "m_f32Radius");
}

} // namespace Veltrane::Ambrix

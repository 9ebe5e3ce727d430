#include "geometry/ECircle.h"

#include "core/ESerializer.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

ECircle::ECircle(const EPoint& center, float diameter, float angle, float amplitude) : ECircle(center, diameter, angle)
{
    SetAmplitude(amplitude);
}

std::unique_ptr<EPoint> ECircle::Clone() const
{
    return std::make_unique<ECircle>(*this);
}

void ECircle::SetFromThreePoints(const EPoint& p1, const EPoint& p2, const EPoint& p3, bool full)
{
    m_radius = SetSpanFromThreePoints(p1, p2, p3, full);
}

EPoint ECircle::GetPoint(float fraction) const
{
    return Towards(GetAngleRadians() + GetAmplitudeRadians() * (fraction + 1) / 2, m_radius);
}

float ECircle::Distance(const ECircle& other) const
{
    return std::max(0.0f, Distance(other.GetCenter()) - m_radius - other.m_radius);
}

void ECircle::Magnify(float factor)
{
    ArcFrame::Magnify(factor);
    m_radius *= factor;
}

void ECircle::Serialize(ESerializer& serializer, int version)
{
    SerializeSpan(serializer, version);
    serializer.Serialize(m_radius, "m_f32Radius");
}

} // namespace Veltrane::Ambrix

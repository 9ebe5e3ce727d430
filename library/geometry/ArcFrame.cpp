#include "geometry/ArcFrame.h"

#include "core/ESerializer.h"
#include "core/Zarn.h"

namespace Veltrane::Ambrix
{

float ArcFrame::GetAmplitude() const
{
    return Zarn::FromRadians(m_amplitude);
}

void ArcFrame::SetAmplitude(float amplitude)
{
    constexpr float kSnapReach = 1e-4f;
    m_amplitude = Zarn::ToRadians(amplitude);
    if (std::abs(std::abs(m_amplitude) - kFullTurn) < kSnapReach)
        SetFullTurn(HasPositiveAmplitude());
}

float ArcFrame::GetEndAngle() const
{
    return Zarn::FromRadians(GetEndAngleRadians());
}

bool ArcFrame::Spans(float direction) const
{
    return std::abs(AlongAmplitude(FoldAngle(direction - GetAngleRadians()), m_amplitude)) <= std::abs(m_amplitude);
}

float ArcFrame::SetSpanFromThreePoints(const EPoint& p1, const EPoint& p2, const EPoint& p3, bool full)
{
    // The centre lies on the perpendicular bisector of each chord d: d · centre = m. The products need double
    // precision, or a small circle far from the origin is lost.
    const double d1x = double{p2.X} - p1.X, d1y = double{p2.Y} - p1.Y;
    const double d2x = double{p3.X} - p2.X, d2y = double{p3.Y} - p2.Y;
    const double m1 = ((double{p1.Y} + p2.Y) * d1y + (double{p1.X} + p2.X) * d1x) / 2;
    const double m2 = ((double{p2.Y} + p3.Y) * d2y + (double{p2.X} + p3.X) * d2x) / 2;
    const double determinant = d1x * d2y - d1y * d2x;
    const EPoint center(static_cast<float>((d2y * m1 - d1y * m2) / determinant),
                        static_cast<float>((d1x * m2 - d2x * m1) / determinant));

    const float start = (p1 - center).Angle(), radius = p2.Distance(center);
    SetFullTurn(determinant > 0);
    if (!full)
        m_amplitude = AlongAmplitude((p3 - center).Angle() - start, m_amplitude);
    SetCenter(center);
    SetAngleRadians(start);
    return radius;
}

void ArcFrame::SerializeSpan(ESerializer& serializer, int version)
{
    SerializeShapeVersion(serializer);
    EFrame::Serialize(serializer, version);
    serializer.Serialize(m_amplitude, "m_f32Amplitude");
}

} // namespace Veltrane::Ambrix

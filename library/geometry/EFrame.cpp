#include "geometry/EFrame.h"

#include "core/ESerializer.h"
#include "core/Zarn.h"
#include "core/engine/Checks.h"
#include "geometry/ECircle.h"

#include <numbers>

namespace Veltrane::Ambrix
{
namespace
{

constexpr int kVersionWithRatio = 1;

} // namespace

EFrame::Matrix EFrame::Matrix::operator*(const Matrix& other) const
{
    return {m00 * other.m00 + m01 * other.m10, m00 * other.m01 + m01 * other.m11, //
            m10 * other.m00 + m11 * other.m10, m10 * other.m01 + m11 * other.m11};
}

EFrame::EFrame(const EPoint& center, float angle, float scale)
    : EPoint(center), m_angle(Zarn::ToRadians(angle)), m_scale(scale)
{
}

std::unique_ptr<EPoint> EFrame::Clone() const
{
    return std::make_unique<EFrame>(*this);
}

float EFrame::GetAngle() const
{
    return Zarn::FromRadians(FoldAngle(m_angle));
}

void EFrame::SetAngle(float angle)
{
    m_angle = Zarn::ToRadians(angle);
}

float EFrame::FoldAngle(float radians)
{
    return static_cast<float>(std::fmod(double{radians}, 2 * std::numbers::pi));
}

EFrame& EFrame::RecomputeTransform(const EFrame* mother)
{
    ComposeWith(mother);
    m_isTransformCurrent = true;
    return *this;
}

void EFrame::ComposeWith(const EFrame* mother)
{
    const EPoint axis = m_angle == 0 ? EPoint(m_scale, 0) : EPoint().Towards(m_angle, m_scale);
    const Matrix own{axis.X, -axis.Y, axis.Y, axis.X};
    const EPoint origin = mother ? mother->Apply(*this) : GetCenter();

    m_matrix = mother ? mother->m_matrix * own : own;
    m_translationX = origin.X;
    m_translationY = origin.Y;
    ComputeInverse();
}

void EFrame::ComputeInverse()
{
    const float determinant = m_matrix.Determinant();
    Check(determinant != 0, EError_DivisionByZero);
    m_inverse = {m_matrix.m11 / determinant, -m_matrix.m01 / determinant, //
                 -m_matrix.m10 / determinant, m_matrix.m00 / determinant};
}

EPoint EFrame::Apply(const EPoint& point) const
{
    return {m_matrix.m01 * point.Y + m_matrix.m00 * point.X + m_translationX,
            m_matrix.m11 * point.Y + m_matrix.m10 * point.X + m_translationY};
}

EPoint EFrame::ApplyInverse(const EPoint& point) const
{
    const float dx = point.X - m_translationX, dy = point.Y - m_translationY;
    return {m_inverse.m01 * dy + m_inverse.m00 * dx, m_inverse.m11 * dy + m_inverse.m10 * dx};
}

ECircle EFrame::ApplyToCircle(const ECircle& circle) const
{
    const float diameter = circle.GetDiameter() * std::sqrt(std::abs(m_matrix.Determinant()));
    return {Apply(circle), diameter, circle.GetAngle(), circle.HasPositiveAmplitude()};
}

void EFrame::Serialize(ESerializer& serializer, int version)
{
    float ignoredRatio = 1;
    SerializeFrame(serializer, version, ignoredRatio);
}

void EFrame::SerializeFrame(ESerializer& serializer, int version, float& compatibilityRatio)
{
    if (serializer.IsReading())
        MarkTransformStale();

    const int recordVersion = SerializeShapeVersion(serializer);
    EPoint::Serialize(serializer, version);
    serializer.Serialize(m_angle, "m_f32Angle");
    serializer.Serialize(m_scale, "m_f32Scale");
    if (recordVersion == kVersionWithRatio)
        serializer.Serialize(compatibilityRatio, "m_fDummyRatioForModelCompat");
}

} // namespace Veltrane::Ambrix

#include "geometry/ELine.h"

#include "core/ESerializer.h"

namespace Veltrane::Ambrix
{
namespace
{

constexpr float kThreeQuarterTurn = 4.712389f;

float DirectionOf(const EPoint& step)
{
    if (step.X == 0)
        return step.Y >= 0 ? kQuarterTurn : kThreeQuarterTurn;
    if (step.Y == 0)
        return step.X > 0 ? 0 : kHalfTurn;
    return step.Angle();
}

} // namespace

std::unique_ptr<EPoint> ELine::Clone() const
{
    return std::make_unique<ELine>(*this);
}

void ELine::SetFromPoints(const EPoint& org, const EPoint& end)
{
    const EPoint step = end - org;
    SetCenter(org.Middle(end));
    SetAngleRadians(DirectionOf(step));
    SetLength(step.Norm());
}

void ELine::Magnify(float factor)
{
    EFrame::Magnify(factor);
    m_halfLength *= factor;
}

void ELine::Serialize(ESerializer& serializer, int version)
{
    SerializeShapeVersion(serializer);
    EFrame::Serialize(serializer, version);
    serializer.Serialize(m_halfLength, "m_f32HalfLength");
}

} // namespace Veltrane::Ambrix

#include "geometry/EPoint.h"

#include "core/ESerializer.h"
#include "geometry/ECircle.h"
#include "geometry/ELine.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

std::unique_ptr<EPoint> EPoint::Clone() const
{
    return std::make_unique<EPoint>(*this);
}

void EPoint::SetCenter(const EPoint& center)
{
    X = center.X;
    Y = center.Y;
}

void EPoint::Magnify(float factor)
{
    SetCenter(*this * factor);
}

EPoint EPoint::Towards(double direction, double distance) const
{
    return {static_cast<float>(X + distance * std::cos(direction)),
            static_cast<float>(Y + distance * std::sin(direction))};
}

float EPoint::Distance(const ELine& line, bool segmentOnly) const
{
    const EPoint org = line.GetOrg(), end = line.GetEnd();
    const EPoint along = end - org, offset = *this - org;
    if (along.SquaredNorm() == 0 || (segmentOnly && offset.Dot(along) < 0))
        return Distance(org);
    if (segmentOnly && offset.Dot(along) > along.SquaredNorm())
        return Distance(end);
    return std::abs(offset.Cross(along)) / along.Norm();
}

float EPoint::Distance(const ECircle& circle, bool arcOnly) const
{
    const EPoint offset = *this - circle;
    if (arcOnly && !circle.Spans(offset.Angle()))
        return std::min(Distance(circle.GetOrg()), Distance(circle.GetEnd()));
    return std::abs(offset.Norm() - circle.GetRadius());
}

void EPoint::Serialize(ESerializer& serializer, int)
{
    SerializeShapeVersion(serializer);
    serializer.Serialize(X, "m_f32CenterX");
    serializer.Serialize(Y, "m_f32CenterY");
}

} // namespace Veltrane::Ambrix

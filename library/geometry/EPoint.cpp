#include "geometry/EPoint.h"

#include "core/ESerializer.h"
#include "geometry/ECircle.h"
#include "geometry/ELine.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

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
    // A gauge places its samples along one direction and their searches across it: the cosines and sines of the last
    // two directions, to the bit, serve again.
    struct Direction
    {
        uint64_t bits = 0;
        double cosine = 1, sine = 0;
    };
    thread_local std::array<Direction, 2> last;
    thread_local std::size_t older = 0;
    const auto bits = std::bit_cast<uint64_t>(direction);
    if (bits != last[0].bits && bits != last[1].bits)
    {
        last[older] = {bits, std::cos(direction), std::sin(direction)};
        older ^= 1;
    }
    const Direction& known = last[bits == last[0].bits ? 0 : 1];
    return {static_cast<float>(X + distance * known.cosine), static_cast<float>(Y + distance * known.sine)};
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

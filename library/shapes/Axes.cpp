#include "shapes/Axes.h"

#include "core/ESerializer.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

float Axes::Distance(const EPoint& point) const
{
    if (point.X < 0 && point.Y < 0)
        return point.Norm();
    if (point.X > sizeX || point.Y > sizeY)
        return std::min(point.Distance(GetEndX()), point.Distance(GetEndY()));
    return std::min(std::abs(point.X), std::abs(point.Y));
}

void Axes::Serialize(ESerializer& serializer)
{
    serializer.Serialize(sizeX, "m_f32SizeX");
    serializer.Serialize(sizeY, "m_f32SizeY");
}

} // namespace Veltrane::Ambrix

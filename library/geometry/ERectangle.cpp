#include "geometry/ERectangle.h"

#include "core/ESerializer.h"

namespace Veltrane::Ambrix
{

ERectangle::ERectangle(const EPoint& center, float sizeX, float sizeY, float angle) : EFrame(center, angle)
{
    SetSize(sizeX, sizeY);
}

std::unique_ptr<EPoint> ERectangle::Clone() const
{
    return std::make_unique<ERectangle>(*this);
}

void ERectangle::SetSize(float sizeX, float sizeY)
{
    SetSizeX(sizeX);
    SetSizeY(sizeY);
}

EPoint ERectangle::GetPoint(float fractionX, float fractionY) const
{
    const double angle = GetAngleRadians(), cosine = std::cos(angle), sine = std::sin(angle);
    const double u = double{fractionX} * m_halfSizeX, v = double{fractionY} * m_halfSizeY;
    return {static_cast<float>(X + u * cosine - v * sine), static_cast<float>(Y + u * sine + v * cosine)};
}

void ERectangle::GetCorners(EPoint& xy, EPoint& Xy, EPoint& xY, EPoint& XY) const
{
    xy = GetPoint(-1, -1);
    Xy = GetPoint(1, -1);
    xY = GetPoint(-1, 1);
    XY = GetPoint(1, 1);
}

void ERectangle::GetMiddleEdges(EPoint& sidex, EPoint& sideX, EPoint& sidey, EPoint& sideY) const
{
    sidex = GetPoint(-1, 0);
    sideX = GetPoint(1, 0);
    sidey = GetPoint(0, -1);
    sideY = GetPoint(0, 1);
}

void ERectangle::GetEdges(ELine& sidex, ELine& sideX, ELine& sidey, ELine& sideY) const
{
    EPoint xy, Xy, xY, XY;
    GetCorners(xy, Xy, xY, XY);
    sidex.SetFromPoints(xy, xY);
    sideX.SetFromPoints(Xy, XY);
    sidey.SetFromPoints(xy, Xy);
    sideY.SetFromPoints(xY, XY);
}

void ERectangle::Magnify(float factor)
{
    EFrame::Magnify(factor);
    m_halfSizeX *= factor;
    m_halfSizeY *= factor;
}

void ERectangle::Serialize(ESerializer& serializer, int version)
{
    SerializeShapeVersion(serializer);
    EFrame::Serialize(serializer, version);
    serializer.Serialize(m_halfSizeX, "m_f32HalfSizeX");
    serializer.Serialize(m_halfSizeY, "m_f32HalfSizeY");
}

} // namespace Veltrane::Ambrix

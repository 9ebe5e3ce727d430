#pragma once

#include "geometry/ELine.h"

namespace Veltrane::Ambrix
{

/// A rectangle around the frame's centre, whose X sides run along the frame's angle.
///
/// In the names of sides and corners a small letter stands for the negative end of an axis and a capital for the
/// positive: at angle 0 in an image, xy is the top-left corner.
class ERectangle : public EFrame
{
public:
    ERectangle() = default;

    /// The angle is in the current angle unit.
    ERectangle(const EPoint& center, float sizeX, float sizeY, float angle = 0);

    std::unique_ptr<EPoint> Clone() const override;
    ERectangle* CopyTo(ERectangle* target) const { return CopyValue(*this, target); }

    /// In the unit of the coordinates. A size is the whole side, a half size from the centre to it.
    float GetSizeX() const { return 2 * m_halfSizeX; }
    float GetSizeY() const { return 2 * m_halfSizeY; }
    float GetHalfSizeX() const { return m_halfSizeX; }
    float GetHalfSizeY() const { return m_halfSizeY; }
    void SetSizeX(float sizeX) { m_halfSizeX = sizeX / 2; }
    void SetSizeY(float sizeY) { m_halfSizeY = sizeY / 2; }
    void SetSize(float sizeX, float sizeY);

    /// Each fraction runs from -1 to +1 between two opposite sides.
    EPoint GetPoint(float fractionX, float fractionY) const;

    /// The corners, and the middles of the sides. See the class for the names.
    void GetCorners(EPoint& xy, EPoint& Xy, EPoint& xY, EPoint& XY) const;
    void GetMiddleEdges(EPoint& sidex, EPoint& sideX, EPoint& sidey, EPoint& sideY) const;

    /// Each side runs towards the positive end of the other axis.
    void GetEdges(ELine& sidex, ELine& sideX, ELine& sidey, ELine& sideY) const;

    void Magnify(float factor) override;
    void Serialize(ESerializer& serializer, int version = kModelVersion) override;

private:
    float m_halfSizeX = 0;
    float m_halfSizeY = 0;
};

} // namespace Veltrane::Ambrix

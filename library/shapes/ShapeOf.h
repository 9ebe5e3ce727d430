#pragma once

#include "shapes/EShape.h"

namespace Veltrane::Ambrix
{

/// A shape that carries one geometry value, in the coordinates of its mother. Angles are in the thread's angle unit.
template <class Geometry>
class ShapeOf : public EShape
{
public:
    EFrame& GetFrame() override { return m_geometry; }

    /// The centre, in the mother's coordinates, the angle, and the scale that the daughters see.
    EPoint GetCenter() const { return m_geometry.GetCenter(); }
    float GetCenterX() const { return m_geometry.GetCenterX(); }
    float GetCenterY() const { return m_geometry.GetCenterY(); }
    float GetAngle() const { return m_geometry.GetAngle(); }
    float GetScale() const { return m_geometry.GetScale(); }

    /// The daughters follow.
    virtual void SetCenter(const EPoint& center) { SetCenterXY(center.X, center.Y); }
    virtual void SetCenterXY(float x, float y) { Edit().SetCenterXY(x, y); }
    virtual void SetAngle(float angle) { Edit().SetAngle(angle); }

    /// The scale applies to the daughters, not to the shape's own lengths.
    void SetScale(float scale) { Edit().SetScale(scale); }

    void Scale(float factor, bool daughters = false) override
    {
        Edit().Magnify(factor);
        ScaleDaughters(factor, daughters);
    }

    void Serialize(ESerializer& serializer, int version, bool daughters = true) override
    {
        SerializeShapeVersion(serializer);
        Edit().Serialize(serializer, version);
        EShape::Serialize(serializer, version, daughters);
    }

protected:
    /// Without a mother.
    ShapeOf() = default;

    /// Below the default world shape.
    explicit ShapeOf(const Geometry& geometry) : m_geometry(geometry) { Detach(); }

    /// The geometry, for a change that the daughters follow.
    Geometry& Edit()
    {
        InvalidateTransforms();
        return m_geometry;
    }

    Geometry m_geometry;
};

} // namespace Veltrane::Ambrix

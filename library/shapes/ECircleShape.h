#pragma once

#include "shapes/ArcShapeOf.h"

namespace Veltrane::Ambrix
{

/// A circle or an arc. In edges mode it runs through its three handles. When arranged, it spreads its daughters along
/// itself and turns the rotatable ones outwards.
class ECircleShape : public ArcShapeOf<ECircle>
{
public:
    /// A full circle of diameter 100.
    ECircleShape();

    EShapeType GetType() const override { return EShapeType_CircleShape; }
    uint32_t GetSignature() const override { return MakeSignature(ModelClass::CircleShape); }
    ECircleShape* CopyTo(ECircleShape* target, bool daughters) const { return AssignTo(target, daughters); }

    /// The geometry, in the mother's coordinates. Setting the circle or the amplitude also spreads the handles.
    const ECircle& GetCircle() const { return m_geometry; }
    virtual void SetCircle(const ECircle& circle);

    /// Puts the three handles on the points.
    void SetFromThreePoints(const EPoint& p1, const EPoint& p2, const EPoint& p3, bool full);

    /// In the mother's units; the amplitude in the current angle unit.
    float GetRadius() const { return m_geometry.GetRadius(); }
    void SetRadius(float radius) { Edit().SetRadius(radius); }
    float GetDiameter() const { return m_geometry.GetDiameter(); }
    void SetDiameter(float diameter) { Edit().SetDiameter(diameter); }
    void SetAmplitude(float amplitude);

    /// Spreads the handles over an arc, or a third of a turn apart on a full circle.
    void UpdateHandleAngles();

    void Serialize(ESerializer& serializer, int version, bool daughters = true) override;

    /// The printf format of the label: the name, the centre, the angle and its unit, the diameter and, unless the
    /// circle is full, the amplitude and its unit.
    static const char* GetLabelFormat(bool full);

protected:
    /// The label, with the shape's name and a circle's measures.
    std::string MakeLabel(const ECircle& circle) const;

    std::unique_ptr<EShape> Duplicate() const override;
    void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) override;
    Handles GetHandles() const override;
    void MoveHandle(EDragHandle handle, const EPoint& position) override;
    float GetDistanceToOutline(const EPoint& point) const override { return GetDistanceToArc(point, GetRadius()); }
    void ArrangeDaughters() override;

private:
    void Refit(EDragHandle handle, const EPoint& position);
};

} // namespace Veltrane::Ambrix

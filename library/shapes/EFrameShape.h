#pragma once

#include "shapes/Axes.h"
#include "shapes/ShapeOf.h"

namespace Veltrane::Ambrix
{

/// A coordinate system, drawn as two axes, that the user moves, turns and stretches with all that hangs below it.
class EFrameShape : public ShapeOf<EFrame>
{
public:
    /// With axes 100 long.
    EFrameShape() : ShapeOf(EFrame()) {}

    EShapeType GetType() const override { return EShapeType_FrameShape; }
    uint32_t GetSignature() const override { return MakeSignature(ModelClass::FrameShape); }
    EFrameShape* CopyTo(EFrameShape* target, bool daughters) const { return AssignTo(target, daughters); }

    /// The lengths of the axes, in local units. A Y length of 0 means the X length.
    float GetSizeX() const { return m_axes.sizeX; }
    float GetSizeY() const { return m_axes.sizeY; }
    void SetSize(float sizeX, float sizeY = 0) { m_axes.SetSize(sizeX, sizeY); }

    void Scale(float factor, bool daughters = false) override;
    void Serialize(ESerializer& serializer, int version, bool daughters = true) override;

    /// The printf format of the label: the name, the centre, the angle and its unit, and the scale in percent.
    static const char* GetLabelFormat() { return "%s\n( %.1f, %.1f) %.1f %s\n%.1f%%"; }

protected:
    std::unique_ptr<EShape> Duplicate() const override;
    void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) override;
    Handles GetHandles() const override;
    void MoveHandle(EDragHandle handle, const EPoint& position) override;
    float GetDistanceToOutline(const EPoint& point) const override { return m_axes.Distance(point); }

private:
    /// Takes the end of an axis, which points in a local direction in radians, to a position.
    void MoveAxisEnd(float direction, float size, const EPoint& position);

    Axes m_axes;
};

} // namespace Veltrane::Ambrix

#pragma once

#include "shapes/ShapeOf.h"

namespace Veltrane::Ambrix
{

/// A marked position, drawn as a cross.
class EPointShape : public ShapeOf<EFrame>
{
public:
    EPointShape() : ShapeOf(EFrame()) {}

    EShapeType GetType() const override { return EShapeType_PointShape; }
    uint32_t GetSignature() const override { return MakeSignature(ModelClass::PointShape); }
    EPointShape* CopyTo(EPointShape* target, bool daughters) const { return AssignTo(target, daughters); }

    /// The printf format of the label: the name and the position.
    static const char* GetLabelFormat() { return "%s\n(%.1f, %.1f) mm"; }

protected:
    /// The label, with the shape's name and a position.
    std::string MakeLabel(const EPoint& point) const;

    std::unique_ptr<EShape> Duplicate() const override;
    void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) override;
    Handles GetHandles() const override;
    void MoveHandle(EDragHandle handle, const EPoint& position) override;
    float GetDistanceToOutline(const EPoint& point) const override { return point.Norm(); }
};

} // namespace Veltrane::Ambrix

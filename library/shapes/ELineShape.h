#pragma once

#include "geometry/ELine.h"
#include "shapes/ShapeOf.h"

namespace Veltrane::Ambrix
{

/// A segment with a handle at each end. When arranged, it spreads its daughters from end to end.
class ELineShape : public ShapeOf<ELine>
{
public:
    /// 100 long, along the X axis.
    ELineShape();

    EShapeType GetType() const override { return EShapeType_LineShape; }
    uint32_t GetSignature() const override { return MakeSignature(ModelClass::LineShape); }
    ELineShape* CopyTo(ELineShape* target, bool daughters) const { return AssignTo(target, daughters); }

    /// The geometry, in the mother's coordinates.
    const ELine& GetLine() const { return m_geometry; }
    virtual void SetLine(const ELine& line) { Edit() = line; }

    /// In the mother's units; the ends in her coordinates.
    float GetLength() const { return m_geometry.GetLength(); }
    void SetLength(float length) { Edit().SetLength(length); }
    EPoint GetOrg() const { return m_geometry.GetOrg(); }
    EPoint GetEnd() const { return m_geometry.GetEnd(); }

    /// The daughters come first, and so win a tie.
    void SearchNearest() override;

    /// The printf format of the label: the name, the centre, the angle and its unit, and the length.
    static const char* GetLabelFormat() { return "%s\n(%.1f, %.1f) %.1f %s\n%.1f mm\n"; }

protected:
    /// The label, with the shape's name and a line's measures.
    std::string MakeLabel(const ELine& line) const;

    std::unique_ptr<EShape> Duplicate() const override;

    /// Draws in every mode.
    void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) override;
    Handles GetHandles() const override;
    void MoveHandle(EDragHandle handle, const EPoint& position) override;
    float GetDistanceToOutline(const EPoint& point) const override;
    void ArrangeDaughters() override;

private:
    void MoveEnd(bool isStart, const EPoint& position);
};

} // namespace Veltrane::Ambrix

#pragma once

#include "geometry/ERectangle.h"
#include "shapes/ShapeOf.h"

namespace Veltrane::Ambrix
{

/// A rotated rectangle, with handles in the middles of its sides or, in edges mode, at its corners. When arranged, it
/// lays its daughters out on a grid, column by column.
class ERectangleShape : public ShapeOf<ERectangle>
{
public:
    /// 100 x 100.
    ERectangleShape();

    EShapeType GetType() const override { return EShapeType_RectangleShape; }
    uint32_t GetSignature() const override { return MakeSignature(ModelClass::RectangleShape); }
    ERectangleShape* CopyTo(ERectangleShape* target, bool daughters) const { return AssignTo(target, daughters); }

    /// The geometry, in the mother's coordinates.
    const ERectangle& GetRectangle() const { return m_geometry; }
    virtual void SetRectangle(const ERectangle& rectangle) { Edit() = rectangle; }

    /// In the mother's units.
    float GetSizeX() const { return m_geometry.GetSizeX(); }
    float GetSizeY() const { return m_geometry.GetSizeY(); }

    /// Goes through SetRectangle.
    void SetSize(float sizeX, float sizeY);

    /// The rows of the grid. With none, the default, the daughters stay where they are.
    uint32_t GetNumRows() const { return m_numRows; }
    void SetNumRows(uint32_t numRows) { m_numRows = numRows; }

    void Serialize(ESerializer& serializer, int version, bool daughters = true) override;

    /// The printf format of the label: the name, the centre, the angle and its unit, and the two sides.
    static const char* GetLabelFormat() { return "%s\n( %.1f, %.1f) %.1f %s\n%.1f x %.1f mm"; }

protected:
    /// The label, with the shape's name and a rectangle's measures.
    std::string MakeLabel(const ERectangle& rectangle) const;

    /// The four sides of a rectangle in the mother's coordinates, as DrawOutline draws a segment.
    void DrawSides(EDrawAdapter& adapter, const ERectangle& rectangle) const;

    std::unique_ptr<EShape> Duplicate() const override;
    void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) override;
    Handles GetHandles() const override;
    void MoveHandle(EDragHandle handle, const EPoint& position) override;
    float GetDistanceToOutline(const EPoint& point) const override;
    void ArrangeDaughters() override;

private:
    void MoveSide(EDragHandle handle, const EPoint& position);
    void MoveCorner(EDragHandle handle, const EPoint& position);

    /// Makes a side as long as a vector, and turns a local direction, in radians, onto it, as the behaviour allows.
    void Stretch(bool alongX, float direction, const EPoint& side);

    uint32_t m_numRows = 0;
};

} // namespace Veltrane::Ambrix

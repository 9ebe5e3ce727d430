#pragma once

#include "geometry/EWedge.h"
#include "shapes/ArcShapeOf.h"

namespace Veltrane::Ambrix
{

/// A sector of a ring, a whole ring or a pie slice. When arranged, it lays its daughters out on a polar grid: one
/// direction after the other, each from the radius to the co-radius.
class EWedgeShape : public ArcShapeOf<EWedge>
{
public:
    /// A full ring of diameter 100 and breadth 0.
    EWedgeShape();

    EShapeType GetType() const override { return EShapeType_WedgeShape; }
    uint32_t GetSignature() const override { return MakeSignature(ModelClass::WedgeShape); }
    EWedgeShape* CopyTo(EWedgeShape* target, bool daughters) const { return AssignTo(target, daughters); }

    /// The geometry, in the mother's coordinates.
    const EWedge& GetWedge() const { return m_geometry; }

    /// @name As for EWedge; they also place the handles
    /// @{
    virtual void SetFromTwoPoints(const EPoint& center, const EPoint& point, float breadth, bool direct);
    virtual void SetFromThreePoints(const EPoint& p1, const EPoint& p2, const EPoint& p3, float breadth, bool full);
    virtual void SetWedge(const EWedge& wedge);
    void SetAmplitude(float amplitude);
    /// @}

    /// As for EWedge, in the mother's units. They leave the handles' angles alone.
    virtual void SetRadiusAndBreadth(float radius, float breadth) { Edit().SetRadiusAndBreadth(radius, breadth); }
    virtual void SetDiameterAndBreadth(float diameter, float breadth);

    /// The rings of the grid. With none, the default, the daughters stay where they are.
    uint32_t GetNumRows() const { return m_numRows; }
    void SetNumRows(uint32_t numRows) { m_numRows = numRows; }

    /// On the circle of the co-radius, in the mother's coordinates.
    EPoint GetInnerOrgHandle() const { return GetPointAt(0, m_geometry.GetCoRadius()); }
    EPoint GetInnerMiddleHandle() const { return GetPointAt(m_middleHandleAngle, m_geometry.GetCoRadius()); }
    EPoint GetInnerEndHandle() const { return GetPointAt(m_endHandleAngle, m_geometry.GetCoRadius()); }

    /// Moves the handles of a full turn to where the dragging mode needs them. Every hit test begins with it.
    void RefreshHandleAngles();

    bool HitTest(bool daughters = true) override;
    void Serialize(ESerializer& serializer, int version, bool daughters = true) override;

    /// The printf format of the label: the name, the centre, the angle and its unit, the inner and outer diameters
    /// and, unless the wedge is a full turn, the amplitude and its unit.
    static const char* GetLabelFormat(bool full);

protected:
    /// The label, with the shape's name and a wedge's measures.
    std::string MakeLabel(const EWedge& wedge) const;

    /// The arcs and sides of a wedge in the mother's coordinates, as DrawOutline draws them.
    void DrawEdges(EDrawAdapter& adapter, const EWedge& wedge) const;

    std::unique_ptr<EShape> Duplicate() const override;
    void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) override;
    Handles GetHandles() const override;
    void MoveHandle(EDragHandle handle, const EPoint& position) override;
    float GetDistanceToOutline(const EPoint& point) const override;
    void ArrangeDaughters() override;

private:
    void MoveCorner(EDragHandle handle, const EPoint& position);
    void MoveInnerMiddle(const EPoint& position);
    void Refit(EDragHandle handle, const EPoint& position);

    uint32_t m_numRows = 0;
};

} // namespace Veltrane::Ambrix

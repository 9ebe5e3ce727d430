#pragma once

#include "gauging/FittingGaugeOf.h"
#include "shapes/EWedgeShape.h"

namespace Veltrane::Ambrix
{

/// Measures a ring or a sector of one: a common centre and a radius for each arc, then the directions of the sides.
///
/// The searches run out of a wedge of positive amplitude. A full turn has no sides, and a wedge whose inner radius is 0
/// has no samples on the edge r. What an inactive edge would tell stays nominal.
///
/// The tolerances are constrained by the radii. That of the edge r may not exceed the inner radius, nor that of the
/// edge R the outer one; unless the wedge is a full turn, the larger tolerance of the two sides counts on top of each.
class EWedgeGauge : public FittingGaugeOf<EWedgeShape, EWedge>
{
public:
    /// In the order of their samples.
    enum Edge : int
    {
        Edge_a, ///< The side at the angle.
        Edge_r, ///< The arc of the radius, which the setters make the outer one.
        Edge_A, ///< The side at the end angle.
        Edge_R  ///< The arc of the co-radius.
    };

    EWedgeGauge();

    EShapeType GetType() const override { return EShapeType_WedgeGauge; }
    uint32_t GetSignature() const override { return MakeSignature(ModelClass::WedgeGauge); }
    EWedgeGauge* CopyTo(EWedgeGauge* target, bool daughters) const { return AssignTo(target, daughters); }

    /// @name The nominal wedge
    /// @{

    /// Takes the larger of the wedge's two radii for the radius. It does not check the tolerances.
    void SetWedge(const EWedge& wedge) override;

    /// The second circle lies the breadth outside the given one, or inside it if the breadth is negative; a breadth of
    /// 0 gives a pie slice. They throw EError_Parameter1OutOfRange or EError_Parameter2OutOfRange for a circle of
    /// negative radius, or EError_BrokenWedgeConstraints, and then change nothing.
    void SetRadius(float radius, float breadth);
    void SetDiameters(float diameter, float breadth) { SetRadius(diameter / 2, breadth); }
    void SetRadiusAndBreadth(float radius, float breadth) override { SetRadius(radius, breadth); }
    void SetDiameterAndBreadth(float diameter, float breadth) override { SetDiameters(diameter, breadth); }

    /// The getter gives the outer diameter. The setter gives both circles the same, and does not check the tolerances.
    float GetDiameter() const { return m_geometry.GetOuterDiameter(); }
    void SetDiameter(float diameter) { EWedgeShape::SetDiameterAndBreadth(diameter, 0); }

    /// As in EWedge, and so zero or negative after the setters.
    float GetBreadth() const { return m_geometry.GetBreadth(); }

    /// These two leave the wedge as it was, without an error, if the new one is too small for the tolerances. Three
    /// points in a line, or two that are the same, throw EError_SingularSystem and change nothing.
    void SetFromTwoPoints(const EPoint& center, const EPoint& point, float breadth, bool direct) override;
    void SetFromThreePoints(const EPoint& p1, const EPoint& p2, const EPoint& p3, float breadth, bool full) override;
    /// @}

    /// A mask of the EDragHandle_Edge bits. Without one of the two arcs it throws EError_NoActiveCurvedEdge.
    uint32_t GetActiveEdges() const { return m_activeEdges; }
    void SetActiveEdges(uint32_t mask);

    /// Like SetTolerance, it throws EError_Parameter1OutOfRange for a negative tolerance, or
    /// EError_BrokenWedgeConstraints, and then changes nothing.
    void SetTolerances(float tolerance, float angle) override;

    /// Throws EError_BrokenWedgeConstraints.
    void CheckToleranceConstraints() const;

    /// The nominal wedge if there is no measurement.
    EWedge GetMeasuredWedge() const { return GetResult(); }

    /// The wedge that the label tells of.
    EWedge GetDrawnWedge() const { return GetLabeledGeometry(); }

    /// These two count over all edges, and return whether the sample is valid. Only a valid one gives its point.
    /// They throw EError_Parameter1OutOfRange.
    bool GetSamplePoint(EPoint& point, int index) const;
    bool GetSamplePeak(EPeak& peak, int index) const { return ReadSamplePeak(index, peak); }

    /// @name The samples of one edge
    /// The sides are sampled at twice the step. The arcs ignore its sign, and in a full turn sample their seam twice.
    /// @{
    int GetNumEdgeSamples(int edge) const override;

    /// As GetNumEdgeSamples, GetEdgeSample and GetEdgeSamplePeak for one edge, and throw as they do.
    int GetNumSamples_a() const { return GetNumEdgeSamples(Edge_a); }
    int GetNumSamples_r() const { return GetNumEdgeSamples(Edge_r); }
    int GetNumSamples_A() const { return GetNumEdgeSamples(Edge_A); }
    int GetNumSamples_R() const { return GetNumEdgeSamples(Edge_R); }

    bool GetSamplePoint_a(EPoint& point, int index) const { return GetEdgeSample(Edge_a, point, index); }
    bool GetSamplePoint_r(EPoint& point, int index) const { return GetEdgeSample(Edge_r, point, index); }
    bool GetSamplePoint_A(EPoint& point, int index) const { return GetEdgeSample(Edge_A, point, index); }
    bool GetSamplePoint_R(EPoint& point, int index) const { return GetEdgeSample(Edge_R, point, index); }

    bool GetSamplePeak_a(EPeak& peak, int index) const { return GetEdgeSamplePeak(Edge_a, peak, index); }
    bool GetSamplePeak_r(EPeak& peak, int index) const { return GetEdgeSamplePeak(Edge_r, peak, index); }
    bool GetSamplePeak_A(EPeak& peak, int index) const { return GetEdgeSamplePeak(Edge_A, peak, index); }
    bool GetSamplePeak_R(EPeak& peak, int index) const { return GetEdgeSamplePeak(Edge_R, peak, index); }
    /// @}

    void Serialize(ESerializer& serializer, int version, bool daughters = true) override;

protected:
    std::unique_ptr<EShape> Duplicate() const override;
    void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) override;

    /// A tolerance handle sets the tolerance of every sampled edge. Where a drag breaks the constraints, the tolerances
    /// or the radii give way, whichever were dragged.
    void MoveHandle(EDragHandle handle, const EPoint& position) override;

    void PlaceSearchSegment(SamplePlace place, ELine& segment) const override;
    bool SearchesBackwards() const override { return true; }
    bool Fit() override;
    std::vector<ToleranceHandle> GetToleranceHandles() const override;
    void DrawSearch(EDrawAdapter& adapter, const EShape& gauge, const ETransition& transition,
                    const ELine& segment) const override;

private:
    void UndoIfTooSmall(const EWedge& previous);
    void DragTolerance(int edge, const EPoint& position);
    void SpreadTolerance(float tolerance);

    /// True for an edge that is active, and that the nominal wedge has.
    bool IsSampled(int edge) const;

    void DrawNominal(EDrawAdapter& adapter);
    void DrawActual(EDrawAdapter& adapter) const;
    void DrawSearchZone(EDrawAdapter& adapter) const;
    void DrawPictogramsAndHandles(EDrawAdapter& adapter) const;
};

} // namespace Veltrane::Ambrix

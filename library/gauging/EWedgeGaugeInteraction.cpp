// The tolerance handles of the wedge gauge, and its drawing.

#include "core/drawing/EDrawAdapter.h"
#include "gauging/EWedgeGauge.h"
#include "gauging/internal/GaugeDrawing.h"
#include "gauging/internal/WedgeZone.h"

namespace Veltrane::Ambrix
{
namespace
{

using enum EWedgeGauge::Edge;
using enum WedgeZone::Border;

struct HandlePlace
{
    EDragHandle kind;
    EWedgeGauge::Edge edge;
    WedgeZone::Border border;
};

/// In the order in which they are tried.
constexpr HandlePlace kHandlePlaces[] = {
    {EDragHandle_ToleranceIn_a, Edge_a, Inside}, {EDragHandle_ToleranceOut_a, Edge_a, Outside},
    {EDragHandle_ToleranceIn_A, Edge_A, Inside}, {EDragHandle_ToleranceOut_A, Edge_A, Outside},
    {EDragHandle_ToleranceIn_r, Edge_r, Inside}, {EDragHandle_ToleranceOut_r, Edge_r, Outside},
    {EDragHandle_ToleranceIn_R, Edge_R, Inside}, {EDragHandle_ToleranceOut_R, Edge_R, Outside},
};

} // namespace

// Handles

std::vector<FittingGauge::ToleranceHandle> EWedgeGauge::GetToleranceHandles() const
{
    const WedgeZone zone(*this);
    std::vector<ToleranceHandle> handles;
    for (const auto& [kind, edge, border] : kHandlePlaces)
        if (HasEdge(m_geometry, edge))
            handles.push_back({kind, zone.GetHandle(edge, border)});
    return handles;
}

void EWedgeGauge::MoveHandle(EDragHandle handle, const EPoint& position)
{
    for (const HandlePlace& place : kHandlePlaces)
        if (place.kind == handle)
            return DragTolerance(place.edge, position);

    EWedgeShape::MoveHandle(handle, position);
    if (const WedgeZone zone(*this); !zone.MeetsConstraints())
        m_geometry = zone.GetEnlargedWedge();
}

void EWedgeGauge::DragTolerance(int edge, const EPoint& position)
{
    if (!IsSampled(edge))
        return;

    const float innerRadius = m_geometry.GetInnerRadius();
    const float distance = IsWedgeSide(edge) ? position.Distance(GetSide(m_geometry, edge))
                                             : position.Distance(GetArcOf(m_geometry, edge));
    SpreadTolerance(std::min({distance, innerRadius, std::abs(GetBreadth()) / 2}));

    const WedgeZone zone(*this);
    if (zone.MeetsConstraints())
        return;
    if (IsWedgeSide(edge))
        SpreadTolerance(
            std::min(innerRadius - zone.tolerances[Edge_r], m_geometry.GetOuterRadius() - zone.tolerances[Edge_R]));
    else if (!m_geometry.HasNullInnerRadius())
        SpreadTolerance(innerRadius - zone.GetSideTolerance());
}

void EWedgeGauge::SpreadTolerance(float tolerance)
{
    // An inactive edge may leave less than no room, and a negative tolerance would turn the searches round.
    for (const Edge edge : kWedgeEdges)
        if (IsSampled(edge))
            GetTransition(edge).SetTolerances(std::max(tolerance, 0.0f), 0);
}

// Drawing

void EWedgeGauge::DrawShape(EDrawAdapter& adapter, EDrawingMode mode)
{
    if (mode == EDrawingMode_Nominal)
        DrawNominal(adapter);
    else if (mode == EDrawingMode_Actual)
        DrawActual(adapter);
    else if (mode != EDrawingMode_Point)
        DrawSampling(adapter, *this, mode, Cross::Upright);
}

void EWedgeGauge::DrawNominal(EDrawAdapter& adapter)
{
    RefreshHandleAngles();
    DrawSearchZone(adapter);
    DrawUnlabeledShape(adapter);
    DrawPictogramsAndHandles(adapter);
}

void EWedgeGauge::DrawSearchZone(EDrawAdapter& adapter) const
{
    const WedgeZone zone(*this);
    const bool isStraight = HasBehavior(EShapeBehavior_StraightDraw), isSlice = m_geometry.HasNullInnerRadius();

    // Along a side, a border leads from one arc to the other through these points.
    const auto drawSide = [&](std::initializer_list<EPoint> points) {
        if (isSlice && isStraight)
            return DrawOutline(adapter, GetCenter(), *std::rbegin(points));
        for (auto point = points.begin(); point + 1 != points.end(); ++point)
            DrawOutline(adapter, point[0], point[1]);
    };
    const auto drawArcs = [&](const ECircle& arc, const ECircle& coArc) {
        if (!isSlice)
            DrawOutline(adapter, arc);
        DrawOutline(adapter, coArc);
    };

    const ECircle inside_r = zone.GetContour(Edge_r, Inside), inside_R = zone.GetContour(Edge_R, Inside);
    drawArcs(inside_r, inside_R);
    if (!m_geometry.IsFullTurn())
    {
        drawSide({inside_r.GetOrg(), inside_R.GetOrg()});
        drawSide({inside_r.GetEnd(), inside_R.GetEnd()});
    }

    // A zone that is traced through the calibration shows its inside border only.
    if (!isStraight)
        return;

    const ECircle outside_r = zone.GetBorder(Edge_r, Outside), outside_R = zone.GetBorder(Edge_R, Outside);
    drawArcs(outside_r, outside_R);
    if (!m_geometry.IsFullTurn())
    {
        drawSide({outside_r.GetOrg(), zone.GetOuterCorner(Edge_r, Edge_a), zone.GetOuterCorner(Edge_R, Edge_a),
                  outside_R.GetOrg()});
        drawSide({outside_r.GetEnd(), zone.GetOuterCorner(Edge_r, Edge_A), zone.GetOuterCorner(Edge_R, Edge_A),
                  outside_R.GetEnd()});
    }
}

void EWedgeGauge::DrawPictogramsAndHandles(EDrawAdapter& adapter) const
{
    const WedgeZone zone(*this);
    const auto shown = [&](int edge, WedgeZone::Border border) {
        // Beside a side the outside border is drawn with square corners, and its mark lies between those.
        const EPoint point = IsWedgeSide(edge) && border == Outside
                                 ? zone.GetOuterCorner(Edge_r, edge).Middle(zone.GetOuterCorner(Edge_R, edge))
                                 : zone.GetHandle(edge, border);
        return GetMotherSystem().LocalToDisplay(point);
    };

    for (const Edge edge : {Edge_r, Edge_R, Edge_a, Edge_A})
        if (HasBehavior(EShapeBehavior_OptionalDraw) && IsSampled(edge))
        {
            const DevicePoint start = shown(edge, Inside), end = shown(edge, Outside);
            GetTransition(edge).DrawTypeIcon(&adapter, start.x, start.y, end.x, end.y);
        }
    for (const HandlePlace& place : kHandlePlaces)
        if (IsDragable() && HasEdge(m_geometry, place.edge))
            DrawToleranceHandle(adapter, shown(place.edge, place.border));
}

void EWedgeGauge::DrawActual(EDrawAdapter& adapter) const
{
    if (IsActive())
        DrawEdges(adapter, GetResult());
    if (ShowsLabel())
    {
        const DevicePoint anchor = GetMotherSystem().LocalToDisplay(GetLabeledGeometry());
        adapter.DrawText(MakeLabel(GetLabeledGeometry()), anchor.x, anchor.y);
    }
}

void EWedgeGauge::DrawSearch(EDrawAdapter& adapter, const EShape& gauge, const ETransition& transition,
                             const ELine& segment) const
{
    // The extent that the last search left would be right for one direction only.
    if (transition.GetThickness() > 1 && transition.GetRectangularSamplingArea())
        DrawPerpendicularBand(adapter, gauge, transition, segment);
    else
        FittingGauge::DrawSearch(adapter, gauge, transition, segment);
}

} // namespace Veltrane::Ambrix

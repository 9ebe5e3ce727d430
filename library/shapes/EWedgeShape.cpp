#include "shapes/EWedgeShape.h"

#include "core/ESerializer.h"
#include "core/Zarn.h"
#include "core/drawing/EDrawAdapter.h"
#include "shapes/internal/Layout.h"

namespace Veltrane::Ambrix
{

EWedgeShape::EWedgeShape() : ArcShapeOf(EWedge({}, 100, 0), kFullTurn) {}

std::unique_ptr<EShape> EWedgeShape::Duplicate() const
{
    return std::make_unique<EWedgeShape>(*this);
}

void EWedgeShape::SetFromTwoPoints(const EPoint& center, const EPoint& point, float breadth, bool direct)
{
    Edit().SetFromTwoPoints(center, point, breadth, direct);
    SpreadHandlesTo(IsInEdgesMode() ? kTwoThirdsTurn : kFullTurn);
}

void EWedgeShape::SetFromThreePoints(const EPoint& p1, const EPoint& p2, const EPoint& p3, float breadth, bool full)
{
    Edit().SetFromThreePoints(p1, p2, p3, breadth, full);
    PutHandlesOn(p2, p3);
}

void EWedgeShape::SetWedge(const EWedge& wedge)
{
    Edit() = wedge;
    SpreadHandlesTo(wedge.GetAmplitudeRadians());
}

void EWedgeShape::SetAmplitude(float amplitude)
{
    Edit().SetAmplitude(amplitude);
    SpreadHandlesTo(m_geometry.GetAmplitudeRadians());
}

void EWedgeShape::SetDiameterAndBreadth(float diameter, float breadth)
{
    Edit().SetDiameterAndBreadth(diameter, breadth);
}

void EWedgeShape::RefreshHandleAngles()
{
    if (!m_geometry.IsFullTurn())
        return;

    if (!IsInEdgesMode())
        SpreadHandlesTo(kFullTurn);
    else if (std::abs(m_endHandleAngle) == kFullTurn)
        SpreadHandlesTo(std::copysign(kTwoThirdsTurn, m_endHandleAngle));
}

bool EWedgeShape::HitTest(bool daughters)
{
    RefreshHandleAngles();
    return EShape::HitTest(daughters);
}

void EWedgeShape::Serialize(ESerializer& serializer, int version, bool daughters)
{
    ArcShapeOf::Serialize(serializer, version, daughters);
    serializer.Serialize(m_numRows, "m_un32NumRows");
    if (serializer.IsReading())
        SpreadHandlesOverAmplitude();
}

const char* EWedgeShape::GetLabelFormat(bool full)
{
    return full ? "%s\n(%.1f, %.1f) %.1f %s\nD %.1f / %.1f mm" : "%s\n(%.1f, %.1f) %.1f %s\nD %.1f / %.1f mm < %.1f %s";
}

std::string EWedgeShape::MakeLabel(const EWedge& wedge) const
{
    const std::string unit = Zarn::GetAngleUnitName();
    return FormatLabel(GetLabelFormat(wedge.IsFullTurn()), GetName().c_str(), wedge.X, wedge.Y, wedge.GetAngle(),
                       unit.c_str(), wedge.GetInnerDiameter(), wedge.GetOuterDiameter(), wedge.GetAmplitude(),
                       unit.c_str());
}

void EWedgeShape::DrawEdges(EDrawAdapter& adapter, const EWedge& wedge) const
{
    const ECircle coArc = wedge.GetArc(wedge.GetCoRadius()), arc = wedge.GetArc(wedge.GetRadius());
    const bool isStraightRing = wedge.IsFullTurn() && HasBehavior(EShapeBehavior_StraightDraw);
    if (isStraightRing || !wedge.HasNullInnerRadius())
        DrawOutline(adapter, coArc);
    DrawOutline(adapter, arc);
    if (!wedge.IsFullTurn())
    {
        DrawOutline(adapter, coArc.GetOrg(), arc.GetOrg());
        DrawOutline(adapter, coArc.GetEnd(), arc.GetEnd());
    }
}

void EWedgeShape::DrawShape(EDrawAdapter& adapter, EDrawingMode mode)
{
    if (mode != EDrawingMode_Nominal)
        return;

    DrawEdges(adapter, m_geometry);
    DrawHandles(adapter, EWedgeShape::GetHandles());
    if (ShowsLabel())
    {
        const DevicePoint center = GetMotherSystem().LocalToDisplay(m_geometry);
        adapter.DrawText(MakeLabel(m_geometry), center.x, center.y, kBlackColor);
    }
}

EShape::Handles EWedgeShape::GetHandles() const
{
    Handles handles{MakeHandle(EDragHandle_Center, m_geometry)};
    const auto offer = [&](bool isOffered, EDragHandle kind, const EPoint& point) {
        if (isOffered && IsReshapable())
            handles.push_back(MakeHandle(kind, point));
    };

    const bool edges = IsInEdgesMode(), hasInner = !m_geometry.HasNullInnerRadius(), isArc = !m_geometry.IsFullTurn();
    offer(true, EDragHandle_Org, GetOrgHandle());
    offer(!edges && hasInner, EDragHandle_InnerOrg, GetInnerOrgHandle());
    offer(edges, EDragHandle_Middle, GetMiddleHandle());
    offer(edges && hasInner, EDragHandle_InnerMiddle, GetInnerMiddleHandle());
    offer(edges || isArc, EDragHandle_End, GetEndHandle());
    offer(!edges && isArc && hasInner, EDragHandle_InnerEnd, GetInnerEndHandle());
    return handles;
}

void EWedgeShape::MoveHandle(EDragHandle handle, const EPoint& position)
{
    if (handle == EDragHandle_Center)
        m_geometry.SetCenter(position);
    else if (!IsInEdgesMode())
        MoveCorner(handle, position);
    else if (handle == EDragHandle_InnerMiddle)
        MoveInnerMiddle(position);
    else if (handle == EDragHandle_Org || handle == EDragHandle_Middle || handle == EDragHandle_End)
        Refit(handle, position);
}

void EWedgeShape::MoveCorner(EDragHandle handle, const EPoint& position)
{
    const bool isInner = handle == EDragHandle_InnerOrg || handle == EDragHandle_InnerEnd;
    if (!isInner && handle != EDragHandle_Org && handle != EDragHandle_End)
        return;

    if (IsRotatable())
        TurnEnd(handle == EDragHandle_Org || handle == EDragHandle_InnerOrg, position, true);
    if (IsResizable())
    {
        const float radius = position.Distance(GetCenter());
        isInner ? m_geometry.SetCoRadius(radius) : m_geometry.SetRadius(radius);
    }
}

void EWedgeShape::MoveInnerMiddle(const EPoint& position)
{
    m_geometry.SetCoRadius(position.Distance(GetCenter()));

    const float amplitude = m_geometry.GetAmplitudeRadians();
    const float angle = AlongAmplitude(EFrame::FoldAngle(GetAngleOf(position)), amplitude);
    if (std::abs(angle) < std::abs(amplitude))
        m_middleHandleAngle = angle;
}

void EWedgeShape::Refit(EDragHandle handle, const EPoint& position)
{
    const auto [org, middle, end] = GetHandlesWith(handle, position);
    if (const std::optional<float> radius = RadiusThrough(org, middle, end))
        SetFromThreePoints(org, middle, end, m_geometry.HasNullInnerRadius() ? -*radius : m_geometry.GetBreadth(),
                           m_geometry.IsFullTurn());
}

float EWedgeShape::GetDistanceToOutline(const EPoint& point) const
{
    return std::min(GetDistanceToArc(point, m_geometry.GetRadius()), GetDistanceToArc(point, m_geometry.GetCoRadius()));
}

void EWedgeShape::ArrangeDaughters()
{
    if (m_numRows == 0)
        return;

    const int numColumns = GetNumLayoutColumns(m_numRows);
    for (int index = 0; index < GetMaxIndex(); ++index)
    {
        const float inwards = m_numRows == 1 ? 0 : (SpreadEvenly(index % m_numRows, m_numRows) + 1) / 2;
        const float radius = std::lerp(m_geometry.GetRadius(), m_geometry.GetCoRadius(), inwards);
        const float direction = SpreadOverSpan(m_geometry, static_cast<int>(index / m_numRows), numColumns);
        PlaceDaughter(index, EPoint().Towards(direction, radius), direction);
    }
}

} // namespace Veltrane::Ambrix

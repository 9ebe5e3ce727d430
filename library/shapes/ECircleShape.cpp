#include "shapes/ECircleShape.h"

#include "core/ESerializer.h"
#include "core/Zarn.h"
#include "core/drawing/EDrawAdapter.h"
#include "shapes/internal/Layout.h"

namespace Veltrane::Ambrix
{

ECircleShape::ECircleShape() : ArcShapeOf(ECircle({}, 100), kTwoThirdsTurn) {}

std::unique_ptr<EShape> ECircleShape::Duplicate() const
{
    return std::make_unique<ECircleShape>(*this);
}

void ECircleShape::SetCircle(const ECircle& circle)
{
    Edit() = circle;
    UpdateHandleAngles();
}

void ECircleShape::SetFromThreePoints(const EPoint& p1, const EPoint& p2, const EPoint& p3, bool full)
{
    Edit().SetFromThreePoints(p1, p2, p3, full);
    PutHandlesOn(p2, p3);
}

void ECircleShape::SetAmplitude(float amplitude)
{
    Edit().SetAmplitude(amplitude);
    UpdateHandleAngles();
}

void ECircleShape::UpdateHandleAngles()
{
    SpreadHandlesTo(m_geometry.IsFullCircle() ? kTwoThirdsTurn : m_geometry.GetAmplitudeRadians());
}

void ECircleShape::Serialize(ESerializer& serializer, int version, bool daughters)
{
    ArcShapeOf::Serialize(serializer, version, daughters);
    if (serializer.IsReading())
        SpreadHandlesOverAmplitude();
}

const char* ECircleShape::GetLabelFormat(bool full)
{
    return full ? "%s\n(%.1f, %.1f) %.1f %s\nD %.1f mm" : "%s\n(%.1f, %.1f) %.1f %s\nD %.1f mm < %.1f %s";
}

std::string ECircleShape::MakeLabel(const ECircle& circle) const
{
    const std::string unit = Zarn::GetAngleUnitName();
    return FormatLabel(GetLabelFormat(circle.IsFullCircle()), GetName().c_str(), circle.X, circle.Y, circle.GetAngle(),
                       unit.c_str(), circle.GetDiameter(), circle.GetAmplitude(), unit.c_str());
}

void ECircleShape::DrawShape(EDrawAdapter& adapter, EDrawingMode mode)
{
    if (mode != EDrawingMode_Nominal)
        return;

    DrawOutline(adapter, m_geometry);

    // A dot tells the middle handle from the two ends.
    const Handles handles = ECircleShape::GetHandles();
    DrawHandles(adapter, handles);
    for (const ShapeHandle& handle : handles)
        if (handle.kind == EDragHandle_Middle && IsDragable())
            adapter.SetPixel(handle.position.x, handle.position.y);

    if (ShowsLabel())
        DrawBoxedLabel(adapter, MakeLabel(m_geometry), m_geometry);
}

EShape::Handles ECircleShape::GetHandles() const
{
    Handles handles{MakeHandle(EDragHandle_Center, m_geometry)};
    if (!IsReshapable())
        return handles;

    handles.push_back(MakeHandle(EDragHandle_Org, GetOrgHandle()));
    if (IsInEdgesMode())
        handles.push_back(MakeHandle(EDragHandle_Middle, GetMiddleHandle()));
    if (IsInEdgesMode() || !m_geometry.IsFullCircle())
        handles.push_back(MakeHandle(EDragHandle_End, GetEndHandle()));
    return handles;
}

void ECircleShape::MoveHandle(EDragHandle handle, const EPoint& position)
{
    const bool isEnd = handle == EDragHandle_Org || handle == EDragHandle_End;
    if (handle == EDragHandle_Center)
    {
        m_geometry.SetCenter(position);
    }
    else if (IsInEdgesMode() && (isEnd || handle == EDragHandle_Middle))
    {
        Refit(handle, position);
    }
    else if (isEnd)
    {
        if (IsRotatable())
            TurnEnd(handle == EDragHandle_Org, position, m_geometry.HasPositiveAmplitude());
        if (IsResizable())
            m_geometry.SetRadius(position.Distance(GetCenter()));
    }
}

void ECircleShape::Refit(EDragHandle handle, const EPoint& position)
{
    const auto [org, middle, end] = GetHandlesWith(handle, position);
    if (RadiusThrough(org, middle, end))
        SetFromThreePoints(org, middle, end, m_geometry.IsFullCircle());
}

void ECircleShape::ArrangeDaughters()
{
    for (int index = 0; index < GetMaxIndex(); ++index)
    {
        const float direction = SpreadOverSpan(m_geometry, index, GetNumDaughters());
        PlaceDaughter(index, EPoint().Towards(direction, GetRadius()), direction);
    }
}

} // namespace Veltrane::Ambrix

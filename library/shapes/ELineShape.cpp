#include "shapes/ELineShape.h"

#include "core/Zarn.h"
#include "shapes/internal/Layout.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

ELineShape::ELineShape() : ShapeOf(ELine({-50, 0}, {50, 0})) {}

std::unique_ptr<EShape> ELineShape::Duplicate() const
{
    return std::make_unique<ELineShape>(*this);
}

std::string ELineShape::MakeLabel(const ELine& line) const
{
    return FormatLabel(GetLabelFormat(), GetName().c_str(), line.X, line.Y, line.GetAngle(),
                       Zarn::GetAngleUnitName().c_str(), line.GetLength());
}

void ELineShape::DrawShape(EDrawAdapter& adapter, EDrawingMode)
{
    DrawOutline(adapter, GetOrg(), GetEnd());

    // The centre is tried first, and drawn last so that it shows on a short line.
    Handles handles = ELineShape::GetHandles();
    std::rotate(handles.begin(), handles.begin() + 1, handles.end());
    DrawHandles(adapter, handles);

    if (ShowsLabel())
        DrawBoxedLabel(adapter, MakeLabel(m_geometry), m_geometry);
}

EShape::Handles ELineShape::GetHandles() const
{
    Handles handles{MakeHandle(EDragHandle_Center, m_geometry)};
    if (IsReshapable())
    {
        handles.push_back(MakeHandle(EDragHandle_Org, GetOrg()));
        handles.push_back(MakeHandle(EDragHandle_End, GetEnd()));
    }
    return handles;
}

void ELineShape::MoveHandle(EDragHandle handle, const EPoint& position)
{
    if (handle == EDragHandle_Center)
        m_geometry.SetCenter(position);
    else if (handle == EDragHandle_Org || handle == EDragHandle_End)
        MoveEnd(handle == EDragHandle_Org, position);
}

void ELineShape::MoveEnd(bool isStart, const EPoint& position)
{
    const EPoint otherEnd = isStart ? GetEnd() : GetOrg();
    const EPoint anchor = IsInEdgesMode() ? otherEnd : GetCenter();
    const EPoint along = isStart ? anchor - position : position - anchor;
    if (IsRotatable())
        m_geometry.SetAngleRadians(along.Angle());
    if (IsResizable())
        m_geometry.SetHalfLength(IsInEdgesMode() ? along.Norm() / 2 : along.Norm());
    if (IsInEdgesMode())
        m_geometry.SetCenter(
            anchor.Towards(m_geometry.GetAngleRadians(), (isStart ? -1.0 : 1.0) * m_geometry.GetHalfLength()));
}

void ELineShape::SearchNearest()
{
    UpdateTransform();
    SearchNearestInDaughters();
    OfferAsNearest();
}

float ELineShape::GetDistanceToOutline(const EPoint& point) const
{
    return EPoint(std::max(0.0f, std::abs(point.X) - m_geometry.GetHalfLength()), point.Y).Norm();
}

void ELineShape::ArrangeDaughters()
{
    for (int index = 0; index < GetMaxIndex(); ++index)
        PlaceDaughter(index, {m_geometry.GetHalfLength() * SpreadEvenly(index, GetNumDaughters()), 0});
}

} // namespace Veltrane::Ambrix

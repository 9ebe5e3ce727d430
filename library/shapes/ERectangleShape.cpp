#include "shapes/ERectangleShape.h"

#include "core/ESerializer.h"
#include "core/Zarn.h"
#include "core/drawing/EDrawAdapter.h"
#include "shapes/internal/Layout.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

struct HandlePlace
{
    EDragHandle kind;
    float fractionX;
    float fractionY;
    ShapeHandle::Mark mark = ShapeHandle::Mark::Disc;
};

constexpr HandlePlace kSideHandles[] = {
    {EDragHandle_Edge_x, -1, 0}, {EDragHandle_Edge_X, 1, 0}, {EDragHandle_Edge_y, 0, -1}, {EDragHandle_Edge_Y, 0, 1}};

constexpr HandlePlace kCornerHandles[] = {{EDragHandle_Corner_xy, -1, -1, ShapeHandle::Mark::Square},
                                          {EDragHandle_Corner_Xy, 1, -1},
                                          {EDragHandle_Corner_xY, -1, 1},
                                          {EDragHandle_Corner_XY, 1, 1, ShapeHandle::Mark::None}};

} // namespace

ERectangleShape::ERectangleShape() : ShapeOf(ERectangle({}, 100, 100)) {}

std::unique_ptr<EShape> ERectangleShape::Duplicate() const
{
    return std::make_unique<ERectangleShape>(*this);
}

void ERectangleShape::SetSize(float sizeX, float sizeY)
{
    ERectangle rectangle = m_geometry;
    rectangle.SetSize(sizeX, sizeY);
    SetRectangle(rectangle);
}

void ERectangleShape::Serialize(ESerializer& serializer, int version, bool daughters)
{
    ShapeOf::Serialize(serializer, version, daughters);
    serializer.Serialize(m_numRows, "m_un32NumRows");
}

std::string ERectangleShape::MakeLabel(const ERectangle& rectangle) const
{
    return FormatLabel(GetLabelFormat(), GetName().c_str(), rectangle.X, rectangle.Y, rectangle.GetAngle(),
                       Zarn::GetAngleUnitName().c_str(), rectangle.GetSizeX(), rectangle.GetSizeY());
}

void ERectangleShape::DrawSides(EDrawAdapter& adapter, const ERectangle& rectangle) const
{
    EPoint xy, Xy, xY, XY;
    rectangle.GetCorners(xy, Xy, xY, XY);
    DrawOutline(adapter, xy, Xy);
    DrawOutline(adapter, Xy, XY);
    DrawOutline(adapter, XY, xY);
    DrawOutline(adapter, xY, xy);
}

void ERectangleShape::DrawShape(EDrawAdapter& adapter, EDrawingMode mode)
{
    if (mode != EDrawingMode_Nominal)
        return;

    DrawSides(adapter, m_geometry);
    DrawHandles(adapter, ERectangleShape::GetHandles());
    if (ShowsLabel())
    {
        const DevicePoint center = GetMotherSystem().LocalToDisplay(m_geometry);
        adapter.DrawText(MakeLabel(m_geometry), center.x, center.y);
    }
}

EShape::Handles ERectangleShape::GetHandles() const
{
    Handles handles{MakeHandle(EDragHandle_Center, m_geometry)};
    if (IsReshapable())
        for (const HandlePlace& place : IsInEdgesMode() ? kCornerHandles : kSideHandles)
        {
            handles.push_back(MakeHandle(place.kind, m_geometry.GetPoint(place.fractionX, place.fractionY)));
            handles.back().mark = place.mark;
        }
    return handles;
}

void ERectangleShape::MoveHandle(EDragHandle handle, const EPoint& position)
{
    if (handle == EDragHandle_Center)
        m_geometry.SetCenter(position);
    else if (IsInEdgesMode())
        MoveCorner(handle, position);
    else
        MoveSide(handle, position);
}

void ERectangleShape::MoveSide(EDragHandle handle, const EPoint& position)
{
    for (const HandlePlace& place : kSideHandles)
        if (place.kind == handle)
            Stretch(place.fractionX != 0, ArcTangent(place.fractionY, place.fractionX), (position - m_geometry) * 2);
}

void ERectangleShape::MoveCorner(EDragHandle handle, const EPoint& position)
{
    EPoint anchor = m_geometry.GetPoint(-1, -1);
    if (handle == EDragHandle_Corner_xy)
        anchor = position;
    else if (handle == EDragHandle_Corner_Xy)
        Stretch(true, 0, position - anchor);
    else if (handle == EDragHandle_Corner_xY)
        Stretch(false, kQuarterTurn, position - anchor);
    else
        return;

    // Seen from the anchor, the centre lies where the far corner lies from the centre.
    m_geometry.SetCenter(anchor);
    m_geometry.SetCenter(m_geometry.GetPoint(1, 1));
}

void ERectangleShape::Stretch(bool alongX, float direction, const EPoint& side)
{
    if (IsResizable())
        alongX ? m_geometry.SetSizeX(side.Norm()) : m_geometry.SetSizeY(side.Norm());
    if (IsRotatable())
        m_geometry.SetAngleRadians(side.Angle() - direction);
}

float ERectangleShape::GetDistanceToOutline(const EPoint& point) const
{
    const EPoint beyond(std::abs(point.X) - m_geometry.GetHalfSizeX(), std::abs(point.Y) - m_geometry.GetHalfSizeY());
    return beyond.X > 0 && beyond.Y > 0 ? beyond.Norm() : std::abs(std::max(beyond.X, beyond.Y));
}

void ERectangleShape::ArrangeDaughters()
{
    if (m_numRows == 0)
        return;

    const int numColumns = GetNumLayoutColumns(m_numRows);
    for (int index = 0; index < GetMaxIndex(); ++index)
        PlaceDaughter(index, {m_geometry.GetHalfSizeX() * SpreadEvenly(index / m_numRows, numColumns),
                              m_geometry.GetHalfSizeY() * SpreadEvenly(index % m_numRows, m_numRows)});
}

} // namespace Veltrane::Ambrix

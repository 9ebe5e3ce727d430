#include "shapes/EFrameShape.h"

#include "core/Zarn.h"

namespace Veltrane::Ambrix
{

std::unique_ptr<EShape> EFrameShape::Duplicate() const
{
    return std::make_unique<EFrameShape>(*this);
}

void EFrameShape::Scale(float factor, bool daughters)
{
    m_axes = {m_axes.sizeX * factor, m_axes.sizeY * factor};
    ShapeOf::Scale(factor, daughters);
}

void EFrameShape::Serialize(ESerializer& serializer, int version, bool daughters)
{
    ShapeOf::Serialize(serializer, version, daughters);
    m_axes.Serialize(serializer);
}

void EFrameShape::DrawShape(EDrawAdapter& adapter, EDrawingMode mode)
{
    if (mode != EDrawingMode_Nominal)
        return;

    EFrame toMother = m_geometry;
    toMother.ComposeWith(nullptr);
    DrawOutline(adapter, toMother.Apply(m_axes.GetStartX()), toMother.Apply(m_axes.GetEndX()));
    DrawOutline(adapter, toMother.Apply(m_axes.GetStartY()), toMother.Apply(m_axes.GetEndY()));
    DrawHandles(adapter, GetHandles());
    if (ShowsLabel())
        DrawBoxedLabel(adapter,
                       FormatLabel(GetLabelFormat(), GetName().c_str(), GetCenterX(), GetCenterY(), GetAngle(),
                                   Zarn::GetAngleUnitName().c_str(), GetScale() * 100),
                       m_geometry);
}

EShape::Handles EFrameShape::GetHandles() const
{
    const auto mark = IsReshapable() ? ShapeHandle::Mark::Disc : ShapeHandle::Mark::None;
    return {MakeHandle(EDragHandle_Center, m_geometry),
            {EDragHandle_AxisX, LocalToDisplay(m_axes.GetEndX()), mark},
            {EDragHandle_AxisY, LocalToDisplay(m_axes.GetEndY()), mark}};
}

void EFrameShape::MoveHandle(EDragHandle handle, const EPoint& position)
{
    if (handle == EDragHandle_Center)
        SetCenter(position);
    else if (handle == EDragHandle_AxisX)
        MoveAxisEnd(0, m_axes.sizeX, position);
    else if (handle == EDragHandle_AxisY)
        MoveAxisEnd(kQuarterTurn, m_axes.sizeY, position);
}

void EFrameShape::MoveAxisEnd(float direction, float size, const EPoint& position)
{
    const EPoint axis = position - m_geometry;
    if (IsResizable())
    {
        // The square of the scale is the determinant that the transform is inverted with.
        const float scale = axis.Norm() / size;
        if (!std::isnormal(scale * scale))
            return;
        m_geometry.SetScale(scale);
    }
    if (IsRotatable())
        m_geometry.SetAngleRadians(axis.Angle() - direction);
}

} // namespace Veltrane::Ambrix

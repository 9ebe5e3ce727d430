#include "shapes/EPointShape.h"

#include "core/drawing/EDrawAdapter.h"

namespace Veltrane::Ambrix
{

std::unique_ptr<EShape> EPointShape::Duplicate() const
{
    return std::make_unique<EPointShape>(*this);
}

std::string EPointShape::MakeLabel(const EPoint& point) const
{
    return FormatLabel(GetLabelFormat(), GetName().c_str(), point.X, point.Y);
}

void EPointShape::DrawShape(EDrawAdapter& adapter, EDrawingMode mode)
{
    if (mode != EDrawingMode_Nominal)
        return;

    constexpr int kArm = 8;
    const auto [x, y] = LocalToDisplay({});
    adapter.DrawLine(x - kArm, y, x + kArm, y);
    adapter.DrawLine(x, y - kArm, x, y + kArm);
    DrawHandles(adapter, EPointShape::GetHandles());
    if (ShowsLabel())
        DrawBoxedLabel(adapter, MakeLabel(m_geometry), m_geometry);
}

EShape::Handles EPointShape::GetHandles() const
{
    return {MakeHandle(EDragHandle_Center, m_geometry)};
}

void EPointShape::MoveHandle(EDragHandle handle, const EPoint& position)
{
    if (handle == EDragHandle_Center)
        SetCenter(position);
}

} // namespace Veltrane::Ambrix

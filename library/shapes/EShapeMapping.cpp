// From a shape's local coordinates to the world, the sensor and the display, and the layout of its daughters.

#include "core/Rounding.h"
#include "shapes/EWorldShape.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

int ToDisplay(float sensor, float pan, float zoom)
{
    constexpr int kLimit = 1 << 29;
    return std::clamp(FloorToInt(static_cast<float>((double{pan} + sensor + 0.5) * zoom)), -kLimit, kLimit);
}

float ToSensor(int display, float pan, float zoom)
{
    return static_cast<float>((display + 0.5) / zoom - 0.5 - pan);
}

const EWorldShape& NeutralWorld()
{
    // Never destroyed: static shapes may use it until the very end.
    static const EWorldShape& world = *new EWorldShape;
    return world;
}

} // namespace

const EShape& EShape::GetMotherSystem() const
{
    if (m_mother)
        return *m_mother;
    return NeutralWorld();
}

const EWorldShape& EShape::GetWorldShape() const
{
    return m_topMother->IsWorldShape() ? static_cast<const EWorldShape&>(*m_topMother) : NeutralWorld();
}

void EShape::ComputeCompositeFrame() const
{
    const EFrame* mother = m_mother && !m_mother->IsWorldShape() ? &m_mother->GetCompositeFrame() : nullptr;
    EFrame frame = IsWorldShape() ? EFrame() : const_cast<EShape*>(this)->GetFrame();
    m_composite = frame.RecomputeTransform(mother);
}

const EFrame& EShape::GetCompositeFrame() const
{
    if (!m_composite.IsTransformCurrent())
        ComputeCompositeFrame();
    return m_composite;
}

void EShape::UpdateTransform()
{
    if (IsWorldShape())
        return;

    ComputeCompositeFrame();
    if (HasBehavior(EShapeBehavior_Arranged))
        ArrangeDaughters();
}

EPoint EShape::LocalToWorld(const EPoint& point) const
{
    return IsWorldShape() ? point.GetCenter() : GetCompositeFrame().Apply(point);
}

ECircle EShape::LocalToWorld(const ECircle& circle) const
{
    return IsWorldShape() ? circle : GetCompositeFrame().ApplyToCircle(circle);
}

EPoint EShape::LocalToSensor(const EPoint& point) const
{
    return WorldToSensor(LocalToWorld(point));
}

EPoint EShape::SensorToLocal(const EPoint& point) const
{
    const EPoint world = SensorToWorld(point);
    return IsWorldShape() ? world : GetCompositeFrame().ApplyInverse(world);
}

EPoint EShape::WorldToSensor(const EPoint& point) const
{
    return GetWorldShape().GetWorld().WorldToSensor(point);
}

EPoint EShape::WorldToSensorWithDerivatives(const EPoint& point, float& dxdX, float& dxdY, float& dydX,
                                            float& dydY) const
{
    return GetWorldShape().GetWorld().WorldToSensorWithDerivatives(point, dxdX, dxdY, dydX, dydY);
}

EPoint EShape::SensorToWorld(const EPoint& point) const
{
    return GetWorldShape().GetWorld().SensorToWorld(point);
}

DevicePoint EShape::SensorToDisplay(const EPoint& point) const
{
    return {ToDisplay(point.X, GetPanX(), GetZoomX()), ToDisplay(point.Y, GetPanY(), GetZoomY())};
}

void EShape::LocalToDisplay(const EPoint& point, int& x, int& y) const
{
    const DevicePoint display = LocalToDisplay(point);
    x = display.x;
    y = display.y;
}

EPoint EShape::DisplayToSensor(int x, int y) const
{
    return {ToSensor(x, GetPanX(), GetZoomX()), ToSensor(y, GetPanY(), GetZoomY())};
}

void EShape::GetDisplayBoundingBox(const ECircle& circle, int& left, int& top, int& right, int& bottom) const
{
    const ECircle world = LocalToWorld(circle);
    EPoint gradientX, gradientY;
    const EPoint center = WorldToSensorWithDerivatives(world, gradientX.X, gradientX.Y, gradientY.X, gradientY.Y);
    const EPoint reach = EPoint(gradientX.Norm(), gradientY.Norm()) * world.GetRadius();

    const DevicePoint first = SensorToDisplay(center - reach), second = SensorToDisplay(center + reach);
    left = first.x;
    right = second.x;
    top = std::min(first.y, second.y);
    bottom = std::max(first.y, second.y);
}

int EShape::GetNumLayoutColumns(uint32_t numRows) const
{
    return static_cast<int>(m_slots.size() / numRows);
}

void EShape::PlaceDaughter(int index, const EPoint& center, std::optional<float> angleIfRotatable)
{
    EShape* daughter = GetDaughter(index);
    if (!daughter)
        return;

    const EFrame& own = GetFrame();
    EFrame& frame = daughter->GetFrame();
    frame.SetCenter(center);
    if (!daughter->IsRotatable())
        frame.SetAngleRadians(-own.GetAngleRadians());
    else if (angleIfRotatable)
        frame.SetAngleRadians(*angleIfRotatable);
    if (!daughter->IsResizable())
        frame.SetScale(1 / own.GetScale());
    daughter->InvalidateTransforms();
}

} // namespace Veltrane::Ambrix

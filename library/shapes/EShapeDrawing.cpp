// How shapes are drawn, and how outlines are traced through a calibration that bends them.

#include "core/drawing/EGDIDrawAdapter.h"
#include "core/engine/Checks.h"
#include "geometry/ELine.h"
#include "shapes/EWorldShape.h"

namespace Veltrane::Ambrix
{
namespace
{

/// Enough for a circle of millions of pixels. A curve through a pole of the perspective would be split for ever.
constexpr int kMaxSplitDepth = 12;

/// A point of a curve: the parameter that gives it, and where it is displayed.
template <class Parameter>
struct Knot
{
    Parameter parameter;
    DevicePoint display;
};

/// True if the middle lies more than one pixel from the line through the ends.
bool StraysFromChord(DevicePoint start, DevicePoint middle, DevicePoint end)
{
    const double dx = double(end.x) - start.x, dy = double(end.y) - start.y;
    const double cross = (double(middle.y) - start.y) * dx - (double(middle.x) - start.x) * dy;
    return dx * dx + dy * dy < cross * cross;
}

/// Halves a curve until each piece is straight enough, and draws the piece as two lines through its middle.
template <class Parameter, class Display>
void Trace(EDrawAdapter& adapter, const Display& displayAt, const Knot<Parameter>& start, const Knot<Parameter>& end,
           bool alwaysSplit, int depth = 0)
{
    const Parameter halfway = (start.parameter + end.parameter) * 0.5f;
    const Knot<Parameter> middle{halfway, displayAt(halfway)};
    if (alwaysSplit || (depth < kMaxSplitDepth && StraysFromChord(start.display, middle.display, end.display)))
    {
        Trace(adapter, displayAt, start, middle, false, depth + 1);
        Trace(adapter, displayAt, middle, end, false, depth + 1);
        return;
    }
    adapter.DrawLine(start.display.x, start.display.y, middle.display.x, middle.display.y);
    adapter.DrawLine(middle.display.x, middle.display.y, end.display.x, end.display.y);
}

/// Draws an arc in a shape's local coordinates as a piece of the ellipse in its display box.
void DrawStraightArc(EDrawAdapter& adapter, const EShape& system, const ECircle& arc)
{
    int left = 0, top = 0, right = 0, bottom = 0;
    system.GetDisplayBoundingBox(arc, left, top, right, bottom);
    if (arc.IsFullCircle())
    {
        adapter.DrawEllipse(left, top, right - left, bottom - top);
        return;
    }

    const ELine axisX(system.LocalToSensor({}), system.LocalToSensor({arc.GetRadius(), 0}));
    const double sense = system.GetWorldShape().IsMirrored() ? -1 : 1;
    adapter.DrawArc(left, top, right - left, bottom - top, axisX.GetAngleRadians() + sense * arc.GetAngleRadians(),
                    sense * arc.GetAmplitudeRadians());
}

} // namespace

void EShape::Draw(EDrawAdapter* adapter, EDrawingMode mode, bool daughters)
{
    CheckNotNull(adapter);
    CheckRange(mode, EDrawingMode_Nominal, EDrawingMode_FilteredPoints, EError_Parameter2OutOfRange);
    UpdateTransform();
    if (IsVisible() && PassesWorldFilter())
        DrawShape(*adapter, mode);
    DrawDaughters(adapter, mode, daughters);
}

void EShape::DrawDaughters(EDrawAdapter* adapter, EDrawingMode mode, bool daughters)
{
    if (daughters)
        for (EShape* daughter : GetDaughters())
            daughter->Draw(adapter, mode, true);
}

void EShape::DrawOnDC(DeviceContext& context, EDrawingMode mode, bool daughters)
{
    EGDIDrawAdapter adapter(context);
    Draw(&adapter, mode, daughters);
}

void EShape::DrawWithColor(DeviceContext& context, ERGBColor color, EDrawingMode mode, bool daughters)
{
    const GdiObjectSelection selection(context, Pen{color});
    DrawOnDC(context, mode, daughters);
}

void EShape::DrawWithModePen(DeviceContext& context, EDrawingMode mode, bool daughters)
{
    DrawWithColor(context, GetModePen(mode).color, mode, daughters);
}

Pen EShape::GetModePen(EDrawingMode mode)
{
    switch (mode)
    {
    case EDrawingMode_Nominal: return ShapePens::Blue;
    case EDrawingMode_Actual:
    case EDrawingMode_Points: return ShapePens::Green;
    case EDrawingMode_Paths: return ShapePens::Cyan;
    case EDrawingMode_Path: return ShapePens::Magenta;
    case EDrawingMode_Point: return ShapePens::Yellow;
    default: return ShapePens::Red;
    }
}

void EShape::DrawSegment(EDrawAdapter* adapter, const EPoint& p1, DevicePoint display1, const EPoint& p2,
                         DevicePoint display2) const
{
    const auto displayAt = [this](const EPoint& point) { return LocalToDisplay(point); };
    Trace<EPoint>(CheckNotNull(adapter), displayAt, {p1, display1}, {p2, display2}, false);
}

void EShape::DrawArc(EDrawAdapter* adapter, const EPoint& center, float radius, float angle1, DevicePoint display1,
                     float angle2, DevicePoint display2) const
{
    // The ends of a full circle coincide, and so give no chord to test against.
    const auto displayAt = [&](float angle) { return LocalToDisplay(center.Towards(angle, radius)); };
    Trace<float>(CheckNotNull(adapter), displayAt, {angle1, display1}, {angle2, display2}, true);
}

void EShape::DrawOutline(EDrawAdapter& adapter, const EPoint& from, const EPoint& to) const
{
    const EShape& system = GetMotherSystem();
    const DevicePoint start = system.LocalToDisplay(from), end = system.LocalToDisplay(to);
    if (HasBehavior(EShapeBehavior_StraightDraw))
        adapter.DrawLine(start.x, start.y, end.x, end.y);
    else
        system.DrawSegment(&adapter, from, start, to, end);
}

void EShape::DrawOutline(EDrawAdapter& adapter, const ECircle& arc) const
{
    const EShape& system = GetMotherSystem();
    if (HasBehavior(EShapeBehavior_StraightDraw))
        DrawStraightArc(adapter, system, arc);
    else
        system.DrawArc(&adapter, arc, arc.GetRadius(), arc.GetAngleRadians(), system.LocalToDisplay(arc.GetOrg()),
                       arc.GetEndAngleRadians(), system.LocalToDisplay(arc.GetEnd()));
}

void EShape::DrawHandles(EDrawAdapter& adapter, const Handles& handles) const
{
    if (IsDragable())
        for (const ShapeHandle& handle : handles)
            handle.Draw(adapter);
}

void EShape::DrawBoxedLabel(EDrawAdapter& adapter, const std::string& label, const EPoint& point) const
{
    const DevicePoint position = GetMotherSystem().LocalToDisplay(point);
    adapter.DrawBoxedText(label, position.x, position.y, kCurrentPenColor, kCurrentPenColor);
}

} // namespace Veltrane::Ambrix

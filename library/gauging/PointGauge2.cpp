#include "gauging/PointGauge2.h"

#include "core/drawing/EDrawAdapter.h"
#include "core/engine/Checks.h"
#include "gauging/internal/GaugeDrawing.h"
#include "gauging/internal/GaugeRecord.h"
#include "gauging/internal/SearchSegment.h"

namespace Veltrane::Ambrix
{

PointGauge2::PointGauge2(float x, float y) : GaugeOf(std::in_place)
{
    SetCenterXY(x, y);
    EditSegment().SetCenterXY(x, y);
}

PointGauge2::PointGauge2(const PointGauge2& other) : PointGauge2()
{
    other.CopyTo(this, false);
}

PointGauge2::PointGauge2(const GaugeOf& other) : GaugeOf(other)
{
    SetMeasured(false);
}

PointGauge2& PointGauge2::operator=(const PointGauge2& other)
{
    if (this != &other)
    {
        GaugeOf::operator=(other);
        SetMeasured(false);
    }
    return *this;
}

std::unique_ptr<EShape> PointGauge2::Duplicate() const
{
    return std::unique_ptr<EShape>(new PointGauge2(static_cast<const GaugeOf&>(*this)));
}

void PointGauge2::Measure(const EROIBW8* roi)
{
    SetMeasured(false);
    UpdateTransform();

    // The sensor's coordinates are those of the top image.
    const EPoint start = GetMotherSystem().LocalToSensor(GetSegment().GetOrg());
    const EPoint end = GetMotherSystem().LocalToSensor(GetSegment().GetEnd());
    const EBaseROI* image = CheckNotNull(roi).GetTopParent();
    Transition2::Measure(image ? static_cast<const EROIBW8*>(image) : roi, start, end);
    SetMeasured(HasValidPoint());
}

EPoint PointGauge2::GetMeasuredPoint(int index) const
{
    return GetMotherSystem().SensorToLocal(Transition2::GetMeasuredPoint(index));
}

EFrame PointGauge2::GetMeasuredFrame(int index) const
{
    return EFrame(GetMeasuredPoint(index), GetSegment().GetAngle());
}

EPoint PointGauge2::GetLabelPoint() const
{
    const bool tellsResult = HasBehavior(EShapeBehavior_LabelMeasured) && IsMeasured() && HasPickedPoint();
    return tellsResult ? GetMeasuredPoint() : GetCenter();
}

EFrame& PointGauge2::GetFrame()
{
    if (IsMeasured() && !ShowsAll() && HasPickedPoint())
        return m_measuredFrame = GetMeasuredFrame();
    return m_segment;
}

void PointGauge2::Scale(float factor, bool daughters)
{
    Transition2::Scale(factor);
    EPointShape::Scale(factor, daughters);
}

void PointGauge2::Serialize(ESerializer& serializer, int version, bool daughters)
{
    SerializeGaugeVersion(serializer, version);
    EPointShape::Serialize(serializer, version, daughters);
    SetMeasured(false);
    Transition2::Serialize(serializer, version);
}

void PointGauge2::DrawShape(EDrawAdapter& adapter, EDrawingMode mode)
{
    if (mode == EDrawingMode_Nominal)
        DrawNominal(adapter);
    else if (mode == EDrawingMode_Actual)
        DrawActual(adapter);
}

void PointGauge2::DrawNominal(EDrawAdapter& adapter) const
{
    const DeviceSegment pixels = FloorToPixels(*this, GetSegment());
    const DevicePoint start = SensorToDisplay(EPoint(pixels.x0, pixels.y0));
    const DevicePoint end = SensorToDisplay(EPoint(pixels.x1, pixels.y1));
    const double halfWidth = std::round(GetSettings().m_un32Thickness / 2.0);
    if (GetSettings().m_un32Thickness == 1)
        adapter.DrawLine(start.x, start.y, end.x, end.y);
    else
        DrawBandOutline(adapter, {start.x, start.y, end.x, end.y}, halfWidth * GetZoomX(), halfWidth * GetZoomY());
    if (HasBehavior(EShapeBehavior_OptionalDraw))
        DrawPolarityMarker(&adapter, start.x, start.y, end.x, end.y);
    if (!IsDragable())
        return;

    if (HasEndHandles(*this))
    {
        DrawToleranceHandle(adapter, start);
        DrawToleranceHandle(adapter, end);
    }
    const DevicePoint middle{(start.x + end.x) / 2, (start.y + end.y) / 2};
    ShapeHandle{EDragHandle_Center, middle, ShapeHandle::Mark::Square}.Draw(adapter);
}

void PointGauge2::DrawActual(EDrawAdapter& adapter) const
{
    const auto displayed = [&](int index) { return SensorToDisplay(Transition2::GetMeasuredPoint(index)); };
    DevicePoint labelPosition = GetMotherSystem().LocalToDisplay(m_geometry);
    EPoint labelPoint = GetCenter();
    if (IsActive() && ShowsAll())
    {
        for (int index = 0; index < std::ssize(GetTransitions()); ++index)
            DrawDiagonalCross(adapter, displayed(index));
    }
    else if (IsActive() && GetSettings().m_un32PickingIndex < GetTransitions().size())
    {
        labelPosition = displayed(kPicked);
        labelPoint = GetLabelPoint();
        DrawDiagonalCross(adapter, labelPosition);
    }

    if (ShowsLabel())
        adapter.DrawText(MakeLabel(labelPoint), labelPosition.x, labelPosition.y);
}

EShape::Handles PointGauge2::GetHandles() const
{
    return GetSegmentHandles(*this, GetSegment(), false);
}

void PointGauge2::MoveHandle(EDragHandle handle, const EPoint& position)
{
    MoveSegmentHandle(*this, EditSegment(), handle, position);
    m_geometry.SetCenter(GetSegment());
}

} // namespace Veltrane::Ambrix

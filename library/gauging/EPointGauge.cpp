#include "gauging/EPointGauge.h"

#include "core/Rounding.h"
#include "core/drawing/EDrawAdapter.h"
#include "core/engine/Checks.h"
#include "gauging/internal/GaugeDrawing.h"
#include "gauging/internal/GaugeRecord.h"
#include "gauging/internal/SearchSegment.h"

#include <cmath>

namespace Veltrane::Ambrix
{

EPointGauge::EPointGauge() : GaugeOf(std::in_place, 1)
{
    GetTransition().SetTransitionChoice(ETransitionChoice_All);
}

std::unique_ptr<EShape> EPointGauge::Duplicate() const
{
    return std::make_unique<EPointGauge>(*this);
}

void EPointGauge::SetCenterXY(float x, float y)
{
    GetTransition().GetSegment().SetCenterXY(x, y);
    EPointShape::SetCenterXY(x, y);
}

void EPointGauge::SetTolerance(float tolerance)
{
    Check(tolerance >= 0 && std::isfinite(tolerance), EError_Parameter1OutOfRange);
    GetTransition().GetSegment().SetHalfLength(tolerance);
}

void EPointGauge::SetTolerances(float tolerance, float angle)
{
    TransitionGauge::SetTolerances(tolerance, angle);
    InvalidateTransforms();
}

void EPointGauge::SetTransitionChoice(ETransitionChoice choice)
{
    TransitionGauge::SetTransitionChoice(choice);
    InvalidateTransforms();
}

DeviceSegment EPointGauge::GetSearchEnds() const
{
    return RoundToPixels(*this, GetTransition().GetSegment());
}

void EPointGauge::Measure(const EROIBW8* roi)
{
    SetMeasured(false);
    UpdateTransform();

    ETransition& transition = GetTransition();
    const auto [x0, y0, x1, y1] = GetSearchEnds();
    transition.Measure(roi, x0, y0, x1, y1);
    SetMeasured(transition.HasValidPoint());
}

void EPointGauge::CheckWorkload() const
{
    Check(GetTransition().CountSearchSamples(GetSearchEnds()) <= ETransition::kMaxSearchLength,
          EError_GaugeSearchTooLong);
}

EPoint EPointGauge::GetMeasuredPoint(int index) const
{
    return GetMotherSystem().SensorToLocal(GetTransition().GetMeasuredPoint(index));
}

EFrame EPointGauge::GetMeasuredFrame(int index) const
{
    return EFrame(GetMeasuredPoint(index), GetToleranceAngle());
}

EFrame& EPointGauge::GetFrame()
{
    if (IsMeasured() && HasValidPoint() && GetTransitionChoice() != ETransitionChoice_All)
        return m_measuredFrame = GetMeasuredFrame();
    return GetTransition().GetSegment();
}

void EPointGauge::Scale(float factor, bool daughters)
{
    GetTransition().Scale(factor);
    EPointShape::Scale(factor, daughters);
}

void EPointGauge::Serialize(ESerializer& serializer, int version, bool daughters)
{
    SerializeGaugeVersion(serializer, version);
    EPointShape::Serialize(serializer, version, daughters);
    SetMeasured(false);
    GetTransition().Serialize(serializer, version);
}

void EPointGauge::DrawShape(EDrawAdapter& adapter, EDrawingMode mode)
{
    if (mode == EDrawingMode_Nominal)
        DrawNominal(adapter);
    else if (mode == EDrawingMode_Actual)
        DrawActual(adapter);
}

void EPointGauge::DrawNominal(EDrawAdapter& adapter) const
{
    const auto [x0, y0, x1, y1] = DrawSearchPath(adapter, *this, GetTransition(), GetTransition().GetSegment());
    if (HasBehavior(EShapeBehavior_OptionalDraw))
        GetTransition().DrawTypeIcon(&adapter, x0, y0, x1, y1);
    if (!IsDragable())
        return;

    constexpr int kEndSize = 6;
    if (HasEndHandles(*this))
        for (const DevicePoint end : {DevicePoint{x0, y0}, DevicePoint{x1, y1}})
            adapter.FillRectangle(end.x - kEndSize / 2, end.y - kEndSize / 2, kEndSize, kEndSize, kCurrentPenColor,
                                  kBlackColor);
    ShapeHandle{EDragHandle_Center, {(x0 + x1) / 2, (y0 + y1) / 2}, ShapeHandle::Mark::Disc}.Draw(adapter);
}

void EPointGauge::DrawActual(EDrawAdapter& adapter) const
{
    DevicePoint labelPosition = GetMotherSystem().LocalToDisplay(m_geometry);
    if (IsActive())
        for (const int index : GetTransition().GetChosenPeaks())
        {
            const DevicePoint position = SensorToDisplay(GetTransition().GetMeasuredPoint(index));
            DrawDiagonalCross(adapter, position);
            if (GetTransitionChoice() != ETransitionChoice_All)
                labelPosition = position;
        }

    if (ShowsLabel())
    {
        const bool tellsResult = HasBehavior(EShapeBehavior_LabelMeasured) && IsMeasured() && HasValidPoint();
        adapter.DrawBoxedText(MakeLabel(tellsResult ? GetMeasuredPoint() : GetCenter()), labelPosition.x,
                              labelPosition.y, kCurrentPenColor, kCurrentPenColor);
    }
}

EShape::Handles EPointGauge::GetHandles() const
{
    return GetSegmentHandles(*this, GetTransition().GetSegment(), GetTransition().GetHVConstraint());
}

void EPointGauge::MoveHandle(EDragHandle handle, const EPoint& position)
{
    ELine& segment = GetTransition().GetSegment();
    MoveSegmentHandle(*this, segment, handle, position);
    m_geometry.SetCenter(segment);
}

} // namespace Veltrane::Ambrix

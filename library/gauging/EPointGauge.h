#pragma once

#include "gauging/GaugeOf.h"
#include "gauging/TransitionGauge.h"
#include "shapes/EPointShape.h"

namespace Veltrane::Ambrix
{

/// Locates the transitions along one search segment, which is centred on the point.
///
/// Unless the choice is ETransitionChoice_All, as it is at first, the daughters follow the selected transition.
class EPointGauge : public GaugeOf<EPointShape, TransitionGauge>
{
public:
    /// Searches 10 to either side, along the X axis.
    EPointGauge();

    EShapeType GetType() const override { return EShapeType_PointGauge; }
    uint32_t GetSignature() const override { return MakeSignature(ModelClass::PointGauge); }
    EPointGauge* CopyTo(EPointGauge* target, bool daughters) const { return AssignTo(target, daughters); }

    void SetCenterXY(float x, float y) override;
    void SetTolerances(float tolerance, float angle) override;
    void SetTransitionChoice(ETransitionChoice choice) override;

    /// Keeps the angle.
    void SetTolerance(float tolerance) override;
    float GetToleranceAngle() const { return GetTransition().GetToleranceAngle(); }

    /// The ends of the segment are rounded to the nearest pixels.
    void Measure(const EROIBW8* roi) override;

    /// Its one search may not take more than ETransition::kMaxSearchLength samples.
    void CheckWorkload() const override;

    /// @name Results
    /// In the mother's coordinates. They throw as ETransition::GetMeasuredPeak does.
    /// @{
    bool HasValidPoint() const { return GetTransition().HasValidPoint(); }
    int GetNumMeasuredPoints() const { return GetTransition().GetNumMeasuredPoints(); }
    EPeak GetMeasuredPeak(int index = ETransition::kSelected) const { return GetTransition().GetMeasuredPeak(index); }
    EPoint GetMeasuredPoint(int index = ETransition::kSelected) const;

    /// A measured point with the angle of the search segment.
    EFrame GetMeasuredFrame(int index = ETransition::kSelected) const;
    /// @}

    EFrame& GetFrame() override;
    void Scale(float factor, bool daughters = false) override;

    /// Drops the measurement, in both directions.
    void Serialize(ESerializer& serializer, int version, bool daughters = true) override;

protected:
    std::unique_ptr<EShape> Duplicate() const override;
    void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) override;
    Handles GetHandles() const override;
    void MoveHandle(EDragHandle handle, const EPoint& position) override;

private:
    /// The pixels between which Measure searches.
    DeviceSegment GetSearchEnds() const;

    void DrawNominal(EDrawAdapter& adapter) const;
    void DrawActual(EDrawAdapter& adapter) const;

    EFrame m_measuredFrame;
};

} // namespace Veltrane::Ambrix

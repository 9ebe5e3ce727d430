#pragma once

#include "gauging/GaugeOf.h"
#include "gauging/Transition2.h"
#include "shapes/EPointShape.h"

namespace Veltrane::Ambrix
{

/// Point Gauge II: locates the transitions along one search segment, and ranks them.
///
/// The point, which carries the label, and the segment start at one place and are dragged together; SetCenter moves
/// the point alone. Unless the picking mode is PickingMode::All, as it is at first, the daughters follow the picked
/// transition.
class PointGauge2 : public GaugeOf<EPointShape, Transition2>
{
public:
    /// Searches 20 to either side, along the X axis.
    explicit PointGauge2(float x = 0, float y = 0);

    /// No copy is measured, and that of the constructor has no daughters.
    PointGauge2(const PointGauge2& other);
    PointGauge2& operator=(const PointGauge2& other);
    PointGauge2* CopyTo(PointGauge2* target, bool daughters) const { return AssignTo(target, daughters); }

    EShapeType GetType() const override { return EShapeType_PointGauge2; }
    uint32_t GetSignature() const override { return MakeSignature(ModelClass::PointGauge); }

    void Measure(const EROIBW8* roi) override;

    /// @name Results
    /// In the mother's coordinates. They throw as Transition2::GetMeasuredPoint does.
    /// @{
    EPoint GetMeasuredPoint(int index = kPicked) const;

    /// A measured point with the angle of the search segment.
    EFrame GetMeasuredFrame(int index = kPicked) const;
    /// @}

    /// The picked point if there is one and the behaviour asks for it, or else the gauge's own.
    EPoint GetLabelPoint() const;

    EFrame& GetFrame() override;
    void Scale(float factor, bool daughters = false) override;

    /// Drops the measurement, in both directions.
    void Serialize(ESerializer& serializer, int version, bool daughters = true) override;

protected:
    std::unique_ptr<EShape> Duplicate() const override;
    void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) override;
    Handles GetHandles() const override;
    void MoveHandle(EDragHandle handle, const EPoint& position) override;
    void OnChange() override { InvalidateTransforms(); }

private:
    /// Copies as the other shapes' copy constructors do.
    explicit PointGauge2(const GaugeOf& other);

    bool ShowsAll() const { return GetSettings().m_ePickingMode == PickingMode::All; }
    void DrawNominal(EDrawAdapter& adapter) const;
    void DrawActual(EDrawAdapter& adapter) const;

    EFrame m_measuredFrame;
};

} // namespace Veltrane::Ambrix

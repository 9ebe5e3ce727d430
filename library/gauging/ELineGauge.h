#pragma once

#include "gauging/FittingGaugeOf.h"
#include "shapes/ELineShape.h"

namespace Veltrane::Ambrix
{

/// Measures a straight edge, by the least squares of the distances across it.
///
/// The searches run a quarter turn further than the nominal angle: at angle 0, down the image. The measured line keeps
/// the sense of the nominal one.
class ELineGauge : public FittingGaugeOf<ELineShape, ELine>
{
public:
    ELineGauge();

    EShapeType GetType() const override { return EShapeType_LineGauge; }
    uint32_t GetSignature() const override { return MakeSignature(ModelClass::LineGauge); }
    ELineGauge* CopyTo(ELineGauge* target, bool daughters) const { return AssignTo(target, daughters); }

    void SetLine(const ELine& line) override;

    /// The fit keeps the nominal angle. Model files do not hold this setting.
    bool GetKnownAngle() const { return m_knownAngle; }
    void SetKnownAngle(bool known) { m_knownAngle = known; }

    int GetNumEdgeSamples(int) const override { return CountPositions(GetLength()); }

    /// Throws EError_Parameter2OutOfRange.
    void MeasureSample(const EROIBW8* roi, int index) override;

    /// True for a valid sample, and only then sets the point. Throws EError_Parameter2OutOfRange.
    bool GetSample(EPoint& point, int index) const { return ReadSample(index, point, EError_Parameter2OutOfRange); }

    /// The nominal line if there is no measurement.
    ELine GetMeasuredLine() const { return GetResult(); }

    void Serialize(ESerializer& serializer, int version, bool daughters = true) override;

protected:
    std::unique_ptr<EShape> Duplicate() const override;
    void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) override;
    void MoveHandle(EDragHandle handle, const EPoint& position) override;

    void PlaceSearchSegment(SamplePlace place, ELine& segment) const override;

    /// Throws EError_InvalidClippingMode.
    bool Fit() override;
    std::vector<ToleranceHandle> GetToleranceHandles() const override;

private:
    /// From the nominal line to the ends of the searches.
    EPoint GetToleranceVector() const;
    void DrawSearchBand(EDrawAdapter& adapter) const;

    bool m_knownAngle = false;
};

} // namespace Veltrane::Ambrix

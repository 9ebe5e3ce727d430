#pragma once

#include "gauging/FittingGaugeOf.h"
#include "shapes/ECircleShape.h"

namespace Veltrane::Ambrix
{

/// Measures a circle or an arc, by algebraic least squares. The searches run outwards.
///
/// The measured circle keeps the nominal angle and amplitude. Points in a line give a circle of radius kFarRadius.
class ECircleGauge : public FittingGaugeOf<ECircleShape, ECircle>
{
public:
    /// The radius, in the units of the gauge's mother, of the circle fitted to points in a line.
    static constexpr float kFarRadius = 8954251434786816.0f;

    ECircleGauge();

    EShapeType GetType() const override { return EShapeType_CircleGauge; }
    uint32_t GetSignature() const override { return MakeSignature(ModelClass::CircleGauge); }
    ECircleGauge* CopyTo(ECircleGauge* target, bool daughters) const { return AssignTo(target, daughters); }

    void SetCircle(const ECircle& circle) override;

    /// Before the filtering passes, samples that lie farther than this inside the first fit are removed. FLT_MAX, the
    /// default, switches it off. A NaN threshold throws EError_Parameter1OutOfRange.
    float GetInnerFilteringThreshold() const { return m_innerFilteringThreshold; }
    void SetInnerFilteringThreshold(float threshold);

    int GetNumEdgeSamples(int) const override { return CountPositions(m_geometry.GetArcLength()); }

    /// Throws EError_Parameter1OutOfRange.
    void MeasureSample(const EROIBW8* roi, int index) override;

    /// True for a valid sample, and only then sets the point. Throws EError_Parameter2OutOfRange.
    bool GetSample(EPoint& point, int index) const { return ReadSample(index, point, EError_Parameter2OutOfRange); }

    /// The nominal circle if there is no measurement.
    ECircle GetMeasuredCircle() const { return GetResult(); }

    void Serialize(ESerializer& serializer, int version, bool daughters = true) override;

protected:
    std::unique_ptr<EShape> Duplicate() const override;
    void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) override;

    /// A drag leaves no tolerance above the radius, so that no search crosses the centre.
    void MoveHandle(EDragHandle handle, const EPoint& position) override;

    void PlaceSearchSegment(SamplePlace place, ELine& segment) const override;
    bool Fit() override;
    std::vector<ToleranceHandle> GetToleranceHandles() const override;

private:
    /// The point that lies a distance outside the middle handle.
    EPoint GetPointBeyondMiddle(float distance) const;
    void DrawSearchRing(EDrawAdapter& adapter) const;
};

} // namespace Veltrane::Ambrix

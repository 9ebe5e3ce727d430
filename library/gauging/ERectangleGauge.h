#pragma once

#include "gauging/FittingGaugeOf.h"
#include "shapes/ERectangleShape.h"

namespace Veltrane::Ambrix
{

/// Measures a rectangle: one angle from all its active sides, then the centre and the sizes from their centroids.
///
/// The searches run inwards. Where a side is inactive, the size across it stays the nominal one.
class ERectangleGauge : public FittingGaugeOf<ERectangleShape, ERectangle>
{
public:
    /// The edges, in the order of their samples. Each is searched a quarter turn further than the one before.
    enum Side : int
    {
        Side_x,
        Side_y,
        Side_X,
        Side_Y
    };

    ERectangleGauge();

    EShapeType GetType() const override { return EShapeType_RectangleGauge; }
    uint32_t GetSignature() const override { return MakeSignature(ModelClass::RectangleGauge); }
    ERectangleGauge* CopyTo(ERectangleGauge* target, bool daughters) const { return AssignTo(target, daughters); }

    /// A mask of the EDragHandle_Edge bits. An inactive side has no samples, and keeps its settings.
    uint32_t GetActiveEdges() const { return m_activeEdges; }
    void SetActiveEdges(uint32_t mask) { m_activeEdges = mask; }

    /// The fit keeps the nominal angle. Model files do not hold this setting.
    bool GetKnownAngle() const { return m_knownAngle; }
    void SetKnownAngle(bool known) { m_knownAngle = known; }

    /// Unlike in the other gauges, it keeps the measurement. The next two drop it.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call): the gauge layers between would drop the measurement
    void SetActive(bool on, bool daughters = false) override { ERectangleShape::SetActive(on, daughters); }
    void SetActiveAlone(bool on) override { ActivateGauge(on, false); }
    void ActivateGauge(bool on, bool daughters) { FittingGaugeOf::SetActive(on, daughters); }

    /// Selects the first sample unless another is selected.
    void Measure(const EROIBW8* roi) override;

    /// The nominal rectangle if there is no measurement.
    ERectangle GetMeasuredRectangle() const { return GetResult(); }

    /// These two count over all sides, and return whether the sample is valid. Only a valid one gives its point.
    /// They throw EError_Parameter1OutOfRange.
    bool GetSample(int index, EPoint& point) const { return ReadSample(index, point, EError_Parameter1OutOfRange); }
    bool GetSamplePeak(int index, EPeak& peak) const { return ReadSamplePeak(index, peak); }

    /// @name The samples of one side
    /// @{
    int GetNumEdgeSamples(int side) const override;

    /// As GetNumEdgeSamples, GetEdgeSample and GetEdgeSamplePeak for one side, and throw as they do.
    int GetNumSamples_x() const { return GetNumEdgeSamples(Side_x); }
    int GetNumSamples_y() const { return GetNumEdgeSamples(Side_y); }
    int GetNumSamples_X() const { return GetNumEdgeSamples(Side_X); }
    int GetNumSamples_Y() const { return GetNumEdgeSamples(Side_Y); }

    bool GetSample_x(EPoint& point, int index) const { return GetEdgeSample(Side_x, point, index); }
    bool GetSample_y(EPoint& point, int index) const { return GetEdgeSample(Side_y, point, index); }
    bool GetSample_X(EPoint& point, int index) const { return GetEdgeSample(Side_X, point, index); }
    bool GetSample_Y(EPoint& point, int index) const { return GetEdgeSample(Side_Y, point, index); }

    bool GetSamplePeak_x(EPeak& peak, int index) const { return GetEdgeSamplePeak(Side_x, peak, index); }
    bool GetSamplePeak_y(EPeak& peak, int index) const { return GetEdgeSamplePeak(Side_y, peak, index); }
    bool GetSamplePeak_X(EPeak& peak, int index) const { return GetEdgeSamplePeak(Side_X, peak, index); }
    bool GetSamplePeak_Y(EPeak& peak, int index) const { return GetEdgeSamplePeak(Side_Y, peak, index); }
    /// @}

    void Serialize(ESerializer& serializer, int version, bool daughters = true) override;

protected:
    std::unique_ptr<EShape> Duplicate() const override;
    void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) override;

    /// A tolerance handle sets the tolerance of every active side, up to half the size across its own.
    void MoveHandle(EDragHandle handle, const EPoint& position) override;

    void PlaceSearchSegment(SamplePlace place, ELine& segment) const override;
    bool Fit() override;
    std::vector<ToleranceHandle> GetToleranceHandles() const override;

private:
    /// From a nominal side to the inner ends of its searches.
    EPoint GetToleranceVector(int side) const;
    void DrawSearchBand(EDrawAdapter& adapter) const;
    void DrawNominal(EDrawAdapter& adapter);

    bool m_knownAngle = false;
};

} // namespace Veltrane::Ambrix

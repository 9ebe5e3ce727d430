#pragma once

#include "gauging/ETransition.h"
#include "shapes/ShapeEnums.h"

#include <array>

namespace Veltrane::Ambrix
{

/// The transitions of a gauge, one for each of its edges, and their settings, which ETransition explains.
///
/// The point, line and circle gauges have one edge, the rectangle and wedge gauges four. A setter changes the active
/// edges. A getter returns the value that they share or, if they differ or none is active, one of the kMixed values.
class TransitionGauge
{
public:
    /// What a getter returns when the active edges differ.
    static constexpr float kMixedTolerance = FLT_MAX;
    static constexpr uint32_t kMixedSetting = UINT32_MAX;
    static constexpr int kMixedFlag = -1;
    static constexpr int kMixedEnumerator = INT32_MAX;

    /// The bit of each edge in a mask of active edges.
    static constexpr std::array<EDragHandle, 4> kEdgeBits{EDragHandle_Edge_x, EDragHandle_Edge_y, EDragHandle_Edge_X,
                                                          EDragHandle_Edge_Y};

    virtual ~TransitionGauge() = default;

    /// Edges are numbered from 0. IsEdgeActive throws EError_Parameter1OutOfRange for an edge outside 0 to 3.
    int GetNumEdges() const { return static_cast<int>(m_transitions.size()); }
    bool IsEdgeActive(int edge) const;

    /// With the results of the segment that it measured last. Throws EError_Parameter1OutOfRange.
    ETransition& GetTransition(int edge = 0) { return m_transitions.At(edge); }
    const ETransition& GetTransition(int edge = 0) const { return m_transitions.At(edge); }

    /// How far the search reaches to either side, in the units of the gauge's mother. A tolerance that is negative or
    /// not finite throws EError_Parameter1OutOfRange, and an angle that is not finite EError_Parameter2OutOfRange.
    float GetTolerance() const;
    virtual void SetTolerance(float tolerance) { SetTolerances(tolerance, 0); }

    /// The angle is in the current angle unit. Only a point gauge keeps it: the others turn their segments as they
    /// measure.
    virtual void SetTolerances(float tolerance, float angle);

    /// What is looked for, and which peak is selected.
    ETransitionType GetTransitionType() const;
    void SetTransitionType(ETransitionType type);
    ETransitionChoice GetTransitionChoice() const;
    virtual void SetTransitionChoice(ETransitionChoice choice);

    /// The setters of these six return the value that they were given. The threshold and the amplitude are in grey
    /// levels, the area in grey levels times samples, the thickness in pixels and the smoothing in samples; see
    /// ETransition.
    uint32_t GetTransitionIndex() const;
    uint32_t SetTransitionIndex(uint32_t index);
    uint32_t GetThreshold() const;
    uint32_t SetThreshold(uint32_t threshold);
    uint32_t GetMinAmplitude() const;
    uint32_t SetMinAmplitude(uint32_t amplitude);
    uint32_t GetMinArea() const;
    uint32_t SetMinArea(uint32_t area);
    uint32_t GetThickness() const;
    uint32_t SetThickness(uint32_t thickness);
    uint32_t GetSmoothing() const;
    uint32_t SetSmoothing(uint32_t smoothing);

    /// 0, 1 or kMixedFlag.
    int GetHVConstraint() const;
    void SetHVConstraint(bool on);

    /// The setter changes every edge, active or not, and the getter reads the first.
    bool GetRectangularSamplingArea() const { return GetTransition().GetRectangularSamplingArea(); }
    void SetRectangularSamplingArea(bool on);

    /// Throws EError_TooManyGaugeSamples or EError_GaugeSearchTooLong if measuring the gauge as it now stands would
    /// take more work than the library's bounds allow (FittingGauge, ETransition::kMaxSearchLength), as Measure would
    /// before it starts. The setters store any value; this tells a caller whether one is usable.
    virtual void CheckWorkload() const = 0;

    /// ETransition::Plot of the only edge or, among four, of the one that holds the selected sample.
    virtual void Plot(EDrawAdapter* adapter, int items, float width, float height, float orgX = 0, float orgY = 0);

protected:
    explicit TransitionGauge(int numEdges) : m_transitions(numEdges) {}
    TransitionGauge(const TransitionGauge&) = default;
    TransitionGauge& operator=(const TransitionGauge&) = default;

    PodArray<ETransition> m_transitions;
    uint32_t m_activeEdges = EDragHandle_Edge_x | EDragHandle_Edge_y | EDragHandle_Edge_X | EDragHandle_Edge_Y;
};

} // namespace Veltrane::Ambrix

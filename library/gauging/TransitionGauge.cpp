#include "gauging/TransitionGauge.h"

#include "core/engine/Checks.h"

#include <cmath>
#include <optional>

namespace Veltrane::Ambrix
{
namespace
{

template <class Result, class Value>
Result GetCommon(const TransitionGauge& gauge, Value (ETransition::*get)() const, Result mixed)
{
    std::optional<Value> common;
    for (int edge = 0; edge < gauge.GetNumEdges(); ++edge)
    {
        if (!gauge.IsEdgeActive(edge))
            continue;
        const Value value = (gauge.GetTransition(edge).*get)();
        if (common && *common != value)
            return mixed;
        common = value;
    }
    return common ? *common : mixed;
}

template <class... Values>
void SetOnActiveEdges(TransitionGauge& gauge, void (ETransition::*set)(Values...), Values... values)
{
    for (int edge = 0; edge < gauge.GetNumEdges(); ++edge)
        if (gauge.IsEdgeActive(edge))
            (gauge.GetTransition(edge).*set)(values...);
}

} // namespace

bool TransitionGauge::IsEdgeActive(int edge) const
{
    CheckRange(edge, 0, static_cast<int>(kEdgeBits.size()) - 1, EError_Parameter1OutOfRange);
    return (m_activeEdges & kEdgeBits[edge]) != 0;
}

float TransitionGauge::GetTolerance() const
{
    return GetCommon(*this, &ETransition::GetTolerance, kMixedTolerance);
}

void TransitionGauge::SetTolerances(float tolerance, float angle)
{
    // The half length of the search segment: a negative one would measure on the segment turned over, and one without
    // an end nowhere.
    Check(tolerance >= 0 && std::isfinite(tolerance), EError_Parameter1OutOfRange);
    Check(std::isfinite(angle), EError_Parameter2OutOfRange);
    SetOnActiveEdges(*this, &ETransition::SetTolerances, tolerance, angle);
}

ETransitionType TransitionGauge::GetTransitionType() const
{
    return GetCommon(*this, &ETransition::GetTransitionType, ETransitionType{kMixedEnumerator});
}

void TransitionGauge::SetTransitionType(ETransitionType type)
{
    SetOnActiveEdges(*this, &ETransition::SetTransitionType, type);
}

ETransitionChoice TransitionGauge::GetTransitionChoice() const
{
    return GetCommon(*this, &ETransition::GetTransitionChoice, ETransitionChoice{kMixedEnumerator});
}

void TransitionGauge::SetTransitionChoice(ETransitionChoice choice)
{
    SetOnActiveEdges(*this, &ETransition::SetTransitionChoice, choice);
}

uint32_t TransitionGauge::GetTransitionIndex() const
{
    return GetCommon(*this, &ETransition::GetTransitionIndex, kMixedSetting);
}

uint32_t TransitionGauge::SetTransitionIndex(uint32_t index)
{
    SetOnActiveEdges(*this, &ETransition::SetTransitionIndex, index);
    return index;
}

uint32_t TransitionGauge::GetThreshold() const
{
    return GetCommon(*this, &ETransition::GetThreshold, kMixedSetting);
}

uint32_t TransitionGauge::SetThreshold(uint32_t threshold)
{
    SetOnActiveEdges(*this, &ETransition::SetThreshold, threshold);
    return threshold;
}

uint32_t TransitionGauge::GetMinAmplitude() const
{
    return GetCommon(*this, &ETransition::GetMinAmplitude, kMixedSetting);
}

uint32_t TransitionGauge::SetMinAmplitude(uint32_t amplitude)
{
    SetOnActiveEdges(*this, &ETransition::SetMinAmplitude, amplitude);
    return amplitude;
}

uint32_t TransitionGauge::GetMinArea() const
{
    return GetCommon(*this, &ETransition::GetMinArea, kMixedSetting);
}

uint32_t TransitionGauge::SetMinArea(uint32_t area)
{
    SetOnActiveEdges(*this, &ETransition::SetMinArea, area);
    return area;
}

uint32_t TransitionGauge::GetThickness() const
{
    return GetCommon(*this, &ETransition::GetThickness, kMixedSetting);
}

uint32_t TransitionGauge::SetThickness(uint32_t thickness)
{
    SetOnActiveEdges(*this, &ETransition::SetThickness, thickness);
    return thickness;
}

uint32_t TransitionGauge::GetSmoothing() const
{
    return GetCommon(*this, &ETransition::GetSmoothing, kMixedSetting);
}

uint32_t TransitionGauge::SetSmoothing(uint32_t smoothing)
{
    SetOnActiveEdges(*this, &ETransition::SetSmoothing, smoothing);
    return smoothing;
}

int TransitionGauge::GetHVConstraint() const
{
    return GetCommon(*this, &ETransition::GetHVConstraint, kMixedFlag);
}

void TransitionGauge::SetHVConstraint(bool on)
{
    SetOnActiveEdges(*this, &ETransition::SetHVConstraint, on);
}

void TransitionGauge::SetRectangularSamplingArea(bool on)
{
    for (ETransition& transition : m_transitions)
        transition.SetRectangularSamplingArea(on);
}

void TransitionGauge::Plot(EDrawAdapter* adapter, int items, float width, float height, float orgX, float orgY)
{
    GetTransition().Plot(adapter, items, width, height, orgX, orgY);
}

} // namespace Veltrane::Ambrix

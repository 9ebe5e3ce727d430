#include "gauging/FittingGauge.h"

#include "core/Rounding.h"
#include "core/engine/Checks.h"
#include "gauging/internal/GaugeDrawing.h"
#include "gauging/internal/GaugeRecord.h"
#include "gauging/internal/SearchSegment.h"
#include "shapes/internal/Layout.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::Ambrix
{
namespace
{

constexpr int kFirstRecordWithFitSettings = 2;

} // namespace

float FittingGauge::SamplePlace::GetFraction() const
{
    return SpreadEvenly(index, count);
}

FittingGauge::FittingGauge(int numEdges, const Gauge_PImpl::MinCounts& minNumFitSamples)
    : TransitionGauge(numEdges), m_baseGauge(minNumFitSamples)
{
}

// Positions

int FittingGauge::CountPositions(float length, float step)
{
    // The counts of four edges must still add up.
    constexpr int kLimit = INT32_MAX / 4;
    const float quotient = step > 0 ? length / step : 0;
    return std::isfinite(quotient) ? std::clamp(Math::CeilToInt(quotient), 1, kLimit) : 1;
}

int FittingGauge::GetFirstSampleOf(int edge) const
{
    int number = 0;
    for (int earlier = 0; earlier < edge; ++earlier)
        number += GetNumEdgeSamples(earlier);
    return number;
}

void FittingGauge::SetFilteringThreshold(float threshold)
{
    // NaN would remove no sample while meaning nothing; a negative threshold removes every one, as some callers want.
    Check(!std::isnan(threshold), EError_Parameter1OutOfRange);
    m_baseGauge.m_f32FilteringThreshold = threshold;
}

int FittingGauge::GetNumSamples() const
{
    return GetFirstSampleOf(GetNumEdges());
}

std::optional<FittingGauge::SamplePlace> FittingGauge::Locate(int number) const
{
    for (int edge = 0; edge < GetNumEdges() && number >= 0; ++edge)
    {
        const int count = GetNumEdgeSamples(edge);
        if (number < count)
            return SamplePlace{edge, number, count};
        number -= count;
    }
    return std::nullopt;
}

// Measuring

const ETransition& FittingGauge::MeasureAt(const EShape& gauge, const EROIBW8* roi, SamplePlace place,
                                           const DeviceSegment* ends)
{
    ETransition& transition = m_transitions[place.edge];
    PlaceSearchSegment(place, transition.GetSegment());
    const auto [x0, y0, x1, y1] = ends ? *ends : RoundToPixels(gauge, transition.GetSegment());
    SearchesBackwards() ? transition.Measure(roi, x1, y1, x0, y0) : transition.Measure(roi, x0, y0, x1, y1);
    return transition;
}

void FittingGauge::Sample(const EShape& gauge, const EROIBW8* roi)
{
    m_baseGauge.m_un32NumValidSamples = 0;
    m_baseGauge.m_Samples.Empty();
    m_peaks.Empty();

    PodArray<DeviceSegment>& ends = m_searchEnds;
    CheckWork(gauge, &ends);
    const int total = GetNumSamples();
    m_baseGauge.m_Samples.SetNumElements(total);
    m_peaks.SetNumElements(total);
    const SampleMask mask(m_baseGauge.m_impl, total);

    int number = 0;
    for (int edge = 0; edge < GetNumEdges(); ++edge)
        for (int index = 0, count = GetNumEdgeSamples(edge); index < count; ++index, ++number)
        {
            const ETransition& transition = MeasureAt(gauge, roi, {edge, index, count}, &ends[number]);
            if (!transition.HasValidPoint())
                continue;

            m_peaks[number] = transition.GetMeasuredPeak();
            SampledPoint& sample = m_baseGauge.m_Samples[number];
            sample.point = gauge.GetMotherSystem().SensorToLocal(transition.GetMeasuredPoint());
            sample.area = static_cast<float>(m_peaks[number].area);
            sample.clipped = mask.Excludes(number);
            sample.valid = !sample.clipped;
            m_baseGauge.m_un32NumValidSamples += sample.valid;
        }
}

void FittingGauge::CheckWork(const EShape& gauge, PodArray<DeviceSegment>* ends) const
{
    Check(GetNumSamples() <= kMaxSamples, EError_TooManyGaugeSamples);
    if (ends)
        ends->Resize(GetNumSamples());

    // Where Measure would place each search, and so how long its profile would be.
    int64_t pixels = 0;
    for (int edge = 0, number = 0; edge < GetNumEdges(); ++edge)
    {
        const ETransition& transition = m_transitions[edge];
        ELine segment = transition.GetSegment();
        for (int index = 0, count = GetNumEdgeSamples(edge); index < count; ++index, ++number)
        {
            PlaceSearchSegment({edge, index, count}, segment);
            const DeviceSegment rounded = RoundToPixels(gauge, segment);
            if (ends)
                (*ends)[number] = rounded;
            const int64_t length = transition.CountSearchSamples(rounded);
            Check(length <= ETransition::kMaxSearchLength, EError_GaugeSearchTooLong);
            pixels += length * std::max(transition.GetThickness(), 1u);
            Check(pixels <= kMaxSearchedPixels, EError_GaugeSearchTooLong);
        }
    }
}

std::span<SampledPoint> FittingGauge::GetSamplesOfEdge(int edge)
{
    return std::span(m_baseGauge.m_Samples).subspan(GetFirstSampleOf(edge), GetNumEdgeSamples(edge));
}

bool FittingGauge::FitValidSamples()
{
    if (GetNumValidSamples() == 0 || !Fit())
        return false;

    double sum = 0;
    for (const SampledPoint& sample : GetSamples())
        if (sample.valid)
            sum += sample.distance;
    m_baseGauge.m_f32AverageDistance = static_cast<float>(sum / GetNumValidSamples());
    return true;
}

bool FittingGauge::FilterBeyond(float limit, bool insideOnly)
{
    const int numBefore = GetNumValidSamples();
    for (SampledPoint& sample : m_baseGauge.m_Samples)
        if (sample.valid && sample.distance > limit && (!insideOnly || sample.side < 0))
        {
            sample.valid = false;
            sample.filtered = true;
            --m_baseGauge.m_un32NumValidSamples;
        }
    if (GetNumValidSamples() == numBefore)
        return false;

    // If too few samples are left, the earlier fit stands.
    FitValidSamples();
    return true;
}

bool FittingGauge::SampleAndFit(const EShape& gauge, const EROIBW8* roi)
{
    Sample(gauge, roi);
    if (!FitValidSamples())
        return false;

    if (m_innerFilteringThreshold != kNoInnerFiltering)
        FilterBeyond(m_innerFilteringThreshold, true);
    for (uint32_t pass = 0; pass < GetNumFilteringPasses(); ++pass)
        if (!FilterBeyond(GetFilteringThreshold() * GetAverageDistance(), false))
            break;
    return true;
}

// Results

bool FittingGauge::ReadSample(int number, EPoint& point, EError outOfRange) const
{
    CheckRange(number, 0, GetSamples().GetNumElements() - 1, outOfRange);
    const SampledPoint& sample = GetSamples()[number];
    if (sample.valid)
        point.SetCenter(sample.point);
    return sample.valid;
}

bool FittingGauge::ReadSamplePeak(int number, EPeak& peak) const
{
    peak = m_peaks.At(number);
    return GetSamples().At(number).valid;
}

int FittingGauge::GetCheckedNumber(int edge, int index) const
{
    CheckRange(edge, 0, GetNumEdges() - 1, EError_Parameter1OutOfRange);
    CheckRange(index, 0, GetNumEdgeSamples(edge) - 1, EError_Parameter2OutOfRange);
    const int number = GetFirstSampleOf(edge) + index;
    Check(number < GetSamples().GetNumElements(), EError_Parameter2OutOfRange);
    return number;
}

bool FittingGauge::GetEdgeSample(int edge, EPoint& point, int index) const
{
    return ReadSample(GetCheckedNumber(edge, index), point, EError_Parameter2OutOfRange);
}

bool FittingGauge::GetEdgeSamplePeak(int edge, EPeak& peak, int index) const
{
    return ReadSamplePeak(GetCheckedNumber(edge, index), peak);
}

// Drawing

void FittingGauge::Plot(EDrawAdapter* adapter, int items, float width, float height, float orgX, float orgY)
{
    const std::optional<SamplePlace> place = Locate(m_selectedSample);
    if (place || GetNumEdges() == 1)
        GetTransition(place ? place->edge : 0).Plot(adapter, items, width, height, orgX, orgY);
}

void FittingGauge::DrawPath(EDrawAdapter& adapter, const EShape& gauge, SamplePlace place) const
{
    const ETransition& transition = GetTransition(place.edge);
    ELine segment = transition.GetSegment();
    PlaceSearchSegment(place, segment);
    DrawSearch(adapter, gauge, transition, segment);
}

void FittingGauge::DrawSearch(EDrawAdapter& adapter, const EShape& gauge, const ETransition& transition,
                              const ELine& segment) const
{
    DrawSearchPath(adapter, gauge, transition, segment);
}

void FittingGauge::DrawSampling(EDrawAdapter& adapter, const EShape& gauge, EDrawingMode mode,
                                Cross filteredCross) const
{
    const auto drawCrosses = [&](std::span<const SampledPoint> samples, bool SampledPoint::*flag, Cross cross) {
        const auto draw = cross == Cross::Upright ? DrawUprightCross : DrawDiagonalCross;
        for (const SampledPoint& sample : samples)
            if (sample.*flag)
                draw(adapter, gauge.GetMotherSystem().LocalToDisplay(sample.point));
    };

    switch (mode)
    {
    case EDrawingMode_Paths: {
        const int total = GetNumSamples();
        Check(total <= kMaxDrawnPaths, EError_TooManyGaugeSamples);
        for (int number = 0; number < total; ++number)
            DrawPath(adapter, gauge, *Locate(number));
        break;
    }
    case EDrawingMode_Path:
        if (const std::optional<SamplePlace> place = Locate(m_selectedSample))
            DrawPath(adapter, gauge, *place);
        break;
    case EDrawingMode_Point:
        if (m_selectedSample >= 0 && m_selectedSample < GetSamples().GetNumElements())
            drawCrosses({&GetSamples()[m_selectedSample], 1}, &SampledPoint::valid, Cross::Diagonal);
        break;
    case EDrawingMode_ClippedPoints: return drawCrosses(GetSamples(), &SampledPoint::clipped, Cross::Diagonal);
    case EDrawingMode_Points: return drawCrosses(GetSamples(), &SampledPoint::valid, Cross::Diagonal);
    case EDrawingMode_FilteredPoints: return drawCrosses(GetSamples(), &SampledPoint::filtered, filteredCross);
    default: break;
    }
}

void FittingGauge::DrawToleranceMarks(EDrawAdapter& adapter, const EShape& gauge, int edge, const EPoint& start,
                                      const EPoint& end) const
{
    const DevicePoint from = gauge.GetMotherSystem().LocalToDisplay(start);
    const DevicePoint to = gauge.GetMotherSystem().LocalToDisplay(end);
    if (gauge.HasBehavior(EShapeBehavior_OptionalDraw))
        GetTransition(edge).DrawTypeIcon(&adapter, from.x, from.y, to.x, to.y);
    if (gauge.IsDragable())
    {
        DrawToleranceHandle(adapter, from);
        DrawToleranceHandle(adapter, to);
    }
}

// Settings

void FittingGauge::ScaleSampling(float factor)
{
    for (ETransition& transition : m_transitions)
        transition.Scale(factor);
    m_samplingStep *= factor;
}

int FittingGauge::SerializeAround(ESerializer& serializer, int version, const std::function<void()>& serializeShape)
{
    const int recordVersion = SerializeGaugeVersion(serializer, version);
    m_baseGauge.m_impl.Serialize(serializer, recordVersion >= kFirstRecordWithFitSettings);
    serializeShape();
    for (ETransition& transition : m_transitions)
        transition.Serialize(serializer, version);
    serializer.Serialize(m_baseGauge.m_f32FilteringThreshold, "baseGauge_.m_f32FilteringThreshold");
    serializer.Serialize(m_samplingStep, "m_f32SamplingStep");
    serializer.Serialize(m_baseGauge.m_un32NumFilteringPasses, "baseGauge_.m_un32NumFilteringPasses");
    if (serializer.IsReading() && std::isnan(m_baseGauge.m_f32FilteringThreshold))
        throw EException(EError_BadFileFormat,
                         "The gauge's filtering threshold in the file is not a number - Check file source");
    return recordVersion;
}

} // namespace Veltrane::Ambrix

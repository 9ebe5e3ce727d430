#include "gauging/ECircleGauge.h"

#include "core/engine/Checks.h"
#include "gauging/internal/SampleMoments.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::Ambrix
{
namespace
{

constexpr Gauge_PImpl::MinCounts kMinNumFitSamples{3, Gauge_PImpl::kUnused, Gauge_PImpl::kUnused, Gauge_PImpl::kUnused};
constexpr int kFirstRecordWithInnerFiltering = 3;

/// Below this determinant of their covariances, points lie in a line.
constexpr double kMinDeterminant = 1e-12;

} // namespace

ECircleGauge::ECircleGauge() : FittingGaugeOf(1, kMinNumFitSamples) {}

std::unique_ptr<EShape> ECircleGauge::Duplicate() const
{
    return std::make_unique<ECircleGauge>(*this);
}

void ECircleGauge::SetInnerFilteringThreshold(float threshold)
{
    Check(!std::isnan(threshold), EError_Parameter1OutOfRange);
    m_innerFilteringThreshold = threshold;
}

void ECircleGauge::SetCircle(const ECircle& circle)
{
    ECircleShape::SetCircle(circle);
    GetTransition().GetSegment().SetCenter(circle);
}

void ECircleGauge::MeasureSample(const EROIBW8* roi, int index)
{
    CheckRange(index, 0, GetNumSamples() - 1, EError_Parameter1OutOfRange);
    FittingGaugeOf::MeasureSample(roi, index);
}

void ECircleGauge::PlaceSearchSegment(SamplePlace place, ELine& segment) const
{
    // A full circle does not repeat its first position at its end.
    const int gaps = m_geometry.IsFullCircle() ? place.count : place.count - 1;
    const float share = gaps > 0 ? static_cast<float>(place.index) / static_cast<float>(gaps) : 0.5f;
    segment.SetCenter(m_geometry.GetPoint(2 * share - 1));
    segment.SetAngleRadians(m_geometry.GetAngleRadians() + m_geometry.GetAmplitudeRadians() * share);
}

bool ECircleGauge::Fit()
{
    const SampleMoments moments(GetSamples());
    if (moments.count < m_baseGauge.m_impl.GetMinNumFitSamples(0))
        return false;

    // Seen from the centroid, the centre solves (uu uv; uv vv) x centre = skew / 2, all as means.
    const double uu = moments.uu / moments.count, uv = moments.uv / moments.count, vv = moments.vv / moments.count;
    const Point2 skew = moments.skew * (0.5 / moments.count);
    const Point2 numerator(vv * skew.x - uv * skew.y, uu * skew.y - uv * skew.x);
    const double determinant = uu * vv - uv * uv;
    const bool isStraight = std::abs(determinant) < kMinDeterminant;

    Point2 center(numerator.x < 0 ? -kFarRadius : kFarRadius, numerator.y < 0 ? -kFarRadius : kFarRadius);
    double radius = kFarRadius;
    if (!isStraight)
    {
        const Point2 offset = numerator * (1 / determinant);
        center = moments.centroid + offset;
        radius = std::sqrt(offset.Dot(offset) + uu + vv);
    }

    m_measured.SetCenter(center.ToPoint());
    m_measured.SetRadius(static_cast<float>(radius));
    for (SampledPoint& sample : m_baseGauge.m_Samples)
        if (sample.valid)
            sample.SetSignedDistance(isStraight ? kFarRadius : (center - sample.point).Norm() - radius);
    return true;
}

void ECircleGauge::Serialize(ESerializer& serializer, int version, bool daughters)
{
    if (SerializeGauge(serializer, version, daughters) >= kFirstRecordWithInnerFiltering)
    {
        int32_t unused = 0;
        serializer.Serialize(m_innerFilteringThreshold, "m_f32InnerFilteringThreshold");
        serializer.Serialize(unused, "dummy");
    }
    else if (serializer.IsReading())
    {
        m_innerFilteringThreshold = kNoInnerFiltering;
    }
}

EPoint ECircleGauge::GetPointBeyondMiddle(float distance) const
{
    return GetPointAt(GetMiddleHandleAngle(), GetRadius() + distance);
}

std::vector<FittingGauge::ToleranceHandle> ECircleGauge::GetToleranceHandles() const
{
    return {{EDragHandle_ToleranceEnd, GetPointBeyondMiddle(GetTolerance())},
            {EDragHandle_ToleranceOrg, GetPointBeyondMiddle(-GetTolerance())}};
}

void ECircleGauge::MoveHandle(EDragHandle handle, const EPoint& position)
{
    float tolerance = GetTolerance();
    if (handle == EDragHandle_ToleranceEnd || handle == EDragHandle_ToleranceOrg)
        tolerance = position.Distance(m_geometry);
    else
        ECircleShape::MoveHandle(handle, position);
    GetTransition().GetSegment().SetHalfLength(std::min(tolerance, GetRadius()));
}

void ECircleGauge::DrawSearchRing(EDrawAdapter& adapter) const
{
    for (const float offset : {GetTolerance(), -GetTolerance()})
    {
        ECircle border = m_geometry;
        border.SetRadius(GetRadius() + offset);
        DrawOutline(adapter, border);
    }
}

void ECircleGauge::DrawShape(EDrawAdapter& adapter, EDrawingMode mode)
{
    if (mode == EDrawingMode_Nominal)
    {
        DrawSearchRing(adapter);
        DrawUnlabeledShape(adapter);
        DrawToleranceMarks(adapter, *this, 0, GetPointBeyondMiddle(-GetTolerance()),
                           GetPointBeyondMiddle(GetTolerance()));
    }
    else if (mode == EDrawingMode_Actual && IsActive())
    {
        DrawOutline(adapter, GetResult());
        if (ShowsLabel())
            DrawBoxedLabel(adapter, MakeLabel(GetLabeledGeometry()), GetLabeledGeometry());
    }
    else
    {
        DrawSampling(adapter, *this, mode, Cross::Upright);
    }
}

} // namespace Veltrane::Ambrix

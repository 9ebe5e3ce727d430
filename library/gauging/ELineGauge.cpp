#include "gauging/ELineGauge.h"

#include "core/engine/Checks.h"
#include "gauging/internal/SampleMoments.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

constexpr Gauge_PImpl::MinCounts kMinNumFitSamples{2, Gauge_PImpl::kUnused, Gauge_PImpl::kUnused, Gauge_PImpl::kUnused};

/// A fitted line, which has no ends yet.
struct Axis
{
    Point2 centroid;
    double angle;
};

void SetEnds(ELine& line, Point2 first, Point2 second)
{
    line.SetCenter(((first + second) * 0.5).ToPoint());
    line.SetLength(static_cast<float>((second - first).Norm()));
}

void ClipToSamples(ELine& line, const Axis& axis, std::span<const SampledPoint> samples)
{
    const Point2 direction = Point2::Direction(axis.angle);
    const auto project = [&](const SampledPoint& sample) {
        return axis.centroid + direction * direction.Dot(Point2(sample.point) - axis.centroid);
    };
    const auto isValid = [](const SampledPoint& sample) { return sample.valid; };
    SetEnds(line, project(*std::find_if(samples.begin(), samples.end(), isValid)),
            project(*std::find_if(samples.rbegin(), samples.rend(), isValid)));
}

/// Leaves the line as it is if it misses the band.
void ClipToBand(ELine& line, const Axis& axis, const ELine& nominal, double tolerance)
{
    // In the band's own coordinates: x along the nominal line, y across it.
    const Point2 along = Point2::Direction(nominal.GetAngleRadians()), offset = axis.centroid - nominal;
    const Point2 centroid(offset.Dot(along), offset.Dot(along.Normal()));
    const double slope = std::tan(axis.angle - nominal.GetAngleRadians()), reach = nominal.GetHalfLength();

    std::array<Point2, 4> crossings;
    size_t count = 0;
    for (const double x : {-reach, reach})
        if (const double y = centroid.y + (x - centroid.x) * slope; std::abs(y) <= tolerance)
            crossings[count++] = {x, y};
    if (count < 2 && slope != 0)
        for (const double y : {-tolerance, tolerance})
            if (const double x = centroid.x + (y - centroid.y) / slope; std::abs(x) <= reach)
                crossings[count++] = {x, y};

    const auto toMother = [&](Point2 point) { return along * point.x + along.Normal() * point.y + nominal; };
    if (count > 0)
        SetEnds(line, toMother(crossings[0]), toMother(crossings[count - 1]));
}

} // namespace

ELineGauge::ELineGauge() : FittingGaugeOf(1, kMinNumFitSamples) {}

std::unique_ptr<EShape> ELineGauge::Duplicate() const
{
    return std::make_unique<ELineGauge>(*this);
}

void ELineGauge::SetLine(const ELine& line)
{
    ELineShape::SetLine(line);
    GetTransition().GetSegment().SetCenter(line);
}

void ELineGauge::MeasureSample(const EROIBW8* roi, int index)
{
    CheckRange(index, 0, GetNumSamples() - 1, EError_Parameter2OutOfRange);
    FittingGaugeOf::MeasureSample(roi, index);
}

void ELineGauge::PlaceSearchSegment(SamplePlace place, ELine& segment) const
{
    segment.SetCenter(m_geometry.GetPoint(place.GetFraction()));
    segment.SetAngleRadians(m_geometry.GetAngleRadians() + kQuarterTurn);
}

bool ELineGauge::Fit()
{
    const SampleMoments moments(GetSamples());
    if (moments.count < m_baseGauge.m_impl.GetMinNumFitSamples(0))
        return false;

    const float nominalAngle = EFrame::FoldAngle(m_geometry.GetAngleRadians());
    const Axis axis{moments.centroid,
                    m_knownAngle ? nominalAngle : FitDirection(moments.uu, moments.uv, moments.vv, nominalAngle)};

    ELine line = m_geometry;
    line.SetCenter(axis.centroid.ToPoint());
    line.SetAngleRadians(static_cast<float>(axis.angle));
    switch (m_baseGauge.m_impl.GetClippingMode())
    {
    case ClippingMode::NominalLength: break;
    case ClippingMode::ValidSamples: ClipToSamples(line, axis, GetSamples()); break;
    case ClippingMode::SearchBand: ClipToBand(line, axis, m_geometry, GetTolerance()); break;
    default: Throw(EError_InvalidClippingMode);
    }
    m_measured = line;

    const Point2 normal = Point2::Direction(axis.angle).Normal();
    for (SampledPoint& sample : m_baseGauge.m_Samples)
        if (sample.valid)
            sample.distance = static_cast<float>(std::abs(normal.Dot(Point2(sample.point) - axis.centroid)));
    return true;
}

void ELineGauge::Serialize(ESerializer& serializer, int version, bool daughters)
{
    SerializeGauge(serializer, version, daughters);
}

EPoint ELineGauge::GetToleranceVector() const
{
    return (Point2::Direction(m_geometry.GetAngleRadians()).Normal() * GetTolerance()).ToPoint();
}

std::vector<FittingGauge::ToleranceHandle> ELineGauge::GetToleranceHandles() const
{
    const EPoint reach = GetToleranceVector();
    return {{EDragHandle_ToleranceEnd, m_geometry + reach}, {EDragHandle_ToleranceOrg, m_geometry - reach}};
}

void ELineGauge::MoveHandle(EDragHandle handle, const EPoint& position)
{
    if (handle == EDragHandle_ToleranceEnd || handle == EDragHandle_ToleranceOrg)
        GetTransition().GetSegment().SetHalfLength(position.Distance(m_geometry));
    else
        ELineShape::MoveHandle(handle, position);
}

void ELineGauge::DrawSearchBand(EDrawAdapter& adapter) const
{
    const EPoint reach = GetToleranceVector();
    DrawQuadrilateral(adapter, {GetOrg() - reach, GetEnd() - reach, GetEnd() + reach, GetOrg() + reach});
}

void ELineGauge::DrawShape(EDrawAdapter& adapter, EDrawingMode mode)
{
    if (mode == EDrawingMode_Nominal)
    {
        DrawSearchBand(adapter);
        DrawUnlabeledShape(adapter);
        DrawToleranceMarks(adapter, *this, 0, m_geometry - GetToleranceVector(), m_geometry + GetToleranceVector());
    }
    else if (mode == EDrawingMode_Actual && IsActive())
    {
        DrawOutline(adapter, GetResult().GetOrg(), GetResult().GetEnd());
        if (ShowsLabel())
            DrawBoxedLabel(adapter, MakeLabel(GetLabeledGeometry()), GetLabeledGeometry());
    }
    else
    {
        DrawSampling(adapter, *this, mode, Cross::Upright);
    }
}

} // namespace Veltrane::Ambrix

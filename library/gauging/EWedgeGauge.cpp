// The settings of the wedge gauge, its record and its measurement.

#include "gauging/EWedgeGauge.h"

#include "core/Zarn.h"
#include "core/engine/Checks.h"
#include "gauging/internal/GaugeRecord.h"
#include "gauging/internal/SampleMoments.h"
#include "gauging/internal/WedgeZone.h"

namespace Veltrane::Ambrix
{
namespace
{

using enum EWedgeGauge::Edge;
using EdgeMoments = std::array<SampleMoments, kWedgeEdges.size()>;

/// Files hold the minimum counts in the order R, a, r, A.
constexpr Gauge_PImpl::MinCounts kMinNumFitSamples{3, 1, 3, 1};
constexpr int kMinCountOfEdge[] = {1, 2, 3, 0};
constexpr int kMinNumSamplesInAll = 3;

/// From the direction of a sampling position, as seen from the centre, to that of its search segment.
constexpr float kSegmentTurnOfEdge[] = {kQuarterTurn, kHalfTurn, 3 * kQuarterTurn, 0};

/// The centre that suits both arcs best, by algebraic least squares. Each arc weighs the same, however many samples it
/// has. None if the samples lie in a line.
std::optional<Point2> FitCenter(const EdgeMoments& edges)
{
    // Each arc asks that (uu uv; uv vv) x (centre - centroid) = skew / 2, all as means. The two sets of equations are
    // added, as seen from a point nearby.
    const Point2 origin = edges[edges[Edge_r].count > 0 ? Edge_r : Edge_R].centroid;
    double uu = 0, uv = 0, vv = 0;
    Point2 sum;
    for (const SampleMoments& arc : {edges[Edge_r], edges[Edge_R]})
    {
        if (arc.count == 0)
            continue;
        const double weight = 1.0 / arc.count;
        const Point2 shift = arc.centroid - origin;
        uu += arc.uu * weight;
        uv += arc.uv * weight;
        vv += arc.vv * weight;
        sum = sum + (arc.skew * 0.5 + Point2(shift.Dot({arc.uu, arc.uv}), shift.Dot({arc.uv, arc.vv}))) * weight;
    }

    const double determinant = uu * vv - uv * uv;
    if (determinant == 0)
        return std::nullopt;
    const Point2 center = origin + Point2(vv * sum.x - uv * sum.y, uu * sum.y - uv * sum.x) * (1 / determinant);
    return center.ToPoint().IsFinite() ? std::optional(center) : std::nullopt;
}

/// A wedge in double precision, with its angles in radians.
struct FittedWedge
{
    Point2 center;
    double radius = 0;
    double coRadius = 0;
    double angle = 0;
    double amplitude = 0;

    /// An arc without samples keeps its nominal distance from the other.
    void FitRadii(const EdgeMoments& edges, const EWedge& nominal)
    {
        const auto rootMeanSquareDistance = [this](const SampleMoments& arc) {
            const Point2 offset = center - arc.centroid;
            return std::sqrt(offset.Dot(offset) + (arc.uu + arc.vv) / arc.count);
        };
        const SampleMoments &arc = edges[Edge_r], &coArc = edges[Edge_R];
        radius = arc.count > 0 ? rootMeanSquareDistance(arc) : rootMeanSquareDistance(coArc) - nominal.GetBreadth();
        coRadius = coArc.count > 0 ? rootMeanSquareDistance(coArc) : radius + nominal.GetBreadth();
    }

    /// A side runs through the centroid of its samples. Without any it keeps the nominal amplitude to the other.
    void FitAngles(const EdgeMoments& edges, const EWedge& nominal)
    {
        const auto directionOf = [&](int side) {
            const Point2 spoke = edges[side].centroid - center;
            return ArcTangent(spoke.y, spoke.x);
        };
        const bool hasOrg = edges[Edge_a].count > 0, hasEnd = edges[Edge_A].count > 0;
        const float nominalAmplitude = nominal.GetAmplitudeRadians();
        amplitude = hasOrg && hasEnd ? AlongAmplitude(directionOf(Edge_A) - directionOf(Edge_a), nominalAmplitude)
                                     : nominalAmplitude;
        angle = hasOrg ? directionOf(Edge_a) : hasEnd ? directionOf(Edge_A) - amplitude : nominal.GetAngleRadians();
    }

    void SetDistances(int edge, std::span<SampledPoint> samples) const
    {
        const Point2 normal = Point2::Direction(edge == Edge_A ? angle + amplitude : angle).Normal();
        const double arcRadius = edge == Edge_r ? radius : coRadius;
        for (SampledPoint& sample : samples)
            if (sample.valid)
            {
                const Point2 spoke = Point2(sample.point) - center;
                const double offset = IsWedgeSide(edge) ? normal.Dot(spoke) : spoke.Norm() - arcRadius;
                sample.distance = static_cast<float>(std::abs(offset));
            }
    }

    EWedge ToWedge() const
    {
        return {center.ToPoint(), static_cast<float>(2 * coRadius), static_cast<float>(radius - coRadius),
                Zarn::FromRadians(static_cast<float>(angle)), Zarn::FromRadians(static_cast<float>(amplitude))};
    }
};

} // namespace

EWedgeGauge::EWedgeGauge() : FittingGaugeOf(kWedgeEdges.size(), kMinNumFitSamples)
{
    m_selectedSample = 0;
}

std::unique_ptr<EShape> EWedgeGauge::Duplicate() const
{
    return std::make_unique<EWedgeGauge>(*this);
}

// Settings

void EWedgeGauge::SetWedge(const EWedge& wedge)
{
    EWedge ordered(wedge.GetCenter(), wedge.GetOuterDiameter(), 0, wedge.GetAngle(), wedge.GetAmplitude());
    ordered.SetCoRadius(wedge.GetInnerRadius());
    EWedgeShape::SetWedge(ordered);
}

void EWedgeGauge::SetRadius(float radius, float breadth)
{
    Check(radius >= 0, EError_Parameter1OutOfRange);
    Check(breadth >= -radius, EError_Parameter2OutOfRange);

    WedgeZone zone(*this);
    zone.wedge.SetRadiusAndBreadth(radius, breadth == 0 ? -radius : breadth);
    Check(zone.MeetsConstraints(), EError_BrokenWedgeConstraints);
    Edit() = zone.wedge;
}

void EWedgeGauge::SetFromTwoPoints(const EPoint& center, const EPoint& point, float breadth, bool direct)
{
    const EWedge previous = m_geometry;
    EWedgeShape::SetFromTwoPoints(center, point, breadth, direct);
    UndoIfTooSmall(previous);
}

void EWedgeGauge::SetFromThreePoints(const EPoint& p1, const EPoint& p2, const EPoint& p3, float breadth, bool full)
{
    // No circle runs through points in a line: its centre and radius would be infinite, or not numbers at all.
    EWedge trial = m_geometry;
    trial.SetFromThreePoints(p1, p2, p3, breadth, full);
    Check(trial.GetCenter().IsFinite() && std::isfinite(trial.GetRadius()) && std::isfinite(trial.GetCoRadius()),
          EError_SingularSystem);

    const EWedge previous = m_geometry;
    EWedgeShape::SetFromThreePoints(p1, p2, p3, breadth, full);
    UndoIfTooSmall(previous);
}

void EWedgeGauge::UndoIfTooSmall(const EWedge& previous)
{
    if (!WedgeZone(*this).MeetsConstraints())
        SetWedge(previous);
}

void EWedgeGauge::SetActiveEdges(uint32_t mask)
{
    Check((mask & (EDragHandle_Edge_r | EDragHandle_Edge_R)) != 0, EError_NoActiveCurvedEdge);
    m_activeEdges = mask;
}

void EWedgeGauge::SetTolerances(float tolerance, float angle)
{
    Check(tolerance >= 0 && std::isfinite(tolerance), EError_Parameter1OutOfRange);
    Check(std::isfinite(angle), EError_Parameter2OutOfRange);

    WedgeZone zone(*this);
    for (const Edge edge : kWedgeEdges)
        if (IsEdgeActive(edge))
            zone.tolerances[edge] = tolerance;
    Check(zone.MeetsConstraints(), EError_BrokenWedgeConstraints);
    TransitionGauge::SetTolerances(tolerance, angle);
}

void EWedgeGauge::CheckToleranceConstraints() const
{
    Check(WedgeZone(*this).MeetsConstraints(), EError_BrokenWedgeConstraints);
}

void EWedgeGauge::Serialize(ESerializer& serializer, int version, bool daughters)
{
    SerializeGauge(serializer, version, daughters);
    if (version >= kFirstModelWithGaugeVersions)
        serializer.Serialize(m_activeEdges, "m_un32ActiveEdges");
}

// Measuring

bool EWedgeGauge::IsSampled(int edge) const
{
    return IsEdgeActive(edge) && HasEdge(m_geometry, edge);
}

int EWedgeGauge::GetNumEdgeSamples(int edge) const
{
    if (!IsSampled(edge))
        return 0;
    if (IsWedgeSide(edge))
        return CountPositions(std::abs(GetBreadth()) / 2);
    return CountPositions(GetArcOf(m_geometry, edge).GetArcLength(), std::abs(GetSamplingStep()));
}

void EWedgeGauge::PlaceSearchSegment(SamplePlace place, ELine& segment) const
{
    const float fraction = place.GetFraction();
    double shareOfAmplitude = place.edge == Edge_a ? 0 : 1;
    if (IsWedgeSide(place.edge))
    {
        segment.SetCenter(GetSide(m_geometry, place.edge).GetPoint(fraction));
    }
    else
    {
        segment.SetCenter(GetArcOf(m_geometry, place.edge).GetPoint(fraction));
        shareOfAmplitude = (fraction + 1.0) / 2;
    }
    const double direction = m_geometry.GetAngleRadians() + m_geometry.GetAmplitudeRadians() * shareOfAmplitude;
    segment.SetAngleRadians(static_cast<float>(direction + kSegmentTurnOfEdge[place.edge]));
}

bool EWedgeGauge::Fit()
{
    const auto momentsOf = [this](Edge edge) { return SampleMoments(GetSamplesOfEdge(edge)); };
    const EdgeMoments edges{momentsOf(Edge_a), momentsOf(Edge_r), momentsOf(Edge_A), momentsOf(Edge_R)};

    // An active arc needs its samples even if it has no positions, so a pie slice is not measured.
    const auto lacksSamples = [&](Edge edge) {
        const bool isNeeded = IsWedgeSide(edge) ? IsSampled(edge) : IsEdgeActive(edge);
        return isNeeded && edges[edge].count < m_baseGauge.m_impl.GetMinNumFitSamples(kMinCountOfEdge[edge]);
    };
    if (GetNumValidSamples() < kMinNumSamplesInAll || std::any_of(kWedgeEdges.begin(), kWedgeEdges.end(), lacksSamples))
        return false;

    const std::optional<Point2> center = FitCenter(edges);
    if (!center)
        return false;

    FittedWedge fitted{*center};
    fitted.FitRadii(edges, m_geometry);
    fitted.FitAngles(edges, m_geometry);
    m_measured = fitted.ToWedge();
    for (const Edge edge : kWedgeEdges)
        fitted.SetDistances(edge, GetSamplesOfEdge(edge));
    return true;
}

bool EWedgeGauge::GetSamplePoint(EPoint& point, int index) const
{
    return ReadSample(index, point, EError_Parameter1OutOfRange);
}

} // namespace Veltrane::Ambrix

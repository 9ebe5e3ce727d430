#include "gauging/internal/WedgeZone.h"

namespace Veltrane::Ambrix
{
namespace
{

using enum EWedgeGauge::Edge;

EPoint GetEndAt(const ECircle& arc, int side)
{
    return side == Edge_a ? arc.GetOrg() : arc.GetEnd();
}

/// The angle from a ray to where a parallel at a distance meets a circle; 0 if it misses the circle.
float GetMeetingAngle(float distance, float radius)
{
    const float sine = distance / radius;
    return std::abs(sine) <= 1 ? std::asin(sine) : 0;
}

} // namespace

bool HasEdge(const EWedge& wedge, int edge)
{
    return IsWedgeSide(edge) ? !wedge.IsFullTurn() : edge == Edge_R || !wedge.HasNullInnerRadius();
}

ELine GetSide(const EWedge& wedge, int edge)
{
    return edge == Edge_a ? ELine(wedge.GetInnerOrg(), wedge.GetOuterOrg())
                          : ELine(wedge.GetInnerEnd(), wedge.GetOuterEnd());
}

ECircle GetArcOf(const EWedge& wedge, int edge)
{
    return wedge.GetArc(edge == Edge_r ? wedge.GetRadius() : wedge.GetCoRadius());
}

WedgeZone::WedgeZone(const EWedgeGauge& gauge) : wedge(gauge.GetWedge()), handleAngle(gauge.GetMiddleHandleAngle())
{
    for (const int edge : kWedgeEdges)
        tolerances[edge] = gauge.GetTransition(edge).GetTolerance();
}

float WedgeZone::GetSideTolerance() const
{
    return wedge.IsFullTurn() ? 0 : std::max(tolerances[Edge_a], tolerances[Edge_A]);
}

bool WedgeZone::MeetsConstraints() const
{
    return !(GetSideTolerance() > wedge.GetInnerRadius() - tolerances[Edge_r] ||
             GetSideTolerance() > wedge.GetOuterRadius() - tolerances[Edge_R]);
}

EWedge WedgeZone::GetEnlargedWedge() const
{
    EWedge result = wedge;
    if (const float least = tolerances[Edge_r] + GetSideTolerance(); least > wedge.GetInnerRadius())
        result.GetRadius() < result.GetCoRadius() ? result.SetRadius(least) : result.SetCoRadius(least);
    if (const float least = tolerances[Edge_R] + GetSideTolerance(); least > wedge.GetOuterRadius())
        result.GetRadius() > result.GetCoRadius() ? result.SetRadius(least) : result.SetCoRadius(least);
    return result;
}

ECircle WedgeZone::GetBorder(int arc, Border border) const
{
    const float reach = static_cast<float>(border) * tolerances[arc];
    return wedge.GetArc(arc == Edge_r ? wedge.GetRadius() + reach : wedge.GetCoRadius() - reach);
}

ECircle WedgeZone::GetContour(int arc, Border border) const
{
    ECircle contour = GetBorder(arc, border);
    if (wedge.IsFullTurn())
        return contour;

    // With the radii the other way round the two borders change places, at the sides too.
    const bool isUsualSense = (wedge.GetBreadth() > 0) == (wedge.GetAmplitudeRadians() < 0);
    const auto outwards = static_cast<float>(isUsualSense ? border : -border);
    const float beforeOrg = outwards * GetMeetingAngle(tolerances[Edge_a], contour.GetRadius());
    const float afterEnd = outwards * GetMeetingAngle(tolerances[Edge_A], contour.GetRadius());
    contour.SetAngleRadians(wedge.GetAngleRadians() - beforeOrg);
    contour.SetAmplitudeRadians(wedge.GetAmplitudeRadians() + beforeOrg + afterEnd);
    return contour;
}

EPoint WedgeZone::GetHandle(int edge, Border border) const
{
    if (IsWedgeSide(edge))
        return GetEndAt(GetContour(Edge_r, border), edge).Middle(GetEndAt(GetContour(Edge_R, border), edge));
    return wedge.Towards(wedge.GetAngleRadians() + handleAngle, GetBorder(edge, border).GetRadius());
}

EPoint WedgeZone::GetOuterCorner(int arc, int side) const
{
    const double away = side == Edge_a ? double{wedge.GetAngleRadians()} - kQuarterTurn
                                       : double{wedge.GetEndAngleRadians()} + kQuarterTurn;
    return GetEndAt(GetBorder(arc, Outside), side)
        .Towards(away, wedge.HasPositiveAmplitude() ? tolerances[side] : -tolerances[side]);
}

} // namespace Veltrane::Ambrix

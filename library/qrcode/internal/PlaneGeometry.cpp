#include "qrcode/internal/PlaneGeometry.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Veltrane::Ambrix::ZarnQRCode
{

DeviceRect BoundingBox(const Corners& corners)
{
    const auto [minX, maxX] = std::minmax({corners[0].X, corners[1].X, corners[2].X, corners[3].X});
    const auto [minY, maxY] = std::minmax({corners[0].Y, corners[1].Y, corners[2].Y, corners[3].Y});
    const int left = TruncateToInt(minX), top = TruncateToInt(minY);
    return {left, top, std::max(RoundToNearest(maxX + 1), 0) - left, std::max(RoundToNearest(maxY + 1), 0) - top};
}

bool IsInsideRoi(const EPoint& point, const EBaseROI& roi)
{
    return point.X >= 0 && point.X <= static_cast<float>(roi.GetWidth()) && //
           point.Y >= 0 && point.Y <= static_cast<float>(roi.GetHeight());
}

bool IsNearRoi(const EPoint& point, const EBaseROI& roi)
{
    const auto width = static_cast<float>(roi.GetWidth()), height = static_cast<float>(roi.GetHeight());
    const float reach = std::max(width, height);
    return point.X >= -reach && point.X <= width + reach && point.Y >= -reach && point.Y <= height + reach;
}

bool IsNearRoi(const Corners& corners, const EBaseROI& roi)
{
    return std::all_of(corners.begin(), corners.end(), [&](const EPoint& corner) { return IsNearRoi(corner, roi); });
}

EPoint IntersectLines(const EPoint& p1, const EPoint& p2, const EPoint& p3, const EPoint& p4)
{
    const EPoint first = p1 - p2, second = p3 - p4;
    return (second * p1.Cross(p2) - first * p3.Cross(p4)) / first.Cross(second);
}

// ELine::GetPoint reaches a fraction of -1 or 1 times the half length in double, which is the half length exactly.
LineReach::LineReach(const ELine& line)
    : m_cosine(std::cos(double{line.GetAngleRadians()})), m_sine(std::sin(double{line.GetAngleRadians()})),
      m_halfLength(line.GetHalfLength())
{
}

LineReach::Ends LineReach::At(const EPoint& centre) const
{
    const auto towards = [&](double distance) {
        return EPoint(static_cast<float>(centre.X + distance * m_cosine),
                      static_cast<float>(centre.Y + distance * m_sine));
    };
    return {towards(-m_halfLength), towards(m_halfLength)};
}

EPoint IntersectLines(const ELine& first, const ELine& second)
{
    const LineReach::Ends one = EndsOf(first), other = EndsOf(second);
    return IntersectLines(one.org, one.end, other.org, other.end);
}

namespace
{

/// From a point to the line through org with the unit direction along.
EPoint PerpendicularAlong(const EPoint& org, const EPoint& along, const EPoint& point)
{
    const EPoint toOrg = org - point;
    return toOrg - along * toOrg.Dot(along);
}

} // namespace

EPoint PerpendicularToLine(const EPoint& org, const EPoint& end, const EPoint& point)
{
    return PerpendicularAlong(org, UnitVector(end - org), point);
}

float DistanceToLine(const EPoint& org, const EPoint& end, const EPoint& point)
{
    return PerpendicularToLine(org, end, point).Norm();
}

float SegmentAngle(const EPoint& to, const EPoint& from)
{
    if (std::min({to.X, to.Y, from.X, from.Y}) < 0)
        return 0;
    const float angle = (to - from).Angle();
    return angle < 0 ? angle + kFullTurn : angle;
}

float FoldAngleQuarter(float angle)
{
    const float excess = std::abs(angle) - kQuarterTurn / 2;
    if (excess <= 0)
        return angle;
    const auto quarterTurns = static_cast<float>(1 + std::trunc(double{excess} / kQuarterTurn));
    return angle - std::copysign(quarterTurns * kQuarterTurn, angle);
}

float MaxAbsSinCos(float angle)
{
    return std::max(std::abs(std::sin(angle)), std::abs(std::cos(angle)));
}

std::optional<float> AverageAngles(float first, float second, float tolerance)
{
    const float low = std::min(first, second), high = std::max(first, second);
    for (const float other : {high, high - kQuarterTurn})
        if (std::abs(other - low) <= tolerance)
            return FoldAngleQuarter((low + other) * 0.5f);
    return std::nullopt;
}

Corners CornersOf(const ERectangle& rectangle)
{
    Corners corners;
    rectangle.GetCorners(corners[0], corners[1], corners[2], corners[3]);
    return corners;
}

CornerVectors RectangleCornerVectors(const ERectangle& rectangle)
{
    const auto [topLeft, topRight, bottomLeft, bottomRight] = CornersOf(rectangle);
    return {topRight - topLeft, bottomLeft - topLeft, bottomRight - topLeft, bottomLeft - topRight};
}

CornerVectors UnitVectors(const CornerVectors& vectors)
{
    return {UnitVector(vectors.sideX), UnitVector(vectors.sideY), UnitVector(vectors.diagonal),
            UnitVector(vectors.antiDiagonal)};
}

// The dot product of unit vectors is CosineBetween, bit for bit.
Alignment FindFacingSide(const CornerVectors& vectors, const EPoint& unitDirection)
{
    constexpr float kMaxCosine = 0.06f;
    const auto faces = [&](const EPoint& side) { return std::abs(unitDirection.Dot(side)) < kMaxCosine; };
    if (faces(vectors.antiDiagonal) || faces(vectors.diagonal))
        return Alignment::Diagonal;
    return faces(vectors.sideY) ? Alignment::SideX : faces(vectors.sideX) ? Alignment::SideY : Alignment::None;
}

namespace
{

/// Both kinds of point, with the same arithmetic.
template <class Point>
std::optional<LineFit> FitPoints(std::span<const Point> points)
{
    if (points.size() < 2)
        return std::nullopt;
    // The first and the last coincide as EPoint's == tells them.
    const Point &first = points.front(), &last = points.back();
    if (std::abs(first.X - last.X) <= FLT_EPSILON && std::abs(first.Y - last.Y) <= FLT_EPSILON)
        return std::nullopt;

    const auto count = static_cast<float>(points.size());
    const Point centroid = std::accumulate(points.begin(), points.end(), Point()) / count;
    float xx = 0, xy = 0, yy = 0;
    for (const Point& point : points)
    {
        const Point offset = point - centroid;
        xx += offset.X * offset.X;
        xy += offset.X * offset.Y;
        yy += offset.Y * offset.Y;
    }

    LineFit fit;
    fit.line.X = centroid.X;
    fit.line.Y = centroid.Y;
    fit.line.SetAngleRadians(ArcTangent(2 * xy, xx - yy) / 2);
    fit.line.SetLength(points.back().Distance(points.front()));

    // The direction is worked out once for all points, as DistanceToLine would for each.
    const auto [org, end] = EndsOf(fit.line);
    const PlanePoint start(org), along(UnitVector(end - org));
    const float length = fit.line.GetLength();
    for (const Point& point : points)
    {
        const PlanePoint toStart(start.X - point.X, start.Y - point.Y);
        const float distance = (toStart - along * toStart.Dot(along)).Norm();
        fit.sumOfSquares += distance * distance;
        fit.meanRelativeDistance += distance / length;
    }
    fit.meanRelativeDistance /= count;
    return fit;
}

} // namespace

std::optional<LineFit> FitLine(std::span<const EPoint> points)
{
    return FitPoints(points);
}

std::optional<LineFit> FitLine(std::span<const PlanePoint> points)
{
    return FitPoints(points);
}

float RobustMean(std::span<const float> values)
{
    if (values.empty())
        return 0;

    const auto count = static_cast<float>(values.size());
    const float mean = std::accumulate(values.begin(), values.end(), 0.0f) / count;
    float sumOfSquares = 0;
    for (const float value : values)
        sumOfSquares += (value - mean) * (value - mean);
    const float deviation = std::sqrt(sumOfSquares / count);

    float sum = 0, kept = 0;
    for (const float value : values)
        if (std::abs(value - mean) <= deviation)
        {
            sum += value;
            ++kept;
        }

    // Where all values lie exactly one deviation away, rounding can exclude them all.
    return kept > 0 ? sum / kept : mean;
}

} // namespace Veltrane::Ambrix::ZarnQRCode

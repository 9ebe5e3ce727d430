#pragma once

#include "core/EBaseROI.h"
#include "core/drawing/DeviceGeometry.h"
#include "geometry/ERectangle.h"

#include <array>
#include <optional>
#include <span>

// Plane geometry and statistics for the locators. Angles are in radians. Degenerate input, such as a null vector or
// parallel lines, gives results that are not finite.

namespace Veltrane::Ambrix::ZarnQRCode
{

using Corners = std::array<EPoint, 4>;

/// A point or a vector as two plain floats, for the many that an outline keeps and passes along: an EPoint also
/// carries a table of virtual functions and a notifier that every copy and destruction must see to. Its arithmetic is
/// an EPoint's, operation for operation, so that either gives the same bits.
struct PlanePoint
{
    float X = 0;
    float Y = 0;

    PlanePoint() = default;
    constexpr PlanePoint(float x, float y) : X(x), Y(y) {}
    explicit PlanePoint(const EPoint& point) : X(point.X), Y(point.Y) {}

    EPoint ToEPoint() const { return {X, Y}; }

    PlanePoint operator+(PlanePoint other) const { return {X + other.X, Y + other.Y}; }
    PlanePoint operator-(PlanePoint other) const { return {X - other.X, Y - other.Y}; }
    PlanePoint operator*(float factor) const { return {X * factor, Y * factor}; }
    PlanePoint operator/(float divisor) const { return {X / divisor, Y / divisor}; }
    float Dot(PlanePoint other) const { return X * other.X + Y * other.Y; }
    float Norm() const { return static_cast<float>(std::sqrt(double{X} * X + double{Y} * Y)); }
    float Distance(PlanePoint point) const { return (*this - point).Norm(); }
};

inline PlanePoint MirrorPoint(PlanePoint point, PlanePoint centre)
{
    return centre - (point - centre);
}

/// From the first point at t = 0 to the second at t = 1.
inline EPoint InterpolatePoint(const EPoint& from, const EPoint& to, float t)
{
    return from + (to - from) * t;
}

inline EPoint MirrorPoint(const EPoint& point, const EPoint& centre)
{
    return centre - (point - centre);
}

inline EPoint UnitVector(const EPoint& vector)
{
    return vector / vector.Norm();
}

inline float CosineBetween(const EPoint& first, const EPoint& second)
{
    return UnitVector(first).Dot(UnitVector(second));
}

/// The smaller of two lengths over the larger.
inline float SizeRatio(float first, float second)
{
    return first < second ? first / second : second / first;
}

/// True if the points differ by no more than the tolerance's X and Y.
inline bool IsWithin(const EPoint& first, const EPoint& second, const EPoint& tolerance)
{
    return std::abs(first.X - second.X) <= tolerance.X && std::abs(first.Y - second.Y) <= tolerance.Y;
}

inline EPoint Centroid(const Corners& corners)
{
    return (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
}

/// From the integer parts of the least coordinates to the pixel nearest to the greatest. The corners must be near a
/// ROI.
DeviceRect BoundingBox(const Corners& corners);

/// The border belongs to the ROI.
bool IsInsideRoi(const EPoint& point, const EBaseROI& roi);

/// False if a corner is not finite, or lies farther from the ROI than that is long. Lines that are nearly parallel
/// meet at such corners, and nothing may be sized by them.
bool IsNearRoi(const Corners& corners, const EBaseROI& roi);
bool IsNearRoi(const EPoint& point, const EBaseROI& roi);

/// The ends of a line and of its copies moved elsewhere, bit for bit as ELine::GetOrg and GetEnd give them, with the
/// cosine and the sine of its angle worked out once for them all.
class LineReach
{
public:
    explicit LineReach(const ELine& line);

    struct Ends
    {
        EPoint org, end;
    };

    /// Of the line with its centre there.
    Ends At(const EPoint& centre) const;

private:
    double m_cosine, m_sine, m_halfLength;
};

inline LineReach::Ends EndsOf(const ELine& line)
{
    return LineReach(line).At(line);
}

/// Where the line through the first two points meets the line through the other two.
EPoint IntersectLines(const EPoint& p1, const EPoint& p2, const EPoint& p3, const EPoint& p4);
EPoint IntersectLines(const ELine& first, const ELine& second);

/// The vector from the point to its foot on the line through org and end.
EPoint PerpendicularToLine(const EPoint& org, const EPoint& end, const EPoint& point);

/// The length of that vector.
float DistanceToLine(const EPoint& org, const EPoint& end, const EPoint& point);

/// The direction from the second point to the first, from 0 to 2π. It is 0 if a coordinate is negative.
float SegmentAngle(const EPoint& to, const EPoint& from);

/// Brings an angle between -π/4 and π/4 by whole quarter turns.
float FoldAngleQuarter(float angle);

/// A square that is turned by the angle has this side for each unit of its chords along the axes.
float MaxAbsSinCos(float angle);

/// The folded mean of two folded angles, if they differ by at most the tolerance, quarter turns aside.
std::optional<float> AverageAngles(float first, float second, float tolerance);

/// At angle 0: top left, top right, bottom left, bottom right.
Corners CornersOf(const ERectangle& rectangle);

/// The sides and diagonals of a quadrilateral, as vectors.
struct CornerVectors
{
    EPoint sideX, sideY, diagonal, antiDiagonal;
};

CornerVectors RectangleCornerVectors(const ERectangle& rectangle);

/// How a direction runs through a finder pattern.
enum class Alignment
{
    None,
    SideX,
    SideY,
    Diagonal ///< Either of them.
};

/// Each vector divided by its length.
CornerVectors UnitVectors(const CornerVectors& vectors);

/// Decides by what a direction is perpendicular to, within 3.4 degrees, from the UnitVectors of a rectangle's
/// RectangleCornerVectors and the direction as a unit vector: a pattern's are worked out once for all its pairs.
Alignment FindFacingSide(const CornerVectors& unitVectors, const EPoint& unitDirection);

struct LineFit
{
    ELine line;                     ///< Around the centroid, and as long as the first point is far from the last.
    float sumOfSquares = 0;         ///< Of the points' distances from the line.
    float meanRelativeDistance = 0; ///< As a share of the line's length.
};

/// Total least squares. Nothing for fewer than two points, or if the first and the last coincide.
std::optional<LineFit> FitLine(std::span<const EPoint> points);
std::optional<LineFit> FitLine(std::span<const PlanePoint> points);

/// The mean of the values that lie within one standard deviation of the mean of all; 0 without values.
float RobustMean(std::span<const float> values);

} // namespace Veltrane::Ambrix::ZarnQRCode

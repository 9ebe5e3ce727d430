#pragma once

#include "matrixcode/internal/geometry/Quad.h"

#include <optional>
#include <vector>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// The pixels from the first up to, but not including, the end.
struct PixelBox
{
    Pixel first;
    Pixel end;

    bool Contains(Pixel pixel) const
    {
        return pixel.x >= first.x && pixel.x < end.x && pixel.y >= first.y && pixel.y < end.y;
    }
};

/// Bresenham's line, with both ends: calls visit with start plus the steps made so far. The position may be anything
/// that adds, such as an address.
template <class Position, class Step, class Visit>
void WalkLine(Position start, Pixel extent, Step right, Step down, Visit visit)
{
    const Step alongX = extent.x < 0 ? Step{} - right : right, alongY = extent.y < 0 ? Step{} - down : down;
    const bool steep = std::abs(extent.y) > std::abs(extent.x);
    const int major = std::abs(steep ? extent.y : extent.x), minor = std::abs(steep ? extent.x : extent.y);
    const Step straight = steep ? alongY : alongX, diagonal = alongX + alongY;

    visit(start);
    for (int left = major, error = 2 * minor - major; left > 0; --left)
    {
        start = start + (error < 0 ? straight : diagonal);
        error += error < 0 ? 2 * minor : 2 * (minor - major);
        visit(start);
    }
}

/// Where the lines through two segments cross. Nothing if they are parallel.
std::optional<Point> IntersectSegmentLines(const Segment& first, const Segment& second);

/// Rounds the ends, and moves one that lies beyond a border of the box to where the line crosses that border, if it
/// does so within the box.
Segment ClipLineToRectangle(const Segment& line, const PixelBox& box);

/// Rounds a half up, also one that came out a little short.
Pixel RoundedUpFromHalf(Point point);

/// Calls visit with each pixel from the rounded start to the rounded end, as RasterizeSegment lists them.
template <class Visit>
void WalkSegment(const Segment& line, Visit visit)
{
    const Pixel from = RoundedUpFromHalf(line.from);
    WalkLine(from, RoundedUpFromHalf(line.to) - from, Pixel{1, 0}, Pixel{0, 1}, visit);
}

/// The pixels from the rounded start to the rounded end.
std::vector<Pixel> RasterizeSegment(const Segment& line);

/// Those of the clipped segment, and none if it misses the box.
std::vector<Pixel> RasterizeSegment(const Segment& line, const PixelBox& box);

/// How far it is from a point, in a direction given in radians, to the rectangle from (0.5, 0.5) to the last pixel.
float DistanceToBorder(Point from, float angle, int width, int height);

/// The pixels at the two ends of each row of a shape. Entries with the same index belong together.
struct RowBounds
{
    std::vector<Pixel> left;
    std::vector<Pixel> right;
};

/// Cuts a convex quadrilateral at its corners into a triangle, a trapezoid and a triangle, and lists their rows. Those
/// of the two cuts appear twice.
RowBounds QuadrilateralRowBounds(const Quad& quad);

/// The indices by ascending value. Equal values keep their order.
std::array<int, kNumSides> SortIndicesByValue(const std::array<float, kNumSides>& values);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#include "matrixcode/internal/geometry/Segments.h"

#include <cfloat>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

/// A piece of a quadrilateral that is less high than this has no rows of its own.
constexpr float kSameRow = 0.5f;

/// Appends the last pixel of each row.
void KeepLastPerRow(const std::vector<Pixel>& pixels, std::vector<Pixel>& bounds)
{
    for (size_t i = 0; i < pixels.size(); ++i)
        if (i + 1 == pixels.size() || pixels[i + 1].y != pixels[i].y)
            bounds.push_back(pixels[i]);
}

/// From one horizontal edge to another.
void TrapezoidRowBounds(Segment first, Segment last, RowBounds& bounds)
{
    if (std::abs(last.from.y - first.from.y) < kSameRow)
        return;
    for (Segment* edge : {&first, &last})
        if (edge->to.x <= edge->from.x)
            *edge = edge->Reversed();
    KeepLastPerRow(RasterizeSegment({first.from, last.from}), bounds.left);
    KeepLastPerRow(RasterizeSegment({first.to, last.to}), bounds.right);
}

void TriangleRowBounds(const Segment& base, Point apex, RowBounds& bounds)
{
    TrapezoidRowBounds(base, {apex, apex}, bounds);
}

/// From a corner horizontally to a side.
Segment HorizontalCut(Point corner, const Segment& side)
{
    const Point crossing = IntersectSegmentLines({corner, corner + Point{1, 0}}, side).value_or(side.from);

    // Where the side is all but horizontal, rounding can put the crossing anywhere.
    const auto [left, right] = std::minmax(side.from.x, side.to.x);
    return {corner, {std::clamp(crossing.x, left, right), corner.y}};
}

} // namespace

std::optional<Point> IntersectSegmentLines(const Segment& first, const Segment& second)
{
    const Point along = first.to - first.from, other = second.to - second.from;
    const float sine = along.Cross(other);
    if (sine == 0)
        return std::nullopt;
    return first.from + along * ((second.from - first.from).Cross(other) / sine);
}

Segment ClipLineToRectangle(const Segment& line, const PixelBox& box)
{
    const Point first = ToPoint(box.first), last = ToPoint(box.end) - Point{1, 1};
    Segment clipped{ToPoint(RoundedUpFromHalf(line.from)), ToPoint(RoundedUpFromHalf(line.to))};

    const auto clip = [&](Point corner, Point alongBorder, Point outward) {
        Point& outer = clipped.from.Dot(outward) > clipped.to.Dot(outward) ? clipped.from : clipped.to;
        if ((outer - corner).Dot(outward) <= 0)
            return;
        const std::optional<Point> crossing = IntersectSegmentLines({corner, corner + alongBorder}, line);
        if (crossing && box.Contains(RoundedUpFromHalf(*crossing)))
            outer = ToPoint(RoundedUpFromHalf(*crossing));
    };
    clip(first, {0, 1}, {-1, 0});
    clip(last, {0, 1}, {1, 0});
    clip(first, {1, 0}, {0, -1});
    clip(last, {1, 0}, {0, 1});
    return clipped;
}

Pixel RoundedUpFromHalf(Point point)
{
    constexpr double kHalf = 0.50001; // A half that came out a little short still counts.
    return {TruncateToInt(point.x + kHalf), TruncateToInt(point.y + kHalf)};
}

std::vector<Pixel> RasterizeSegment(const Segment& line)
{
    const Pixel extent = RoundedUpFromHalf(line.to) - RoundedUpFromHalf(line.from);
    std::vector<Pixel> pixels;
    pixels.reserve(std::max(std::abs(extent.x), std::abs(extent.y)) + 1);
    WalkSegment(line, [&](Pixel pixel) { pixels.push_back(pixel); });
    return pixels;
}

std::vector<Pixel> RasterizeSegment(const Segment& line, const PixelBox& box)
{
    const Segment clipped = ClipLineToRectangle(line, box);
    if (!box.Contains(Rounded(clipped.from)) || !box.Contains(Rounded(clipped.to)))
        return {};
    return RasterizeSegment(clipped);
}

float DistanceToBorder(Point from, float angle, int width, int height)
{
    const auto alongAxis = [](double position, double direction, int size) {
        constexpr double kParallel = 1e-12;
        const double border = direction > 0 ? size - 1 : 0.5;
        return std::abs(direction) > kParallel ? std::abs((border - position) / direction) : FLT_MAX;
    };
    return static_cast<float>(std::min(alongAxis(from.x, std::cos(double{angle}), width),
                                       alongAxis(from.y, std::sin(double{angle}), height)));
}

RowBounds QuadrilateralRowBounds(const Quad& quad)
{
    const auto [top, upper, lower, bottom] = SortIndicesByValue({quad[0].y, quad[1].y, quad[2].y, quad[3].y});

    // Either one side runs from the top to the bottom, or the two corners between lie on different flanks.
    const bool hasLongSide = Cyclic(top + 2) != bottom;
    const Segment upperCut = HorizontalCut(quad[upper], {quad[top], quad[hasLongSide ? bottom : lower]});
    const Segment lowerCut = HorizontalCut(quad[lower], {quad[bottom], quad[hasLongSide ? top : upper]});

    RowBounds bounds;
    TriangleRowBounds(upperCut, quad[top], bounds);
    TrapezoidRowBounds(upperCut, lowerCut, bounds);
    TriangleRowBounds(lowerCut, quad[bottom], bounds);
    return bounds;
}

std::array<int, kNumSides> SortIndicesByValue(const std::array<float, kNumSides>& values)
{
    std::array<int, kNumSides> order{0, 1, 2, 3};
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return values[a] < values[b]; });
    return order;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#include "matrixcode/internal/location/BlobOutline.h"

#include "blob/classic/MinimumWidthBox.h"

#include <cfloat>
#include <numbers>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

/// A solid bar counts as upright or level up to 5 degrees.
constexpr float kTangentOfTilt = 0.08748866f;

constexpr float kSolidBand = 0.8f;
constexpr float kSparseBand = 0.4f;

/// Opposite sides count as equal if they differ by less than this share of a square that stands on its corner.
constexpr float kSideTolerance = 0.25f / std::numbers::sqrt2_v<float>;

/// Along how much of each side of its bounding box a blob comes near that side.
struct SideBands
{
    float left, top, right, bottom;

    bool IsAxisAlignedL() const
    {
        return (left > kSolidBand || right > kSolidBand) && (top > kSolidBand || bottom > kSolidBand);
    }

    int SparseCount() const
    {
        return (left <= kSparseBand) + (top <= kSparseBand) + (right <= kSparseBand) + (bottom <= kSparseBand);
    }
};

SideBands MeasureSideBands(const ECodedImageObject& blob, const BlobExtremes& box)
{
    const auto thickness = [](int length) { return std::max(1, RoundToNearest(kTangentOfTilt * float(length))); };
    const int bandWidth = thickness(box.Height()), bandHeight = thickness(box.Width());

    std::vector<uint8_t> left(box.Height()), right(box.Height()), top(box.Width()), bottom(box.Width());
    for (const ECodedImageRun& run : blob)
    {
        const int row = run.Y - box.top.y, column = run.X - box.left.x;
        left[row] |= column < bandWidth;
        right[row] |= run.LastX() > box.right.x - bandWidth;
        if (row < bandHeight)
            std::fill_n(top.begin() + column, run.Length, 1);
        if (run.Y > box.bottom.y - bandHeight)
            std::fill_n(bottom.begin() + column, run.Length, 1);
    }

    const auto share = [](const std::vector<uint8_t>& marks) {
        return static_cast<float>(std::count(marks.begin(), marks.end(), 1)) / static_cast<float>(marks.size());
    };
    return {share(left), share(top), share(right), share(bottom)};
}

Quad BoundingBox(const BlobExtremes& box)
{
    const Point first = ToPoint({box.left.x, box.top.y}), last = ToPoint({box.right.x, box.bottom.y});
    return {{first, {last.x, first.y}, last, {first.x, last.y}}};
}

enum class ExtremesShape
{
    Triangle,
    Parallelogram
};

ExtremesShape ClassifySides(const Quad& extremes, int width, int height)
{
    const float tolerance = static_cast<float>(std::min(width, height)) * kSideTolerance;
    const auto matchesOpposite = [&](int side) {
        return std::abs(extremes.SideLength(side) - extremes.SideLength(side + 2)) < tolerance;
    };
    return matchesOpposite(0) && matchesOpposite(1) ? ExtremesShape::Parallelogram : ExtremesShape::Triangle;
}

Quad RectangleCorners(Point centre, float width, float height, float angle)
{
    const Point direction{std::cos(angle), std::sin(angle)};
    const Point across = direction * (width / 2), down = Point{-direction.y, direction.x} * (height / 2);
    return {{centre + across + down, centre - across + down, centre - across - down, centre + across - down}};
}

BlobOutline EnclosingRectangle(const ECodedImage& codedImage, const ECodedImageObject& blob)
{
    EPathVector hull;
    codedImage.ObjectConvexHull(&blob, &hull);
    const EMinimumWidthBox box = MinimumWidthBox(&hull);
    return {RectangleCorners({box.centerX, box.centerY}, box.width, box.length, -box.angle), box.width, box.length};
}

/// The ends of runs that are nearest to the corners of the bounding box. The one that stays farthest from its corner
/// is no corner of the blob, and gives way to the next.
Quad BlobCornerEstimates(const ECodedImageObject& blob, const Quad& box)
{
    Quad nearest;
    std::array<float, kNumSides> squaredDistances{FLT_MAX, FLT_MAX, FLT_MAX, FLT_MAX};
    for (const ECodedImageRun& run : blob)
        for (const Point end : {ToPoint({run.X, run.Y}), ToPoint({run.LastX(), run.Y})})
            for (int k = 0; k < kNumSides; ++k)
                if (const float squared = (end - box[k]).Dot(end - box[k]); squared < squaredDistances[k])
                {
                    squaredDistances[k] = squared;
                    nearest[k] = end;
                }

    const auto farthest = std::max_element(squaredDistances.begin(), squaredDistances.end());
    const int missing = static_cast<int>(farthest - squaredDistances.begin());
    nearest[missing] = nearest[missing + 1];
    return nearest;
}

/// The two points that are farthest apart are the ends of an L. Its corner is the one of the others that sticks out
/// more.
BlobOutline ParallelogramFromThreePoints(const Quad& points)
{
    int first = 0, second = 1;
    for (int j = 0; j < kNumSides; ++j)
        for (int k = j + 1; k < kNumSides; ++k)
            if (Distance(points[j], points[k]) > Distance(points[first], points[second]))
                first = j, second = k;
    Point start = points[first], end = points[second];

    Point corner;
    float longestDetour = 0;
    for (int k = 0; k < kNumSides; ++k)
    {
        const float detour = Distance(points[k], start) + Distance(points[k], end);
        if (k != first && k != second && detour >= longestDetour)
            corner = points[k], longestDetour = detour;
    }

    if ((start - corner).Cross(end - corner) < 0)
        std::swap(start, end);
    return {{{corner, start, start + end - corner, end}}, Distance(corner, start), Distance(corner, end)};
}

} // namespace

BlobExtremes BlobExtremePoints(const ECodedImageObject& blob)
{
    const Pixel first{blob.FirstRun->X, blob.FirstRun->Y};
    BlobExtremes extremes{.left = first, .top = first, .right = first, .bottom = {blob.LastRun->X, blob.LastRun->Y}};
    for (const ECodedImageRun& run : blob)
    {
        if (run.X < extremes.left.x)
            extremes.left = {run.X, run.Y};
        if (run.LastX() >= extremes.right.x)
            extremes.right = {run.LastX(), run.Y};
        extremes.area += run.Length;
    }
    return extremes;
}

BlobOutline CandidateFromBlob(const ECodedImage& codedImage, const ECodedImageObject& blob,
                              const BlobExtremes& extremes, bool rectangleOnly)
{
    if (rectangleOnly)
        return EnclosingRectangle(codedImage, blob);

    const Quad box = BoundingBox(extremes);
    const SideBands bands = MeasureSideBands(blob, extremes);
    if (bands.IsAxisAlignedL())
        return {box, static_cast<float>(extremes.Width()), static_cast<float>(extremes.Height())};

    const Quad points{
        {ToPoint(extremes.left), ToPoint(extremes.top), ToPoint(extremes.right), ToPoint(extremes.bottom)}};
    if (ClassifySides(points, extremes.Width(), extremes.Height()) == ExtremesShape::Parallelogram)
        return EnclosingRectangle(codedImage, blob);

    // Along a side that is nearly level or upright, the extreme point can lie anywhere.
    return ParallelogramFromThreePoints(bands.SparseCount() < 3 ? BlobCornerEstimates(blob, box) : points);
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

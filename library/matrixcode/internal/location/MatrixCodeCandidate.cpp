#include "matrixcode/internal/location/MatrixCodeCandidate.h"

#include "imaging/statistics/Histogram.h"
#include "matrixcode/internal/geometry/Segments.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr float kSameCornerReach = 2;

/// The gradient across a side, with its two signs summed apart.
struct EdgeGradient
{
    float positive = 0;
    float negative = 0;
};

using SideGradients = std::array<EdgeGradient, kNumSides>;

/// Nothing for a side that reaches the outermost pixels of the image.
EdgeGradient EdgeGradientAlong(const PixelView& image, const Segment& side)
{
    const Pixel from = Rounded(side.from), to = Rounded(side.to);
    const PixelBox inner{{1, 1}, {image.width - 1, image.height - 1}};
    if (!inner.Contains(from) || !inner.Contains(to) || from == to)
        return {};

    const Pixel extent = to - from;
    const ptrdiff_t pitch = image.pitch;
    int64_t sum = 0, magnitude = 0;
    WalkLine(&image.At(from.x, from.y), extent, ptrdiff_t{1}, pitch, [&](const uint8_t* pixel) {
        const int64_t across =
            int64_t{pixel[1] - pixel[-1]} * extent.y - int64_t{pixel[pitch] - pixel[-pitch]} * extent.x;
        sum += across;
        magnitude += std::abs(across);
    });
    // Exact halves: twice the sums of the positive and of the negative terms.
    const int64_t positive = (magnitude + sum) / 2, negative = (magnitude - sum) / 2;
    const float length = ToPoint(extent).Length();
    return {static_cast<float>(positive) / length, static_cast<float>(negative) / length};
}

SideGradients GradientsAround(const PixelView& image, const Quad& corners)
{
    SideGradients sides;
    for (int side = 0; side < kNumSides; ++side)
        sides[side] = EdgeGradientAlong(image, corners.Side(side));
    return sides;
}

/// The outer edge of a symbol has one polarity all around.
float CandidateEdgeScore(const SideGradients& sides)
{
    EdgeGradient total;
    for (const EdgeGradient& side : sides)
        total = {total.positive + side.positive, total.negative + side.negative};
    return std::max(total.positive, total.negative);
}

/// The best corners so far, with their sides, of which moving one corner changes only two.
struct CornerClimb
{
    const PixelView& image;
    Quad corners;
    SideGradients sides;
    float score = 0;

    void MoveCorner(int corner, Point direction, int shift)
    {
        const Point start = corners[corner];
        const SideGradients sidesAtStart = sides;
        for (int offset = -shift; offset <= shift; ++offset)
        {
            const Point moved = start + direction * static_cast<float>(offset);
            SideGradients tried = sidesAtStart;
            if (offset != 0)
            {
                tried[Cyclic(corner - 1)] = EdgeGradientAlong(image, {corners[corner - 1], moved});
                tried[corner] = EdgeGradientAlong(image, {moved, corners[corner + 1]});
            }
            if (const float triedScore = CandidateEdgeScore(tried); triedScore > score)
            {
                score = triedScore;
                corners[corner] = moved;
                sides = tried;
            }
        }
    }
};

} // namespace

bool IsSameCandidate(const Quad& first, const Quad& second)
{
    const auto isNear = [](Point a, Point b) {
        return std::abs(a.x - b.x) <= kSameCornerReach && std::abs(a.y - b.y) <= kSameCornerReach;
    };
    for (int start = 0; start < kNumSides; ++start)
        if (isNear(first[start], second[0]) &&
            std::equal(second.corners.begin(), second.corners.end(), first.StartingAt(start).corners.begin(), isNear))
            return true;
    return false;
}

bool IsTooSkewed(const Quad& corners, float maxSkew)
{
    for (int k = 0; k < kNumSides; ++k)
    {
        const Point arriving = corners[k] - corners[k - 1], leaving = corners[k + 1] - corners[k];
        if (arriving.Cross(leaving) < arriving.Length() * leaving.Length() * maxSkew)
            return true;
    }
    return false;
}

GreySplit CandidateThreshold(const PixelView& image, const Quad& corners)
{
    const RowBounds bounds = QuadrilateralRowBounds(corners);
    EBWHistogramVector histogram;
    histogram.SetNumElements(kGreyLevels);
    for (size_t row = 0; row < std::min(bounds.left.size(), bounds.right.size()); ++row)
        CountRow(image, bounds.left[row].y, bounds.left[row].x, bounds.right[row].x, histogram);
    return SplitHistogram(histogram);
}

float Improve(const PixelView& image, Quad& corners, int shift, const ReadContext& context)
{
    CornerClimb climb{image, corners, GradientsAround(image, corners)};
    for (float before = -1; climb.score > before;)
    {
        before = climb.score;
        for (int corner = 0; corner < kNumSides; ++corner)
        {
            climb.MoveCorner(corner, {1, 0}, shift);
            context.CheckTimeOut();
            climb.MoveCorner(corner, {0, 1}, shift);
        }
    }
    corners = climb.corners;
    return climb.score;
}

void ClampCandidateCorners(Quad& corners, int width, int height)
{
    const auto clamped = [](float value, int size) {
        const int ceiling = Math::CeilToInt(value);
        return ceiling >= size ? static_cast<float>(size - 1) : ceiling < 0 ? 0 : value;
    };
    for (Point& corner : corners.corners)
        corner = {clamped(corner.x, width), clamped(corner.y, height)};
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#include "matrixcode/internal/images/ImageOperations.h"

#include "core/engine/Checks.h"
#include "imaging/statistics/AutoThreshold.h"
#include "imaging/statistics/Histogram.h"

#include <numeric>
#include <vector>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

/// Slides the window along a row, over the sums of the columns of its height, and keeps the limit of each pixel: the
/// window's sum with the noise. The pixels are then compared with their limits apart, side by side. The sums take the
/// narrowest type that holds every one of them.
///
/// Of the inverse, with window area A and sum S: (255 - p) A < (255 A - S) + A n exactly when p A > S - A n.
template <bool OfInverse, class Sum>
void BinarizeRow(const uint8_t* source, uint8_t* destination, std::span<const int32_t> columnSums, int halfSize,
                 int noise, PodArray<Sum>& limits)
{
    const int side = 2 * halfSize + 1, width = static_cast<int>(columnSums.size());
    const Sum area = Sum{side} * side;
    limits.Resize(width);
    Sum* limit = limits.data();
    Sum sum =
        std::accumulate(columnSums.begin(), columnSums.begin() + side, area * (OfInverse ? -Sum{noise} : Sum{noise}));
    int x = 0;
    for (; x <= halfSize; ++x)
        limit[x] = sum;
    for (; x < width - halfSize; ++x)
    {
        sum += columnSums[x + halfSize] - columnSums[x - halfSize - 1];
        limit[x] = sum;
    }
    for (; x < width; ++x)
        limit[x] = sum;

    for (x = 0; x < width; ++x)
    {
        const Sum weighted = source[x] * area;
        const bool isDark = OfInverse ? weighted > limit[x] : weighted < limit[x];
        destination[x] = static_cast<uint8_t>(isDark ? 0 : UINT8_MAX);
    }
}

/// The projective map from the unit square to a quadrilateral: (origin + u across + v down) / (1 + u g + v h).
struct Perspective
{
    explicit Perspective(const Quad& quad) : origin(quad[0])
    {
        const Point second = quad[1] - quad[2], third = quad[3] - quad[2];
        const Point skew = quad[0] - quad[1] + quad[2] - quad[3];
        if (const float determinant = second.Cross(third); determinant != 0)
        {
            g = skew.Cross(third) / determinant;
            h = second.Cross(skew) / determinant;
        }
        across = quad[1] - quad[0] + quad[1] * g;
        down = quad[3] - quad[0] + quad[3] * h;
    }

    Point origin, across, down;
    float g = 0, h = 0;
};

} // namespace

void LocalBinarize(const EROIBW8& source, EROIBW8& destination, int halfSize, int noise, bool ofInverse)
{
    const auto [to, from] = CheckedViews(&destination, &source);
    if (from.IsEmpty())
        return;
    const int width = from.width, half = std::min(halfSize, (std::min(width, from.height) - 1) / 2);

    PodArray<int32_t> columnSums;
    columnSums.Resize(width);
    int32_t* sums = columnSums.data();
    for (int y = 0; y <= 2 * half; ++y)
        std::transform(sums, sums + width, from.Row(y), sums, std::plus());

    // Every sum and product lies within the area times the largest level and the noise.
    const int64_t area = int64_t{2 * half + 1} * (2 * half + 1);
    const bool isNarrow = area * (UINT8_MAX + std::abs(int64_t{noise})) <= INT32_MAX;
    PodArray<int32_t> narrowLimits;
    PodArray<int64_t> wideLimits;
    for (int y = 0; y < from.height; ++y)
    {
        if (y > half && y < from.height - half)
        {
            const uint8_t *entering = from.Row(y + half), *leaving = from.Row(y - half - 1);
            for (int x = 0; x < width; ++x)
                sums[x] += entering[x] - leaving[x];
        }
        if (isNarrow)
            (ofInverse ? BinarizeRow<true, int32_t> : BinarizeRow<false, int32_t>)(from.Row(y), to.Row(y), columnSums,
                                                                                   half, noise, narrowLimits);
        else
            (ofInverse ? BinarizeRow<true, int64_t> : BinarizeRow<false, int64_t>)(from.Row(y), to.Row(y), columnSums,
                                                                                   half, noise, wideLimits);
    }
}

namespace
{

/// Hands each pixel of the rectified image, row by row, to a sink with its level: the nearest pixel of the
/// quadrilateral, or 0 outside the source. A row's places are worked out apart from the look-ups, so that their
/// divisions run side by side; each is the same division as one at a time. After each row, the rows stop where enough
/// says so.
template <class Sink, class Enough>
void ForEachRectifiedPixel(const EROIBW8& source, const Quad& quad, int width, int height, Sink sink, Enough enough)
{
    const PixelView from = CheckedView(&source);
    const Point limit = ToPoint({from.width, from.height});
    const Perspective map(quad);
    const Point step = map.across / static_cast<float>(width);
    const float weightStep = map.g / static_cast<float>(width);

    thread_local std::vector<float> across, down;
    across.resize(size_t(std::max(width, 0)));
    down.resize(across.size());
    for (int y = 0; y < height; ++y)
    {
        const float v = static_cast<float>(y) / static_cast<float>(height), rowWeight = 1 + v * map.h;
        const Point rowStart = map.origin + map.down * v;
        for (int x = 0; x < width; ++x)
        {
            const float weight = rowWeight + weightStep * float(x);
            across[size_t(x)] = (rowStart.x + step.x * float(x)) / weight;
            down[size_t(x)] = (rowStart.y + step.y * float(x)) / weight;
        }
        for (int x = 0; x < width; ++x)
        {
            const float atX = across[size_t(x)], atY = down[size_t(x)];
            const bool inside = atX >= 0 && atY >= 0 && atX < limit.x && atY < limit.y;
            sink(x, y, inside ? from.At(static_cast<int>(atX), static_cast<int>(atY)) : uint8_t{0});
        }
        if (enough())
            return;
    }
}

template <class Sink>
void ForEachRectifiedPixel(const EROIBW8& source, const Quad& quad, int width, int height, Sink sink)
{
    ForEachRectifiedPixel(source, quad, width, height, sink, [] { return false; });
}

} // namespace

void RectifyQuadrilateral(EImageBW8& destination, const EROIBW8& source, const Quad& quad, int width, int height)
{
    destination.SetSize(width, height);
    const PixelView to(destination);
    if (to.RowCount() == 0)
        return;
    ForEachRectifiedPixel(source, quad, width, height, [&](int x, int y, uint8_t level) { to.Row(y)[x] = level; });
}

void RectifiedHistogram(EBWHistogramVector& histogram, const EROIBW8& source, const Quad& quad, int width, int height)
{
    histogram.SetNumElements(kGreyLevels);
    histogram.ClearBins();
    uint32_t* bins = histogram.data();
    ForEachRectifiedPixel(source, quad, width, height, [&](int, int, uint8_t level) { ++bins[level]; });
}

void RectifiedLevels(EBWHistogramVector& histogram, const EROIBW8& source, const Quad& quad, int width, int height)
{
    histogram.SetNumElements(kGreyLevels);
    histogram.ClearBins();
    uint32_t* bins = histogram.data();
    ForEachRectifiedPixel(
        source, quad, width, height, [&](int, int, uint8_t level) { bins[level] = 1; },
        [&] { return bins[0] != 0 && bins[UINT8_MAX] != 0; });
}

GreySplit SplitHistogram(const EBWHistogramVector& histogram)
{
    GreySplit split{EThresholdMode_MinResidue};
    ZarnImage::HistogramThreshold(&histogram, split.threshold, split.darkMean, split.lightMean);
    return split;
}

void CountRow(const PixelView& image, int y, int first, int end, EBWHistogramVector& histogram)
{
    if (y < 0 || y >= image.height)
        return;
    const uint8_t* row = image.Row(y);
    uint32_t* bins = histogram.data();
    for (int x = std::max(first, 0), stop = std::min(end, image.width); x < stop; ++x)
        ++bins[row[x]];
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

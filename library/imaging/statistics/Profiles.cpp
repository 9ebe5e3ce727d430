#include "imaging/statistics/Profiles.h"

#include "core/Rounding.h"
#include "core/engine/Checks.h"
#include "imaging/statistics/engine/BlockStatistics.h"

#include <algorithm>
#include <cstdlib>

namespace Veltrane::Ambrix
{
namespace
{

/// The sum of each column of bytes.
std::vector<uint32_t> ColumnSums(const PixelView& view)
{
    std::vector<uint32_t> sums(view.RowBytes());
    for (int y = 0; y < view.RowCount(); ++y)
        std::transform(sums.begin(), sums.end(), view.Row(y), sums.begin(), std::plus<>());
    return sums;
}

uint8_t Average(double sum, int count)
{
    return count > 0 ? SaturateToByte(RoundToNearest(sum / count)) : 0;
}

template <class Element, class Function>
void Generate(VectorTemplate<Element>* vector, int count, Function elementAt)
{
    CheckNotNull(vector).SetNumElements(count);
    for (int i = 0; i < count; ++i)
        (*vector)[i] = elementAt(i);
}

template <class Pixel>
void SampleSegment(const EROI<Pixel>* source, VectorTemplate<Pixel>* destination, EPath start, EPath end)
{
    const PixelView view = CheckedView(source);
    CheckRange(start.X, 0, view.width - 1, EError_Parameter1OutOfRange);
    CheckRange(start.Y, 0, view.height - 1, EError_Parameter2OutOfRange);
    CheckRange(end.X, 0, view.width - 1, EError_Parameter3OutOfRange);
    CheckRange(end.Y, 0, view.height - 1, EError_Parameter4OutOfRange);

    const int steps = std::max(std::abs(end.X - start.X), std::abs(end.Y - start.Y));
    const auto along = [steps](int from, int to, int step) {
        return steps > 0 ? RoundToNearest(from + static_cast<double>(to - from) * step / steps) : from;
    };
    Generate(destination, steps + 1,
             [&](int step) { return view.At<Pixel>(along(start.X, end.X, step), along(start.Y, end.Y, step)); });
}

} // namespace

namespace ZarnImage
{

void ProjectOnARow(const EROIBW8* source, EBW32Vector* destination)
{
    const PixelView view = CheckedView(source);
    const auto sums = ColumnSums(view);
    Generate(destination, view.width, [&](int x) { return sums[x]; });
}

void ProjectOnARow(const EROIBW8* source, EBW8Vector* destination)
{
    const PixelView view = CheckedView(source);
    const auto sums = ColumnSums(view);
    Generate(destination, view.width, [&](int x) { return Average(sums[x], view.height); });
}

void ProjectOnARow(const EROIC24* source, EC24Vector* destination)
{
    const PixelView view = CheckedView(source);
    const auto sums = ColumnSums(view);
    Generate(destination, view.width, [&](int x) {
        const uint32_t* bytes = &sums[x * sizeof(EC24)];
        return EC24(Average(bytes[2], view.height), Average(bytes[1], view.height), Average(bytes[0], view.height));
    });
}

void ProjectOnAColumn(const EROIBW8* source, EBW32Vector* destination)
{
    const PixelView view = CheckedView(source);
    const auto sums = IPPEngine::RowSumsBW8(view);
    Generate(destination, view.height, [&](int y) { return static_cast<uint32_t>(static_cast<uint64_t>(sums[y])); });
}

void ProjectOnAColumn(const EROIBW8* source, EBW8Vector* destination)
{
    const PixelView view = CheckedView(source);
    const auto sums = IPPEngine::RowSumsBW8(view);
    Generate(destination, view.height, [&](int y) { return Average(sums[y], view.width); });
}

void ProjectOnAColumn(const EROIC24* source, EC24Vector* destination)
{
    const PixelView view = CheckedView(source);
    const auto sums = IPPEngine::RowSumsC24(view);
    Generate(destination, view.height, [&](int y) {
        return EC24(Average(sums[2][y], view.width), Average(sums[1][y], view.width), Average(sums[0][y], view.width));
    });
}

void ImageToLineSegment(const EROIBW8* source, EBW8Vector* destination, int startX, int startY, int endX, int endY)
{
    SampleSegment(source, destination, {startX, startY}, {endX, endY});
}

void ImageToLineSegment(const EROIC24* source, EC24Vector* destination, int startX, int startY, int endX, int endY)
{
    SampleSegment(source, destination, {startX, startY}, {endX, endY});
}

} // namespace ZarnImage
} // namespace Veltrane::Ambrix

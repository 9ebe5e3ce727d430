#include "matching/internal/Reductions.h"

#include <algorithm>
#include <cstring>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "matching/internal/Reductions.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::ZarnMatch::HWY_NAMESPACE
{
namespace
{

namespace hn = hwy::HWY_NAMESPACE;

/// How many rows of the destination ahead the source rows are fetched into the cache.
constexpr int kRowsAhead = 8;

void PrefetchRow(const uint8_t* upper, const uint8_t* lower, int bytes)
{
    constexpr int kCacheLine = 64;
    for (int offset = 0; offset < bytes + kCacheLine - 1; offset += kCacheLine)
    {
        const int last = std::min(offset, bytes - 1);
        __builtin_prefetch(upper + last);
        __builtin_prefetch(lower + last);
    }
}

/// Rounds the mean of each column up and the mean of two columns down, `lanes` source bytes at a time.
template <class Bytes>
int HalveColumnPairsIn(Bytes bytes, const uint8_t* upper, const uint8_t* lower, uint8_t* out, int x, int columns)
{
    const hn::Repartition<uint16_t, Bytes> pairs;
    const hn::RebindToSigned<decltype(pairs)> means;
    const hn::Half<Bytes> halves;
    for (const int lanes = int(hn::Lanes(bytes)); x + lanes <= columns; x += lanes)
    {
        const auto pair =
            hn::BitCast(pairs, hn::AverageRound(hn::LoadU(bytes, upper + x), hn::LoadU(bytes, lower + x)));
        const auto mean = hn::ShiftRight<1>((pair & hn::Set(pairs, 0xFF)) + hn::ShiftRight<8>(pair));
        hn::StoreU(hn::DemoteTo(halves, hn::BitCast(means, mean)), halves, out + x / 2);
    }
    return x;
}

/// The same for the first `columns` columns of every row of the destination, `columns` being a multiple of 16. A
/// window of a few dozen columns takes most of its groups of 16 in the narrow loop, and the rows of one image share a
/// single dispatch.
void HalveGroupedColumns(const PixelView& source, const PixelView& destination, int columns)
{
    // The rows of a window in a large image lie pages apart, where the processor does not look ahead by itself: the
    // rows of the first few destination rows are fetched at once, and those of each later one while others are halved.
    for (int y = -kRowsAhead; y < destination.height; ++y)
    {
        if (const int ahead = 2 * (y + kRowsAhead); ahead < source.height)
            PrefetchRow(source.Row(ahead), source.Row(std::min(ahead + 1, source.height - 1)), source.width);
        if (y < 0)
            continue;
        const uint8_t *upper = source.Row(2 * y), *lower = source.Row(std::min(2 * y + 1, source.height - 1));
        uint8_t* out = destination.Row(y);
        int x = 0;
#if AMBRIX_SIMD
        x = HalveColumnPairsIn(hn::ScalableTag<uint8_t>(), upper, lower, out, x, columns);
        x = HalveColumnPairsIn(hn::FixedTag<uint8_t, 16>(), upper, lower, out, x, columns);
#endif
        for (; x < columns; x += 2)
            out[x / 2] =
                static_cast<uint8_t>(((upper[x] + lower[x] + 1) / 2 + (upper[x + 1] + lower[x + 1] + 1) / 2) / 2);
    }
}

/// The mean of the taps of a block that reach the threshold, 0 if none does. `lower` is null on the last row of an odd
/// height.
inline uint8_t MaskedMean(const uint8_t* upper, const uint8_t* lower, int columns, uint32_t threshold)
{
    uint32_t sum = 0, count = 0;
    for (const uint8_t* row : {upper, lower})
        for (int column = 0; row && column < columns; ++column)
            if (row[column] >= threshold)
            {
                sum += row[column];
                ++count;
            }
    return static_cast<uint8_t>(count == 0 ? 0 : sum / count);
}

/// The masked means of the blocks of two columns that a vector of bytes holds, half as many as its lanes: each sum
/// divided by its count in each of the ways that a count of one to four asks, of which the block's own is kept.
template <class Bytes>
void ReduceBlocksIn(Bytes bytes, const uint8_t* upperPairs, const uint8_t* lowerPairs, uint8_t* means,
                    uint8_t threshold)
{
    const hn::Repartition<uint16_t, Bytes> blocks;
    const hn::RebindToSigned<decltype(blocks)> signedBlocks;
    const hn::Half<Bytes> halves;
    const auto floor = hn::Set(bytes, threshold);
    const auto one = hn::Set(bytes, uint8_t{1});
    // Both columns of a block, added.
    const auto columnPairs = [&](auto values) {
        const auto pair = hn::BitCast(blocks, values);
        return hn::And(pair, hn::Set(blocks, 0xFF)) + hn::ShiftRight<8>(pair);
    };
    // x / 3 is (x * 0xAAAB) >> 17 for every x below 2^16: 3 * 0xAAAB is 2^17 + 1.
    const auto third = hn::Set(blocks, 0xAAAB);
    const auto top = hn::LoadU(bytes, upperPairs), bottom = hn::LoadU(bytes, lowerPairs);
    const auto topCounts = hn::Eq(hn::Max(top, floor), top);
    const auto bottomCounts = hn::Eq(hn::Max(bottom, floor), bottom);
    const auto sum =
        columnPairs(hn::IfThenElseZero(topCounts, top)) + columnPairs(hn::IfThenElseZero(bottomCounts, bottom));
    const auto count =
        columnPairs(hn::IfThenElseZero(topCounts, one)) + columnPairs(hn::IfThenElseZero(bottomCounts, one));
    const auto is = [&](int n) { return hn::Eq(count, hn::Set(blocks, uint16_t(n))); };
    auto mean = hn::IfThenElseZero(is(4), hn::ShiftRight<2>(sum));
    mean = hn::IfThenElse(is(3), hn::ShiftRight<1>(hn::MulHigh(sum, third)), mean);
    mean = hn::IfThenElse(is(2), hn::ShiftRight<1>(sum), mean);
    mean = hn::IfThenElse(is(1), sum, mean);
    hn::StoreU(hn::DemoteTo(halves, hn::BitCast(signedBlocks, mean)), halves, means);
}

/// ReduceUniformMasked of grey pixels, whose templates are reduced at every search: as many blocks side by side as the
/// widest vectors hold, then eight at a time.
void ReduceGreyBlocksMasked(const PixelView& source, const PixelView& destination, uint32_t threshold)
{
    const int pairs = source.width / 2; // blocks with two columns
    for (int y = 0; y < destination.height; ++y)
    {
        const uint8_t* upper = source.Row(2 * y);
        const uint8_t* lower = 2 * y + 1 < source.height ? source.Row(2 * y + 1) : nullptr;
        uint8_t* out = destination.Row(y);
        int x = 0;
#if AMBRIX_SIMD
        // Above 255 no grey level counts, which a byte compare cannot say.
        if (lower && threshold <= 255)
        {
            const auto floor = static_cast<uint8_t>(threshold);
            const hn::ScalableTag<uint8_t> wide;
            for (const int wideBlocks = int(hn::Lanes(wide)) / 2; x + wideBlocks <= pairs; x += wideBlocks)
                ReduceBlocksIn(wide, upper + 2 * x, lower + 2 * x, out + x, floor);
            const hn::FixedTag<uint8_t, 16> narrow;
            constexpr int kBlocks = 8;
            for (; x + kBlocks <= pairs; x += kBlocks)
                ReduceBlocksIn(narrow, upper + 2 * x, lower + 2 * x, out + x, floor);
            // Each lane is a block of its own. The blocks left over are those of the last eight, some taken again, or
            // in a row of fewer they go through copies of their pixels, where what the lanes past them hold changes
            // none of theirs.
            if (x < pairs && pairs >= kBlocks)
            {
                const int last = pairs - kBlocks;
                ReduceBlocksIn(narrow, upper + 2 * last, lower + 2 * last, out + last, floor);
                x = pairs;
            }
            else if (const int left = pairs - x; left > 0)
            {
                alignas(16) uint8_t upperLeft[2 * kBlocks] = {}, lowerLeft[2 * kBlocks] = {}, meansLeft[kBlocks];
                std::memcpy(upperLeft, upper + 2 * x, size_t(2 * left));
                std::memcpy(lowerLeft, lower + 2 * x, size_t(2 * left));
                ReduceBlocksIn(narrow, upperLeft, lowerLeft, meansLeft, floor);
                std::memcpy(out + x, meansLeft, size_t(left));
                x = pairs;
            }
        }
#endif
        for (; x < pairs; ++x)
            out[x] = MaskedMean(upper + 2 * x, lower ? lower + 2 * x : nullptr, 2, threshold);
        if (source.width % 2 != 0)
            out[pairs] = MaskedMean(upper + 2 * pairs, lower ? lower + 2 * pairs : nullptr, 1, threshold);
    }
}

} // namespace
} // namespace Veltrane::Ambrix::ZarnMatch::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix::ZarnMatch
{
namespace
{

HWY_EXPORT(HalveGroupedColumns);
HWY_EXPORT(ReduceGreyBlocksMasked);

/// The taps run from `first` to 1 along both axes, with the weight `middle` at 0 and 1 elsewhere.
template <int first, int middle>
void ReduceMasked(const PixelView& source, const PixelView& destination, uint32_t threshold)
{
    constexpr uint32_t kTaps[] = {1, middle, 1}; // at -1, 0 and 1
    const int planes = source.BytesPerPixel();
    const auto meanAround = [&](int centerX, int centerY, int plane) {
        uint32_t sum = 0, weights = 0;
        for (int dy = first; dy <= 1; ++dy)
        {
            for (int dx = first; dx <= 1; ++dx)
            {
                const int x = centerX + dx, y = centerY + dy;
                if (x < 0 || y < 0 || x >= source.width || y >= source.height)
                    continue;
                const uint32_t value = source.At(x * planes + plane, y);
                const uint32_t weight = value < threshold ? 0 : kTaps[dx + 1] * kTaps[dy + 1];
                sum += weight * value;
                weights += weight;
            }
        }
        return static_cast<uint8_t>(weights == 0 ? 0 : sum / weights);
    };

    for (int y = 0; y < destination.height; ++y)
        for (int x = 0; x < destination.width; ++x)
            for (int plane = 0; plane < planes; ++plane)
                destination.At(x * planes + plane, y) = meanAround(2 * x, 2 * y, plane);
}

/// The 2 x 2 blocks of ReduceUniformMasked, read straight from the rows: the bounds and weights of the general filter
/// cost more than the taps.
template <int planes>
void ReduceBlocksMasked(const PixelView& source, const PixelView& destination, uint32_t threshold)
{
    const int pairs = source.width / 2; // blocks with two columns
    for (int y = 0; y < destination.height; ++y)
    {
        const uint8_t* upper = source.Row(2 * y);
        const uint8_t* lower = 2 * y + 1 < source.height ? source.Row(2 * y + 1) : nullptr;
        uint8_t* out = destination.Row(y);
        const auto mean = [&](int byte, int columns) {
            uint32_t sum = 0, count = 0;
            const auto add = [&](uint32_t value) {
                if (value >= threshold)
                {
                    sum += value;
                    ++count;
                }
            };
            for (int column = 0; column < columns; ++column)
            {
                add(upper[byte + column * planes]);
                if (lower)
                    add(lower[byte + column * planes]);
            }
            return static_cast<uint8_t>(count == 0 ? 0 : sum / count);
        };
        for (int x = 0; x < pairs; ++x)
            for (int plane = 0; plane < planes; ++plane)
                out[x * planes + plane] = mean(2 * x * planes + plane, 2);
        if (source.width % 2 != 0)
            for (int plane = 0; plane < planes; ++plane)
                out[pairs * planes + plane] = mean((source.width - 1) * planes + plane, 1);
    }
}

} // namespace

void ReduceUniformMasked(const PixelView& source, const PixelView& destination, uint32_t threshold)
{
    if (source.BytesPerPixel() == 1)
        AMBRIX_DISPATCH(ReduceGreyBlocksMasked)(source, destination, threshold);
    else
        ReduceBlocksMasked<3>(source, destination, threshold);
}

void ReduceLowPassMasked(const PixelView& source, const PixelView& destination, uint32_t threshold)
{
    ReduceMasked<-1, 2>(source, destination, threshold);
}

void ReduceUniform(const PixelView& source, const PixelView& destination)
{
    const int grouped = source.width / 16 * 16;
    AMBRIX_DISPATCH(HalveGroupedColumns)(source, destination, grouped);
    for (int y = 0; y < destination.height; ++y)
    {
        const bool hasLower = 2 * y + 1 < source.height;
        const uint8_t *upper = source.Row(2 * y), *lower = source.Row(2 * y + hasLower);
        uint8_t* out = destination.Row(y);
        for (int x = grouped; x + 1 < source.width; x += 2)
            out[x / 2] =
                static_cast<uint8_t>((upper[x] + upper[x + 1] + lower[x] + lower[x + 1] + (hasLower ? 1 : 2)) / 4);
        if (const int last = source.width - 1; last % 2 == 0)
            out[last / 2] = static_cast<uint8_t>((upper[last] + lower[last]) / 2);
    }
}

uint32_t CountPixelsAtLeast(const PixelView& grey, uint32_t level)
{
    uint32_t count = 0;
    for (int y = 0; y < grey.height; ++y)
        count += std::count_if(grey.Row(y), grey.Row(y) + grey.width, [=](uint8_t value) { return value >= level; });
    return count;
}

} // namespace Veltrane::Ambrix::ZarnMatch
#endif

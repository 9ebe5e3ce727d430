#include "imaging/transforms/internal/Samplers.h"

#include "imaging/transforms/internal/FixedPoint.h"

#include "core/engine/CacheShare.h"

#include <algorithm>
#include <cstring>

#include <hwy/cache_control.h>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/transforms/internal/Samplers.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

namespace hn = hwy::HWY_NAMESPACE;
using namespace FixedPoint;

/// The destination columns from begin up to, but not including, end.
struct Span
{
    int begin;
    int end;
};

/// One source coordinate along a destination row.
struct Track
{
    int64_t start;
    int64_t step;
    int64_t ahead = 0; ///< From this row to the one that the rows will reach a few rows later.

    int64_t At(int column) const { return start + column * step; }

    /// The part of a span in which lowest <= coordinate < limit.
    Span Clip(Span span, int64_t lowest, int64_t limit) const
    {
        if (step == 0)
            return start >= lowest && start < limit ? span : Span{span.begin, span.begin};
        if (step < 0)
            return Track{-start, -step}.Clip(span, 1 - limit, 1 - lowest);

        const auto firstReaching = [&](int64_t bound, int64_t from) {
            const int64_t column = bound <= start ? 0 : (bound - start + step - 1) / step;
            return static_cast<int>(std::clamp<int64_t>(column, from, span.end));
        };
        const int begin = firstReaching(lowest, span.begin);
        return {begin, firstReaching(limit, begin)};
    }
};

/// Asks for the source pixels that a column reads a few rows later. Along a turned row these lie on many source rows,
/// which no hardware prefetcher foresees; without this the row waits for each new line of them. A prefetch never
/// faults, so the address is not clamped to the source.
template <int channels>
HWY_INLINE void FetchAhead(const PixelView& source, Track x, Track y, int column)
{
    const int64_t line = ((y.At(column) + y.ahead) >> kFractionBits) + 1;
    const int64_t offset = line * source.pitch + ((x.At(column) + x.ahead) >> kFractionBits) * channels;
    hwy::Prefetch(reinterpret_cast<const uint8_t*>(reinterpret_cast<uintptr_t>(source.pixels) + offset));
}

/// Apart by less than a line of the cache.
constexpr int kFetchColumns = 12;

template <int channels>
void SampleNearest(const PixelView source, Track x, Track y, Span span, uint8_t* row)
{
    for (int first = span.begin; first < span.end; first += kFetchColumns)
    {
        FetchAhead<channels>(source, x, y, first);
        for (int i = first; i < std::min(first + kFetchColumns, span.end); ++i)
        {
            const uint8_t* pixel = source.Row(y.At(i) >> kFractionBits) + (x.At(i) >> kFractionBits) * channels;
            std::memcpy(row + i * channels, pixel, channels);
        }
    }
}

/// Whole coordinates are pixel centres here. Beyond the outermost centres both neighbours are the edge pixel.
template <int channels>
void SampleBilinear(const PixelView source, Track x, Track y, Span span, int bits, uint8_t* row)
{
    const int full = 1 << bits;
    for (int i = span.begin; i < span.end; ++i)
    {
        const auto column = static_cast<int>(x.At(i) >> kFractionBits);
        const auto line = static_cast<int>(y.At(i) >> kFractionBits);
        const int left = std::max(column, 0) * channels, right = std::min(column + 1, source.width - 1) * channels;
        const uint8_t* upper = source.Row(std::max(line, 0));
        const uint8_t* lower = source.Row(std::min(line + 1, source.height - 1));
        const int fx = x.At(i) >> (kFractionBits - bits) & (full - 1);
        const int fy = y.At(i) >> (kFractionBits - bits) & (full - 1);
        for (int c = 0; c < channels; ++c)
        {
            const int top = upper[left + c] * (full - fx) + upper[right + c] * fx;
            const int bottom = lower[left + c] * (full - fx) + lower[right + c] * fx;
            row[i * channels + c] = static_cast<uint8_t>((top * (full - fy) + bottom * fy) >> 2 * bits);
        }
    }
}

#if AMBRIX_SIMD
constexpr hn::ScalableTag<int32_t> kInts;
constexpr hn::Rebind<uint8_t, decltype(kInts)> kBytes;
constexpr int kLanes = hn::MaxLanes(kInts);
using Ints = hn::Vec<decltype(kInts)>;

/// A gather fetches this many bytes, however few are wanted.
constexpr int kGatherBytes = 4;

HWY_INLINE Ints Gather(const uint8_t* base, Ints offsets)
{
    return hn::GatherOffset(kInts, reinterpret_cast<const int32_t*>(base), offsets);
}

/// The words of a gather, loaded one by one. On AVX2 (Zen 3) the grey warp's gather of eight words took longer than
/// eight plain loads: a ring unrolled from 2048 x 2048 or 6000 x 4000 in tiles took 0.97 of the time, and a table that
/// reads the source in order 0.63. The colour warp keeps its gathers: loads took 1.15 times as long there. The targets
/// without AVX2 or AVX-512 gather word by word anyway.
HWY_INLINE Ints LoadWords(const uint8_t* base, Ints offsets)
{
#if HWY_TARGET == HWY_AVX2
    alignas(32) int32_t places[kLanes];
    alignas(32) int32_t words[kLanes];
    hn::Store(offsets, kInts, places);
    for (int lane = 0; lane < kLanes; ++lane)
        std::memcpy(&words[lane], base + places[lane], sizeof(int32_t));
    return hn::Load(kInts, words);
#else
    return Gather(base, offsets);
#endif
}

template <int index>
HWY_INLINE Ints ByteOf(Ints words)
{
    return hn::And(hn::ShiftRight<8 * index>(words), hn::Set(kInts, 0xFF));
}

/// Grey levels, and 0 beyond the source. Near the right edge the word is fetched from further left.
HWY_INLINE Ints GatherLevels(const PixelView& source, Ints x, Ints y)
{
    const Ints zero = hn::Zero(kInts);
    const Ints column = hn::Clamp(x, zero, hn::Set(kInts, source.width - 1));
    const Ints line = hn::Clamp(y, zero, hn::Set(kInts, source.height - 1));
    const Ints first = hn::Min(column, hn::Set(kInts, source.width - kGatherBytes));
    const Ints words = LoadWords(source.pixels, line * hn::Set(kInts, source.pitch) + first);
    return hn::IfThenElseZero(hn::And(x == column, y == line), ByteOf<0>(words >> hn::ShiftLeft<3>(column - first)));
}

/// Colours, 0 beyond the source, stored as they lie in a row. At the right edge the word is fetched a byte further
/// left, so that no gather reads past the last pixel. Where the row holds two pixels more after these (`roomy`), the
/// words of each block of four drop their fourth bytes in one shuffle and the blocks go as twelve bytes each, the four
/// after them written over by the pixels that follow: interleaving the three planes took four times the shuffles.
HWY_INLINE void GatherColours(const PixelView& source, Ints x, Ints y, uint8_t* row, bool roomy)
{
    const Ints zero = hn::Zero(kInts), lastColumn = hn::Set(kInts, source.width - 1);
    const Ints column = hn::Clamp(x, zero, lastColumn);
    const Ints line = hn::Clamp(y, zero, hn::Set(kInts, source.height - 1));
    const Ints back = hn::IfThenElseZero(column == lastColumn, hn::Set(kInts, 1));
    const Ints words = Gather(source.pixels, line * hn::Set(kInts, source.pitch) + column * hn::Set(kInts, 3) - back);
    const Ints colours = hn::IfThenElseZero(hn::And(x == column, y == line), words >> hn::ShiftLeft<3>(back));
    if constexpr (kLanes == 4 || kLanes == 8)
        if (roomy)
        {
            const hn::Repartition<uint8_t, decltype(kInts)> bytes;
            alignas(32) static constexpr uint8_t kColourBytes[32] = {
                0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0, 0, 0, 0, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0, 0, 0, 0};
            const auto packed = hn::TableLookupBytes(hn::BitCast(bytes, colours), hn::Load(bytes, kColourBytes));
            if constexpr (kLanes == 4)
                hn::StoreU(packed, bytes, row);
            else
            {
                const hn::Half<decltype(bytes)> block;
                hn::StoreU(hn::LowerHalf(block, packed), block, row);
                hn::StoreU(hn::UpperHalf(block, packed), block, row + 12);
            }
            return;
        }
    hn::StoreInterleaved3(hn::DemoteTo(kBytes, ByteOf<0>(colours)), hn::DemoteTo(kBytes, ByteOf<1>(colours)),
                          hn::DemoteTo(kBytes, ByteOf<2>(colours)), kBytes, row);
}

/// Mixes two levels with a weight of 8 bits, without dividing.
HWY_INLINE Ints Mix(Ints first, Ints second, Ints weight)
{
    return hn::ShiftLeft<8>(first) + (second - first) * weight;
}

struct Neighbours
{
    Ints upperLeft, upperRight, lowerLeft, lowerRight, fx, fy;

    /// The right neighbours' words hold a component one byte higher than the left ones'.
    template <int channel>
    HWY_INLINE auto Interpolate() const
    {
        const Ints top = Mix(ByteOf<channel>(upperLeft), ByteOf<channel + 1>(upperRight), fx);
        const Ints bottom = Mix(ByteOf<channel>(lowerLeft), ByteOf<channel + 1>(lowerRight), fx);
        return hn::DemoteTo(kBytes, hn::ShiftRight<16>(Mix(top, bottom, fy)));
    }
};

/// Samples the part of a span that lies well inside the source, and returns it.
template <int channels>
Span SampleBilinearInside(const PixelView source, Track x, Track y, Span span, int bits, uint8_t* row)
{
    const int columns = source.width - (channels == 1 ? kGatherBytes - 1 : 1);
    const Span inside = y.Clip(x.Clip(span, 0, columns * kOne), 0, (source.height - 1) * kOne);
    if (inside.end - inside.begin < kLanes || std::max(source.width, source.height) > kStepLimit)
        return {span.begin, span.begin};

    const Ints alongX = hn::Iota(kInts, 0) * hn::Set(kInts, static_cast<int32_t>(x.step));
    const Ints alongY = hn::Iota(kInts, 0) * hn::Set(kInts, static_cast<int32_t>(y.step));
    const Ints weightMask = hn::Set(kInts, 0x100 - (0x100 >> bits));
    for (int next = inside.begin; next < inside.end; next += kLanes)
    {
        const int i = std::min(next, inside.end - kLanes);
        FetchAhead<channels>(source, x, y, i);
        const Ints xs = hn::Set(kInts, static_cast<int32_t>(x.At(i))) + alongX;
        const Ints ys = hn::Set(kInts, static_cast<int32_t>(y.At(i))) + alongY;
        const Ints offsets = hn::ShiftRight<kFractionBits>(ys) * hn::Set(kInts, source.pitch) +
                             hn::ShiftRight<kFractionBits>(xs) * hn::Set(kInts, channels);
        const Ints upper = Gather(source.Row(0), offsets), lower = Gather(source.Row(1), offsets);
        const Neighbours around{upper,
                                channels == 1 ? upper : Gather(source.Row(0) + channels - 1, offsets),
                                lower,
                                channels == 1 ? lower : Gather(source.Row(1) + channels - 1, offsets),
                                hn::And(hn::ShiftRight<8>(xs), weightMask),
                                hn::And(hn::ShiftRight<8>(ys), weightMask)};
        if constexpr (channels == 1)
            hn::StoreU(around.Interpolate<0>(), kBytes, row + i);
        else
            hn::StoreInterleaved3(around.Interpolate<0>(), around.Interpolate<1>(), around.Interpolate<2>(), kBytes,
                                  row + i * channels);
    }
    return inside;
}
#endif

/// Writes the columns of a span of a destination row.
template <int channels>
void ResampleRow(const PixelView& source, Track x, Track y, Span part, int bits, uint8_t* row)
{
    const Span covered = y.Clip(x.Clip(part, 0, source.width * kOne), 0, source.height * kOne);
    std::fill(row + part.begin * channels, row + covered.begin * channels, 0);
    std::fill(row + covered.end * channels, row + part.end * channels, 0);
    if (bits == 0)
        return SampleNearest<channels>(source, x, y, covered, row);

    x.start -= kHalf;
    y.start -= kHalf;
    Span done{covered.begin, covered.begin};
#if AMBRIX_SIMD
    done = SampleBilinearInside<channels>(source, x, y, covered, bits, row);
#endif
    SampleBilinear<channels>(source, x, y, {covered.begin, done.begin}, bits, row);
    SampleBilinear<channels>(source, x, y, {done.end, covered.end}, bits, row);
}

constexpr int kRowsAhead = 2;

/// The coordinate at the centres of a destination row's pixels.
Track TrackOfRow(const IPPEngine::AffineCoordinate& coordinate, int row)
{
    const int64_t toCentre = (coordinate.perColumn + coordinate.perRow) >> 1;
    return {coordinate.origin + row * coordinate.perRow + toCentre, coordinate.perColumn,
            kRowsAhead * coordinate.perRow};
}

/// Where a turned row crosses many source rows, the destination goes in tiles: the source pixels that one row of a tile
/// reads are then read again by the next row while they are still in the nearest cache, and a tile touches few pages.
constexpr int kTileColumns = 256;
constexpr int kTileRows = 32;

void ResampleRows(const PixelView& source, const PixelView& destination, const IPPEngine::AffineCoordinate& x,
                  const IPPEngine::AffineCoordinate& y, int bits)
{
    const auto resample = source.BytesPerPixel() == 1 ? ResampleRow<1> : ResampleRow<3>;
    const bool isSteep = std::abs(y.perColumn) > std::abs(x.perColumn);
    const int columns = isSteep ? kTileColumns : destination.width;
    // The nearest pixels of a map that is not turned: a destination row that reads the source row of the row above
    // has the same pixels, as the rows of an image scaled up have.
    const bool rowsRepeat = bits == 0 && y.perColumn == 0 && x.perRow == 0;
    const auto sourceRow = [&](int row) { return TrackOfRow(y, row).start >> kFractionBits; };
    for (int top = 0; top < destination.RowCount(); top += kTileRows)
    {
        const int bottom = std::min(top + kTileRows, destination.RowCount());
        for (int left = 0; left < destination.width; left += columns)
        {
            const Span part{left, std::min(left + columns, destination.width)};
            for (int row = top; row < bottom; ++row)
                if (rowsRepeat && row > 0 && sourceRow(row) == sourceRow(row - 1))
                    std::memcpy(destination.Row(row), destination.Row(row - 1), destination.RowBytes());
                else
                    resample(source, TrackOfRow(x, row), TrackOfRow(y, row), part, bits, destination.Row(row));
        }
    }
}

/// Negative coordinates wrap around to beyond any source.
template <int channels>
void WarpRow(const PixelView source, const int16_t* xs, const int16_t* ys, uint32_t offsetX, uint32_t offsetY,
             int width, uint8_t* row)
{
    static constexpr uint8_t kBlack[channels] = {};
    int i = 0;
#if AMBRIX_SIMD
    // An image holds less than 2 GB, so the offsets of its pixels fit a gather's 32 bits.
    if (!source.IsEmpty() && source.width >= (channels == 1 ? kGatherBytes : 2))
        for (; i <= width - kLanes; i += kLanes)
        {
            const hn::Rebind<int16_t, decltype(kInts)> shorts;
            const Ints x = hn::PromoteTo(kInts, hn::LoadU(shorts, xs + i)) + hn::Set(kInts, offsetX);
            const Ints y = hn::PromoteTo(kInts, hn::LoadU(shorts, ys + i)) + hn::Set(kInts, offsetY);
            if constexpr (channels == 1)
                hn::StoreU(hn::DemoteTo(kBytes, GatherLevels(source, x, y)), kBytes, row + i);
            else
                GatherColours(source, x, y, row + i * channels, i + kLanes + 2 <= width);
        }
#endif
    for (; i < width; ++i)
    {
        const uint32_t x = xs[i] + offsetX, y = ys[i] + offsetY;
        const bool inside = x < static_cast<uint32_t>(source.width) && y < static_cast<uint32_t>(source.height);
        std::memcpy(row + i * channels, inside ? source.Row(y) + x * channels : kBlack, channels);
    }
}

/// Neighbouring destination pixels of a table, such as one that unrolls a ring, may come from far-apart source rows:
/// one destination row then reads a line of the cache, on a page of its own, for nearly every pixel, and the next row
/// reads most of them again. While the source fits what one core can keep of the caches they are still there, and rows
/// go fastest. Beyond, rows still go fastest while the lines that one row reads, at most one a pixel, fit an eighth of
/// it: the next rows find them, and the tables stream in order. Wider, the destination goes in tiles, whose rows read
/// again what the row above read while it is in the nearest caches and its pages are mapped. With 2.2 MB a core (32 MB
/// shared by 15), a ring unrolled row by row from 2048 x 2048 took 0.9 of the time of tiles, and from 6000 x 4000 1.3
/// to 1.7 times. There, the lines that a tile of 256 columns reads stay in a first-level cache of 32 kB: unrolling a
/// ring took 0.9 to 0.95 of the time of tiles of 1024 columns, and 128 were slower again.
constexpr int kWarpTileColumns = 256;
constexpr int kWarpTileRows = 32;
constexpr int kCacheLineBytes = 64;

void WarpRows(const PixelView& source, const PixelView& destination, const PixelView& tableX, const PixelView& tableY,
              int offsetX, int offsetY)
{
    const auto warp = source.BytesPerPixel() == 1 ? WarpRow<1> : WarpRow<3>;
    const int channels = source.BytesPerPixel();
    const int64_t cache = Engine::CacheBytesPerCore();
    const bool tiled =
        int64_t{source.RowCount()} * source.pitch > cache && int64_t{destination.width} * kCacheLineBytes > cache / 8;
    const int tileColumns = tiled ? kWarpTileColumns : std::max(destination.width, 1);
    const int tileRows = tiled ? kWarpTileRows : 1;
    for (int top = 0; top < destination.RowCount(); top += tileRows)
    {
        const int bottom = std::min(top + tileRows, destination.RowCount());
        for (int left = 0; left < destination.width; left += tileColumns)
        {
            const int width = std::min(tileColumns, destination.width - left);
            for (int y = top; y < bottom; ++y)
                warp(source, tableX.Row<int16_t>(y) + left, tableY.Row<int16_t>(y) + left, offsetX, offsetY, width,
                     destination.Row(y) + left * channels);
        }
    }
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(ResampleRows);
HWY_EXPORT(WarpRows);

void IPPEngine::ResampleAffine(const PixelView& source, const PixelView& destination, const AffineCoordinate& x,
                               const AffineCoordinate& y, int weightBits)
{
    AMBRIX_DISPATCH(ResampleRows)(source, destination, x, y, weightBits);
}

void IPPEngine::ResampleByTables(const PixelView& source, const PixelView& destination, const PixelView& tableX,
                                 const PixelView& tableY, int offsetX, int offsetY)
{
    AMBRIX_DISPATCH(WarpRows)(source, destination, tableX, tableY, offsetX, offsetY);
}

} // namespace Veltrane::Ambrix
#endif

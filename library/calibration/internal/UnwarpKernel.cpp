#include "calibration/internal/UnwarpKernel.h"

#include <array>
#include <cstring>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "calibration/internal/UnwarpKernel.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

namespace hn = hwy::HWY_NAMESPACE;
using namespace UnwarpEntry;

// The views are passed as copies, so that the compiler knows that no store changes them.

template <int kPlanes>
void CopyNearestPixels(const PixelView& source, const ESubPixel64* entries, int count, uint8_t* destination)
{
    for (int x = 0; x < count; ++x, destination += kPlanes)
    {
        if (entries[x].X < 0)
            std::memset(destination, 0, kPlanes);
        else
            std::memcpy(destination, source.pixels + entries[x].X, kPlanes);
    }
}

/// A colour pixel goes as a word of four bytes, whose last the next pixel's word overwrites: one load and one store
/// where three bytes took two of each. The last pixel of the row, and pixels whose word would reach beyond the source,
/// go as three bytes.
template <int kPlanes>
void CopyNearest(const PixelView source, const ESubPixel64* entries, uint8_t* destination)
{
    if constexpr (kPlanes == 3)
    {
        const int64_t lastWord = int64_t{source.RowCount() - 1} * source.pitch + source.RowBytes() - 4;
        for (int x = 0; x < source.width - 1; ++x, destination += kPlanes)
        {
            const int32_t offset = entries[x].X;
            uint32_t word = 0;
            if (offset >= 0 && offset <= lastWord)
                std::memcpy(&word, source.pixels + offset, sizeof word);
            else if (offset >= 0)
                std::memcpy(&word, source.pixels + offset, kPlanes);
            std::memcpy(destination, &word, sizeof word);
        }
        CopyNearestPixels<kPlanes>(source, entries + source.width - 1, 1, destination);
    }
    else
        CopyNearestPixels<kPlanes>(source, entries, source.width, destination);
}

template <int kPlanes>
void InterpolatePixel(const PixelView& source, ESubPixel64 entry, uint8_t* destination)
{
    const int fractionX = entry.Y & (kUnit - 1), fractionY = entry.Y >> kFractionYShift;
    const auto blend = [](int from, int to, int fraction) { return from * kUnit + (to - from) * fraction; };
    const auto read = [&](const uint8_t* upper) {
        const uint8_t* lower = upper + source.pitch;
        const int above = blend(upper[0], upper[kPlanes], fractionX),
                  below = blend(lower[0], lower[kPlanes], fractionX);
        return blend(above, below, fractionY) >> 2 * kFractionBits;
    };
    for (int plane = 0; plane < kPlanes; ++plane)
        destination[plane] = static_cast<uint8_t>(entry.X < 0 ? 0 : read(source.pixels + entry.X + plane));
}

#if AMBRIX_SIMD
constexpr hn::ScalableTag<int32_t> kInts;
constexpr hn::Rebind<uint8_t, decltype(kInts)> kBytes;
constexpr int kLanes = hn::MaxLanes(kInts);
using Ints = hn::Vec<decltype(kInts)>;

// Plain loads collect the neighbours of a block of pixels, and vectors blend them. Gather instructions are slower.
constexpr int kBlockSize = 64;

/// Two words for each pixel.
HWY_INLINE std::array<Ints, 2> LoadPairs(const void* pairs)
{
    const auto* words = static_cast<const int32_t*>(pairs);
    const Ints low = hn::LoadU(kInts, words), high = hn::LoadU(kInts, words + kLanes);
    return {hn::ConcatEven(kInts, high, low), hn::ConcatOdd(kInts, high, low)};
}

template <int kIndex>
HWY_INLINE Ints Byte(Ints words)
{
    return hn::And(hn::ShiftRight<8 * kIndex>(words), hn::Set(kInts, 0xFF));
}

HWY_INLINE Ints Blend(Ints from, Ints to, Ints fraction)
{
    return hn::ShiftLeft<kFractionBits>(from) + (to - from) * fraction;
}

HWY_INLINE auto Interpolate(Ints upperLeft, Ints upperRight, Ints lowerLeft, Ints lowerRight, Ints fractions)
{
    const Ints fractionX = Byte<0>(fractions), fractionY = hn::ShiftRight<kFractionYShift>(fractions);
    const Ints above = Blend(upperLeft, upperRight, fractionX), below = Blend(lowerLeft, lowerRight, fractionX);
    return hn::DemoteTo(kBytes, hn::ShiftRight<2 * kFractionBits>(Blend(above, below, fractionY)));
}

void InterpolateGreyBlock(const PixelView source, const ESubPixel64* entries, uint8_t* destination)
{
    int32_t squares[kBlockSize] = {};
    for (int x = 0; x < kBlockSize; ++x)
    {
        if (entries[x].X < 0)
            continue;
        auto* square = reinterpret_cast<uint8_t*>(squares + x);
        std::memcpy(square, source.pixels + entries[x].X, 2);
        std::memcpy(square + 2, source.pixels + entries[x].X + source.pitch, 2);
    }
    for (int x = 0; x < kBlockSize; x += kLanes)
    {
        const Ints a = hn::LoadU(kInts, squares + x), fractions = LoadPairs(entries + x)[1];
        hn::StoreU(Interpolate(Byte<0>(a), Byte<1>(a), Byte<2>(a), Byte<3>(a), fractions), kBytes, destination + x);
    }
}

void InterpolateColorBlock(const PixelView source, const ESubPixel64* entries, uint8_t* destination)
{
    // Two pixels are six bytes. The two to spare come after the upper pair and before the lower, inside the image.
    int32_t uppers[kBlockSize][2] = {}, lowers[kBlockSize][2] = {};
    for (int x = 0; x < kBlockSize; ++x)
    {
        if (entries[x].X < 0)
            continue;
        std::memcpy(uppers[x], source.pixels + entries[x].X, sizeof uppers[x]);
        std::memcpy(lowers[x], source.pixels + entries[x].X + source.pitch - 2, sizeof lowers[x]);
    }
    for (int x = 0; x < kBlockSize; x += kLanes)
    {
        const auto [a, b] = LoadPairs(uppers + x);
        const auto [c, d] = LoadPairs(lowers + x);
        const Ints fractions = LoadPairs(entries + x)[1];
        hn::StoreInterleaved3(Interpolate(Byte<0>(a), Byte<3>(a), Byte<2>(c), Byte<1>(d), fractions),
                              Interpolate(Byte<1>(a), Byte<0>(b), Byte<3>(c), Byte<2>(d), fractions),
                              Interpolate(Byte<2>(a), Byte<1>(b), Byte<0>(d), Byte<3>(d), fractions), kBytes,
                              destination + 3 * x);
    }
}
#endif

template <int kPlanes>
void InterpolateRow(const PixelView source, const ESubPixel64* entries, uint8_t* destination)
{
    int x = 0;
#if AMBRIX_SIMD
    for (; x + kBlockSize <= source.width; x += kBlockSize)
        (kPlanes == 1 ? InterpolateGreyBlock : InterpolateColorBlock)(source, entries + x, destination + x * kPlanes);
#endif
    for (; x < source.width; ++x)
        InterpolatePixel<kPlanes>(source, entries[x], destination + x * kPlanes);
}

void ReadRow(const PixelView& source, const ESubPixel64* entries, bool interpolate, uint8_t* destination)
{
    if (source.BytesPerPixel() == 1)
        (interpolate ? InterpolateRow<1> : CopyNearest<1>)(source, entries, destination);
    else
        (interpolate ? InterpolateRow<3> : CopyNearest<3>)(source, entries, destination);
}

/// Without a branch, so that the compiler makes vector instructions of it for each instruction set; the products by
/// the unit are exact, and truncate towards zero.
void LocateRow(const PixelView source, const float* xs, const float* ys, ESubPixel64* entries)
{
    const auto right = static_cast<float>(source.width - 1), bottom = static_cast<float>(source.height - 1);
    const int bytes = source.BytesPerPixel(), pitch = source.pitch;
    for (int column = 0; column < source.width; ++column)
    {
        const float x = xs[column], y = ys[column];
        const bool inside = x >= 0 && x < right && y >= 0 && y < bottom;
        const auto fineX = static_cast<int32_t>((inside ? x : 0.0f) * kUnit);
        const auto fineY = static_cast<int32_t>((inside ? y : 0.0f) * kUnit);
        const int32_t offset = (fineY >> kFractionBits) * pitch + (fineX >> kFractionBits) * bytes;
        const int32_t fractions = (fineX & (kUnit - 1)) | (fineY & (kUnit - 1)) << kFractionYShift;
        entries[column] = {inside ? offset : kOutside.X, inside ? fractions : kOutside.Y};
    }
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(ReadRow);
HWY_EXPORT(LocateRow);

void LocateBetween(const PixelView& source, const float* xs, const float* ys, ESubPixel64* entries)
{
    AMBRIX_DISPATCH(LocateRow)(source, xs, ys, entries);
}

void UnwarpRow(const PixelView& source, const ESubPixel64* entries, bool interpolate, uint8_t* destination)
{
    AMBRIX_DISPATCH(ReadRow)(source, entries, interpolate, destination);
}

} // namespace Veltrane::Ambrix
#endif

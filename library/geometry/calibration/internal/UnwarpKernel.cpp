#include "geometry/calibration/internal/UnwarpKernel.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "geometry/calibration/internal/UnwarpKernel.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

namespace hn = hwy::HWY_NAMESPACE;
using namespace UnwarpEntry;

template <int kPlanes, bool kInterpolate>
void ReadPixel(const PixelView& source, ESubPixel64 entry, uint8_t* destination)
{
    const int fractionX = entry.Y & (kUnit - 1), fractionY = entry.Y >> kFractionYShift;
    const auto blend = [](int from, int to, int fraction) { return from * kUnit + (to - from) * fraction; };
    const auto read = [&](const uint8_t* upper) -> int {
        if constexpr (!kInterpolate)
            return *upper;
        const uint8_t* lower = upper + source.pitch;
        return blend(blend(upper[0], upper[kPlanes], fractionX), blend(lower[0], lower[kPlanes], fractionX),
                     fractionY) >>
               2 * kFractionBits;
    };
    for (int plane = 0; plane < kPlanes; ++plane)
        destination[plane] = static_cast<uint8_t>(entry.X < 0 ? 0 : read(source.pixels + entry.X + plane));
}

#if AMBRIX_SIMD
constexpr hn::ScalableTag<int32_t> kInts;
constexpr hn::Rebind<uint8_t, decltype(kInts)> kBytes;
constexpr int kLanes = hn::MaxLanes(kInts);
constexpr int kWordSize = sizeof(int32_t);
using Ints = hn::Vec<decltype(kInts)>;

/// The four bytes from each offset on.
HWY_INLINE Ints GatherWords(const uint8_t* base, Ints offsets)
{
    return hn::GatherOffset(kInts, reinterpret_cast<const int32_t*>(base), offsets);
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

HWY_INLINE Ints Interpolate(Ints upperLeft, Ints upperRight, Ints lowerLeft, Ints lowerRight, Ints fractions)
{
    const Ints fractionX = Byte<0>(fractions), fractionY = hn::ShiftRight<kFractionYShift>(fractions);
    return hn::ShiftRight<2 * kFractionBits>(
        Blend(Blend(upperLeft, upperRight, fractionX), Blend(lowerLeft, lowerRight, fractionX), fractionY));
}

/// Reads as many pixels as there are lanes. No word that it gathers reaches beyond the source's last pixel.
template <int kPlanes, bool kInterpolate>
HWY_INLINE void ReadPixels(const PixelView& source, const ESubPixel64* entries, uint8_t* destination)
{
    const Ints first = hn::LoadU(kInts, &entries->X), second = hn::LoadU(kInts, &entries[kLanes / 2].X);
    const Ints marked = hn::ConcatEven(kInts, second, first), fractions = hn::ConcatOdd(kInts, second, first);
    const auto isOutside = marked < hn::Zero(kInts);
    const Ints offsets = hn::IfThenZeroElse(isOutside, marked);
    const uint8_t *upper = source.pixels, *lower = upper + source.pitch;

    Ints plane0, plane1, plane2;
    if constexpr (!kInterpolate)
    {
        const int lastWord = (source.height - 1) * source.pitch + source.width * kPlanes - kWordSize;
        const Ints starts = hn::Min(offsets, hn::Set(kInts, lastWord));
        const Ints words = GatherWords(upper, starts) >> hn::ShiftLeft<3>(offsets - starts);
        plane0 = Byte<0>(words), plane1 = Byte<1>(words), plane2 = Byte<2>(words);
    }
    else if constexpr (kPlanes == 1)
    {
        const Ints a = GatherWords(upper, offsets), b = GatherWords(lower - 2, offsets);
        plane0 = Interpolate(Byte<0>(a), Byte<1>(a), Byte<2>(b), Byte<3>(b), fractions);
    }
    else
    {
        const Ints a = GatherWords(upper, offsets), b = GatherWords(upper + 2, offsets);
        const Ints c = GatherWords(lower, offsets), d = GatherWords(lower + 2, offsets);
        plane0 = Interpolate(Byte<0>(a), Byte<1>(b), Byte<0>(c), Byte<1>(d), fractions);
        plane1 = Interpolate(Byte<1>(a), Byte<2>(b), Byte<1>(c), Byte<2>(d), fractions);
        plane2 = Interpolate(Byte<2>(a), Byte<3>(b), Byte<2>(c), Byte<3>(d), fractions);
    }

    const auto bytes0 = hn::DemoteTo(kBytes, hn::IfThenZeroElse(isOutside, plane0));
    if constexpr (kPlanes == 1)
        hn::StoreU(bytes0, kBytes, destination);
    else
        hn::StoreInterleaved3(bytes0, hn::DemoteTo(kBytes, hn::IfThenZeroElse(isOutside, plane1)),
                              hn::DemoteTo(kBytes, hn::IfThenZeroElse(isOutside, plane2)), kBytes, destination);
}
#endif

/// The view is a copy, so that the compiler knows that no store changes it.
template <int kPlanes, bool kInterpolate>
void ReadRow(const PixelView source, const ESubPixel64* entries, uint8_t* destination)
{
    int x = 0;
#if AMBRIX_SIMD
    // Lanes that lie outside read the first two rows all the same.
    for (; x + kLanes <= source.width && source.height > 1; x += kLanes)
        ReadPixels<kPlanes, kInterpolate>(source, entries + x, destination + x * kPlanes);
#endif
    for (; x < source.width; ++x)
        ReadPixel<kPlanes, kInterpolate>(source, entries[x], destination + x * kPlanes);
}

void ReadAnyRow(const PixelView& source, const ESubPixel64* entries, bool interpolate, uint8_t* destination)
{
    if (source.BytesPerPixel() == 1)
        (interpolate ? ReadRow<1, true> : ReadRow<1, false>)(source, entries, destination);
    else
        (interpolate ? ReadRow<3, true> : ReadRow<3, false>)(source, entries, destination);
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(ReadAnyRow);

void UnwarpRow(const PixelView& source, const ESubPixel64* entries, bool interpolate, uint8_t* destination)
{
    HWY_DYNAMIC_DISPATCH(ReadAnyRow)(source, entries, interpolate, destination);
}

} // namespace Veltrane::Ambrix
#endif

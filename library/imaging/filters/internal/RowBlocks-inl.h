// What the filter kernels share. Included after core/engine/Simd.h, once for each instruction set.
//
// The filters have no scalar loop of their own: without vector instructions the same code runs on Highway's portable
// lanes. So they keep to operations that exist there and give the same bits everywhere.

#if defined(AMBRIX_ROW_BLOCKS_TOGGLE) == defined(HWY_TARGET_TOGGLE)
#ifdef AMBRIX_ROW_BLOCKS_TOGGLE
#undef AMBRIX_ROW_BLOCKS_TOGGLE
#else
#define AMBRIX_ROW_BLOCKS_TOGGLE
#endif

#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{

namespace hn = hwy::HWY_NAMESPACE;

template <class Lane>
constexpr hn::ScalableTag<Lane> kTag{};

template <class Lane>
using Vector = hn::Vec<hn::ScalableTag<Lane>>;

template <class Lane>
constexpr int kLanes = hn::MaxLanes(kTag<Lane>);

/// A vector of as many bytes as there are lanes of that type.
template <class Lane>
constexpr hn::Rebind<uint8_t, hn::ScalableTag<Lane>> kBytesOf{};

template <class Lane>
HWY_INLINE Vector<Lane> LoadLevels(const uint8_t* bytes)
{
    return hn::PromoteTo(kTag<Lane>, hn::LoadU(kBytesOf<Lane>, bytes));
}

/// Lanes of 16 bits saturate to 0..255; those of 32 bits must lie there.
template <class Levels>
HWY_INLINE void StoreLevels(Levels levels, uint8_t* bytes)
{
    const hn::RebindToSigned<hn::DFromV<Levels>> asSigned;
    const hn::Rebind<uint8_t, decltype(asSigned)> asBytes;
    hn::StoreU(hn::DemoteTo(asBytes, hn::BitCast(asSigned, levels)), asBytes, bytes);
}

/// Divides a sum that is not negative by a power of two, to the nearest integer and halves to the even one.
template <int shift, class Sums>
HWY_INLINE Sums ShiftRounded(Sums sum)
{
    const hn::DFromV<Sums> tag;
    const Sums odd = hn::And(hn::ShiftRight<shift>(sum), hn::Set(tag, 1));
    return hn::ShiftRight<shift>(sum + odd + hn::Set(tag, (1 << (shift - 1)) - 1));
}

/// Rounds floats or doubles of 16-bit magnitude to the nearest integer, halves to the even one: the sum with a number
/// whose last digit is the unit keeps no fraction. Highway's own rounding differs between its targets.
template <class Reals>
HWY_INLINE Reals RoundHalfToEven(Reals value)
{
    const hn::DFromV<Reals> tag;
    const Reals large = hn::Set(tag, sizeof(hn::TFromV<Reals>) == sizeof(float) ? 0x1.8p23f : 0x1.8p52f);
    return (value + large) - large;
}

/// Fills a row by calls of compute(x, block), each of which stores the bytes from x on. The last block may reach beyond
/// the row: its sources must have slack, and only the bytes inside are written.
template <int blockSize, class Compute>
HWY_INLINE void FillRow(uint8_t* row, int length, Compute compute)
{
    int x = 0;
    for (; x <= length - blockSize; x += blockSize)
        compute(x, row + x);
    if (x < length)
    {
        alignas(float) uint8_t last[blockSize];
        compute(x, last);
        std::memcpy(row + x, last, length - x);
    }
}

} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif

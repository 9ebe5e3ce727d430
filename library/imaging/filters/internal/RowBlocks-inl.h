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
#include <type_traits>
#include <utility>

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

/// The levels of one byte of each lane's worth of a whole vector of bytes, `part` 0 being the first: the pixels
/// bytes + part, bytes + part + sizeof(Lane) and so on. A mask and a shift take the arithmetic units; widening takes
/// the shuffle unit, of which a core may have only one, and a filter that widens every tap waits on it.
template <class Lane, int part>
HWY_INLINE Vector<Lane> LevelsOfPart(const uint8_t* bytes)
{
    const hn::RebindToUnsigned<hn::ScalableTag<Lane>> words;
    auto levels = hn::BitCast(words, hn::LoadU(kTag<uint8_t>, bytes));
    if constexpr (part > 0)
        levels = hn::ShiftRight<8 * part>(levels);
    if constexpr (part + 1 < static_cast<int>(sizeof(Lane)))
        levels = hn::And(levels, hn::Set(words, 0xFF));
    return hn::BitCast(kTag<Lane>, levels);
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

/// Fills a row by blocks of a whole vector of bytes, each computed in as many parts as a lane has bytes: compute(x,
/// part) gives the levels of the pixels x + part, x + part + sizeof(Lane) and so on, in 0..255, as LevelsOfPart reads
/// them. As FillRow, the last block may read beyond the row.
template <class Lane, class Compute>
HWY_INLINE void FillRowInParts(uint8_t* row, int length, Compute compute)
{
    const hn::RebindToUnsigned<hn::ScalableTag<Lane>> words;
    FillRow<kLanes<uint8_t>>(row, length, [&](int x, uint8_t* block) HWY_ATTR {
        const auto join = [&]<int... parts>(std::integer_sequence<int, parts...>) HWY_ATTR
        {
            return (hn::ShiftLeft<8 * parts>(hn::BitCast(words, compute(x, std::integral_constant<int, parts>()))) |
                    ...);
        };
        hn::StoreU(hn::BitCast(kTag<uint8_t>, join(std::make_integer_sequence<int, sizeof(Lane)>())), kTag<uint8_t>,
                   block);
    });
}

} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif

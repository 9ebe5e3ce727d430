// The vector loop of a row kernel. It follows core/engine/Simd.h and, like it, has no include guard.

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{

namespace hn = hwy::HWY_NAMESPACE;

/// Calls body(tag, x) for whole vectors of a row, the widest first and then those of 16 bytes, so that few elements are
/// left. Returns where the scalar loop takes over.
template <class Lane = uint8_t, class Body>
HWY_INLINE int ForEachVector([[maybe_unused]] int count, [[maybe_unused]] Body body)
{
    int x = 0;
#if AMBRIX_SIMD
    constexpr hn::ScalableTag<Lane> kWide;
    constexpr hn::CappedTag<Lane, 16 / sizeof(Lane)> kNarrow;
    constexpr int kWideLanes = hn::MaxLanes(kWide), kNarrowLanes = hn::MaxLanes(kNarrow);
    for (; x <= count - kWideLanes; x += kWideLanes)
        body(kWide, x);
    if constexpr (kNarrowLanes < kWideLanes)
        for (; x <= count - kNarrowLanes; x += kNarrowLanes)
            body(kNarrow, x);
#endif
    return x;
}

/// Loads one byte into each of a vector's wider lanes.
template <class Tag>
HWY_INLINE hn::Vec<Tag> LoadLevels(Tag tag, const uint8_t* levels)
{
    return hn::PromoteTo(tag, hn::LoadU(hn::Rebind<uint8_t, Tag>(), levels));
}

/// Stores each of a vector's wider lanes as one byte, saturating.
template <class Tag>
HWY_INLINE void StoreLevels(hn::Vec<Tag> values, Tag, uint8_t* levels)
{
    const hn::Rebind<uint8_t, Tag> bytes;
    hn::StoreU(hn::DemoteTo(bytes, values), bytes, levels);
}

/// Integer division, towards zero. It is exact below 2^24, and gives `undefined` for a divisor of 0.
template <class Tag>
HWY_INLINE hn::Vec<Tag> Quotient(Tag tag, hn::Vec<Tag> dividend, hn::Vec<Tag> divisor, hn::Vec<Tag> undefined)
{
    const hn::Rebind<float, Tag> floats;
    const auto quotient = hn::ConvertTo(tag, hn::ConvertTo(floats, dividend) / hn::ConvertTo(floats, divisor));
    return hn::IfThenElse(divisor == hn::Zero(tag), undefined, quotient);
}

} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

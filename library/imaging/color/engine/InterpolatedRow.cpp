#include "imaging/color/engine/InterpolatedRow.h"

#include <cstring>
#include <type_traits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/color/engine/InterpolatedRow.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

namespace hn = hwy::HWY_NAMESPACE;

/// Each component in a lane of its own: three levels of mixing take an 8-bit level to 20 bits, or 21 for a hue that
/// is counted a turn later.
template <bool hasHue>
int InterpolateRows(const IPPEngine::NodeGrid& grid, const EC24* source, EC24* destination, int count)
{
    int x = 0;
#if AMBRIX_SIMD
    constexpr int kWeightBits = 4, kSumBits = 3 * kWeightBits, kHueTurn = 255;
    const hn::ScalableTag<int32_t> tag;
    const hn::Rebind<uint8_t, decltype(tag)> bytes;
    const hn::RepartitionToWide<decltype(tag)> wide;
    const int lanes = static_cast<int>(hn::Lanes(tag));
    const int32_t along1 = grid.along1, along0 = grid.along0;
    const uint8_t* nodes = grid.nodes;
    // Highway has no integer >=: a > b - 1 stands for a >= b.
    const auto byteMask = hn::Set(tag, 0xFF), belowHalfWeight = hn::Set(tag, (1 << (kWeightBits - 1)) - 1);
    const auto half = hn::Set(tag, 1 << (kSumBits - 1)), turn = hn::Set(tag, kHueTurn),
               belowTurn = hn::Set(tag, kHueTurn - 1);

    const auto mix = [](auto first, auto second, auto weight)
                         HWY_ATTR { return hn::ShiftLeft<kWeightBits>(first) + (second - first) * weight; };
    const auto* in = reinterpret_cast<const uint8_t*>(source);
    auto* out = reinterpret_cast<uint8_t*>(destination);
    const auto load = [&](int at, auto& c0, auto& c1, auto& c2) HWY_ATTR {
        // Colour pixels lie blue, green, red in memory.
        hn::Vec<decltype(bytes)> level0, level1, level2;
        hn::LoadInterleaved3(bytes, in + 3 * at, level2, level1, level0);
        c0 = hn::PromoteTo(tag, level0), c1 = hn::PromoteTo(tag, level1), c2 = hn::PromoteTo(tag, level2);
    };
    const auto firstOf = [&](auto c0, auto c1, auto c2) HWY_ATTR {
        return hn::ShiftRightSame(c0, grid.shift) * hn::Set(tag, along0) +
               hn::ShiftRightSame(c1, grid.shift) * hn::Set(tag, along1) +
               hn::ShiftRightSame(c2, grid.shift) * hn::Set(tag, IPPEngine::NodeGrid::kNodeBytes);
    };
    // The weight of the node after a level, as the table has it: in sixteenths of a step, rounded, and for the last
    // step, which is one level shorter, by a division that a multiplication by 2^16 / span does exactly here.
    const int step = 1 << grid.shift, lastSpan = step - 1;
    const auto stepMask = hn::Set(tag, step - 1), lastStart = hn::Set(tag, 256 - step - 1);
    const auto lastHalf = hn::Set(tag, lastSpan / 2), lastReciprocal = hn::Set(tag, (65536 + lastSpan - 1) / lastSpan);
    const int sixteenthsShift = kWeightBits - grid.shift;
    const auto weightOf = [&](auto levels) HWY_ATTR {
        const auto within = hn::And(levels, stepMask);
        const auto last = hn::ShiftRight<16>((hn::ShiftLeft<kWeightBits>(within) + lastHalf) * lastReciprocal);
        return hn::IfThenElse(levels > lastStart, last, hn::ShiftLeftSame(within, sixteenthsShift));
    };
    // Where a block lies in the table, and its weights, are worked out one block ahead: the loads of the table's lines
    // then wait on nothing of the block's own, which the processor would otherwise see only one block at a time.
    struct Place
    {
        hn::Vec<decltype(tag)> after0, after1, after2, first;
    };
    const auto placeOf = [&](int at) HWY_ATTR {
        hn::Vec<decltype(tag)> c0, c1, c2;
        load(at, c0, c1, c2);
        return Place{weightOf(c0), weightOf(c1), weightOf(c2), firstOf(c0, c1, c2)};
    };
    Place next;
    if (lanes <= count)
        next = placeOf(0);
    for (; x + lanes <= count; x += lanes)
    {
        const Place place = next;
        const auto after0 = place.after0, after1 = place.after1, after2 = place.after2, first = place.first;
        if (x + 2 * lanes <= count)
            next = placeOf(x + lanes);

        // The two corners along C2 lie side by side, and one load of eight bytes takes both.
        HWY_ALIGN int32_t firsts[hn::MaxLanes(tag)];
        HWY_ALIGN int64_t pairs[4][hn::MaxLanes(tag)];
        hn::Store(first, tag, firsts);
        for (int lane = 0; lane < lanes; ++lane)
        {
            const uint8_t* cell = nodes + firsts[lane];
            std::memcpy(&pairs[0][lane], cell, 8);
            std::memcpy(&pairs[1][lane], cell + along1, 8);
            std::memcpy(&pairs[2][lane], cell + along0, 8);
            std::memcpy(&pairs[3][lane], cell + along0 + along1, 8);
        }
        hn::Vec<decltype(tag)> corners[8];
        const int halfLanes = lanes / 2;
        for (int pair = 0; pair < 4; ++pair)
        {
            // The first node is the low bytes of a pair, the second begins three bytes on. A corner's fourth byte
            // belongs to another node, and is masked off.
            const auto low = hn::Load(wide, pairs[pair]), high = hn::Load(wide, pairs[pair] + halfLanes);
            const auto second = [&](auto both) HWY_ATTR {
                return hn::BitCast(tag, hn::ShiftRight<8 * IPPEngine::NodeGrid::kNodeBytes>(both));
            };
            corners[2 * pair] = hn::ConcatEven(tag, hn::BitCast(tag, high), hn::BitCast(tag, low));
            corners[2 * pair + 1] = hn::ConcatEven(tag, second(high), second(low));
        }
        const auto mixed = [&](auto component, auto unwrap) HWY_ATTR {
            const auto at = [&](int corner) HWY_ATTR {
                return unwrap(hn::And(hn::ShiftRight<8 * decltype(component)::value>(corners[corner]), byteMask));
            };
            const auto face0 = mix(mix(at(0), at(1), after2), mix(at(2), at(3), after2), after1);
            const auto face1 = mix(mix(at(4), at(5), after2), mix(at(6), at(7), after2), after1);
            return hn::ShiftRight<kSumBits>(mix(face0, face1, after0) + half);
        };
        const auto asIs = [](auto level) HWY_ATTR { return level; };
        const auto result0 = mixed(std::integral_constant<int, 0>(), asIs);
        const auto result1 = mixed(std::integral_constant<int, 1>(), asIs);
        hn::Vec<decltype(tag)> result2;
        if constexpr (hasHue)
        {
            // The circle of hues is cut opposite the nearest node's, and those before the cut count a turn later.
            const auto zero = hn::Zero(tag);
            const auto nearest =
                first + hn::IfThenElseZero(after0 > belowHalfWeight, hn::Set(tag, along0)) +
                hn::IfThenElseZero(after1 > belowHalfWeight, hn::Set(tag, along1)) +
                hn::IfThenElseZero(after2 > belowHalfWeight, hn::Set(tag, IPPEngine::NodeGrid::kNodeBytes));
            const auto nearestHue = hn::And(
                hn::ShiftRight<16>(hn::GatherOffset(tag, reinterpret_cast<const int32_t*>(nodes), nearest)), byteMask);
            auto cut = nearestHue + hn::Set(tag, kHueTurn / 2);
            cut = cut - hn::IfThenElseZero(cut > belowTurn, turn);
            auto last = mixed(std::integral_constant<int, 2>(),
                              [&](auto hue) HWY_ATTR { return hue + hn::IfThenElseZero(hue < cut, turn); });
            last = last - hn::IfThenElseZero(nearestHue < cut, turn);
            result2 = last + hn::IfThenElseZero(last < zero, turn) - hn::IfThenElseZero(last > turn, turn);
        }
        else
            result2 = mixed(std::integral_constant<int, 2>(), asIs);
        hn::StoreInterleaved3(hn::DemoteTo(bytes, result2), hn::DemoteTo(bytes, result1), hn::DemoteTo(bytes, result0),
                              bytes, out + 3 * x);
    }
#else
    (void)grid, (void)source, (void)destination, (void)count;
#endif
    return x;
}

int InterpolateRow(const IPPEngine::NodeGrid& grid, bool hasHue, const EC24* source, EC24* destination, int count)
{
    return hasHue ? InterpolateRows<true>(grid, source, destination, count)
                  : InterpolateRows<false>(grid, source, destination, count);
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix::IPPEngine
{

HWY_EXPORT(InterpolateRow);

int InterpolateRow(const NodeGrid& grid, bool hasHue, const EC24* source, EC24* destination, int count)
{
    return AMBRIX_DISPATCH(InterpolateRow)(grid, hasHue, source, destination, count);
}

} // namespace Veltrane::Ambrix::IPPEngine
#endif

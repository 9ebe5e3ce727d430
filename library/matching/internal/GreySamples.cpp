#include "matching/internal/GreySamples.h"

#include <algorithm>
#include <cstring>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "matching/internal/GreySamples.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::ZarnMatch::HWY_NAMESPACE
{
namespace
{

namespace hn = hwy::HWY_NAMESPACE;

SampleSums SumCounted(std::span<const int16_t> samples, uint32_t threshold, uint64_t* mask)
{
    // No sample is above 255: every higher threshold counts none, as 256 does.
    const int lowest = static_cast<int>(std::min<uint32_t>(threshold, 256));
    auto* maskBytes = reinterpret_cast<uint8_t*>(mask);
    const size_t count = samples.size();
    SampleSums sums;
    size_t i = 0, maskWritten = 0; // in bytes
#if AMBRIX_SIMD
    constexpr hn::ScalableTag<int16_t> kWords;
    constexpr hn::Repartition<int32_t, decltype(kWords)> kInts;
    constexpr size_t kLanes = hn::MaxLanes(kWords);
    // The lanes are added up in 32 bits as well: a step adds at most kLanes squares of bytes to their total.
    constexpr size_t kStepsWithoutOverflow = size_t{INT32_MAX} / (kLanes * 255 * 255);
    const auto below = hn::Set(kWords, static_cast<int16_t>(lowest - 1)), ones = hn::Set(kWords, 1);
    auto p = hn::Zero(kInts), pRest = p, pp = p, ppRest = p;
    const auto add = [&](auto levels, auto counts) {
        const auto counted = hn::IfThenElseZero(counts, levels);
        p = hn::ReorderWidenMulAccumulate(kInts, counted, ones, p, pRest);
        pp = hn::ReorderWidenMulAccumulate(kInts, counted, counted, pp, ppRest);
        if (mask)
            hn::StoreMaskBits(kWords, counts, maskBytes + i / 8);
    };
    const auto flush = [&] {
        sums.p += hn::GetLane(hn::SumOfLanes(kInts, hn::Add(p, pRest)));
        sums.pp += hn::GetLane(hn::SumOfLanes(kInts, hn::Add(pp, ppRest)));
        p = pRest = pp = ppRest = hn::Zero(kInts);
    };
    for (size_t steps = 1; i + kLanes <= count; i += kLanes, ++steps)
    {
        const auto levels = hn::LoadU(kWords, samples.data() + i);
        add(levels, hn::Gt(levels, below));
        if (steps % kStepsWithoutOverflow == 0)
            flush();
    }
    maskWritten = i / 8;
    // The last few samples in one step, from a copy that holds nothing beyond them.
    if (i < count)
    {
        HWY_ALIGN int16_t last[kLanes] = {};
        std::copy(samples.begin() + ptrdiff_t(i), samples.end(), last);
        const auto valid = hn::FirstN(kWords, count - i);
        const auto levels = hn::Load(kWords, last);
        add(levels, hn::And(valid, hn::Gt(levels, below)));
        maskWritten = i / 8 + kLanes / 8;
        i = count;
    }
    flush();
#endif
    if (mask)
        std::memset(maskBytes + maskWritten, 0, CountedMaskWords(count) * sizeof(uint64_t) - maskWritten);
    for (; i < count; ++i)
    {
        const int level = samples[i];
        const bool counts = level >= lowest;
        sums.p += counts ? level : 0;
        sums.pp += counts ? level * level : 0;
        if (mask)
            mask[i / 64] |= uint64_t{counts} << (i % 64);
    }
    return sums;
}

/// Samples the stretches of a pattern of fewer than 2^16 rows and columns, and tells whether it did. The offsets of
/// eight points at a time come from vector products, so that a sample costs one load, of its pixel, where the scalar
/// loop also looks up its row; narrower vectors, which lack the product, leave the stretches to that loop. A step may
/// write on into the next stretch, which overwrites what it wrote, but never beyond the last.
bool SampleByOffsets(const uint8_t* pixels, int pitch, int lastOffset, const PatternPoint& atOrigin,
                     const PatternPoint& perX, const PatternPoint& perY, std::span<const SampleRun> stretches,
                     int16_t* samples)
{
#if AMBRIX_SIMD && HWY_TARGET <= HWY_AVX2
    // Wider vectors waste more of their lanes at the ends of short stretches than they gain.
    constexpr hn::CappedTag<int32_t, 8> kInts;
    constexpr hn::RebindToUnsigned<decltype(kInts)> kCoordinates;
    constexpr size_t kLanes = hn::MaxLanes(kInts);
    // As in the scalar loop, both coordinates lie in [0, 2^32) at every point of a stretch, so that they are exact in
    // 32 bits, whatever wraps in the steps between.
    const auto Lanes = [&](int64_t step) {
        return hn::Mul(hn::Iota(kCoordinates, 0), hn::Set(kCoordinates, static_cast<uint32_t>(step)));
    };
    const auto alongU = Lanes(perX.u), alongV = Lanes(perX.v);
    const auto stepU = hn::Set(kCoordinates, static_cast<uint32_t>(perX.u) * uint32_t{kLanes});
    const auto stepV = hn::Set(kCoordinates, static_cast<uint32_t>(perX.v) * uint32_t{kLanes});
    const auto rowBytes = hn::Set(kInts, pitch), lowest = hn::Zero(kInts), highest = hn::Set(kInts, lastOffset);
    const size_t end = stretches.back().first + size_t(stretches.back().length);
    HWY_ALIGN int32_t offsets[kLanes];
    for (const SampleRun& stretch : stretches)
    {
        const PatternPoint start = atOrigin.Plus(perY, stretch.y).Plus(perX, stretch.x);
        auto u = hn::Add(hn::Set(kCoordinates, static_cast<uint32_t>(start.u)), alongU);
        auto v = hn::Add(hn::Set(kCoordinates, static_cast<uint32_t>(start.v)), alongV);
        for (size_t i = 0; i < size_t(stretch.length); i += kLanes, u = hn::Add(u, stepU), v = hn::Add(v, stepV))
        {
            const auto offset = hn::Add(hn::Mul(hn::BitCast(kInts, hn::ShiftRight<kFractionBits>(v)), rowBytes),
                                        hn::BitCast(kInts, hn::ShiftRight<kFractionBits>(u)));
            // Lanes beyond the stretch may point anywhere: kept in the pattern, they read nothing beyond it.
            hn::Store(hn::Min(hn::Max(offset, lowest), highest), kInts, offsets);
            int16_t* const line = samples + stretch.first + i;
            if (stretch.first + i + kLanes <= end)
            {
                // The last step of a stretch often needs half its lanes or fewer, which most stretches of a turned
                // pattern, being of like lengths, tell alike.
                if (size_t(stretch.length) - i <= kLanes / 2)
                    for (size_t lane = 0; lane < kLanes / 2; ++lane)
                        line[lane] = pixels[offsets[lane]];
                else
                    for (size_t lane = 0; lane < kLanes; ++lane)
                        line[lane] = pixels[offsets[lane]];
            }
            else
                for (size_t lane = 0; lane < end - stretch.first - i; ++lane)
                    line[lane] = pixels[offsets[lane]];
        }
    }
    return true;
#else
    (void)pixels, (void)pitch, (void)lastOffset, (void)atOrigin, (void)perX, (void)perY, (void)stretches, (void)samples;
    return false;
#endif
}

} // namespace
} // namespace Veltrane::Ambrix::ZarnMatch::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix::ZarnMatch
{

HWY_EXPORT(SumCounted);
HWY_EXPORT(SampleByOffsets);

void SampleGreyStretches(const PixelView& pattern, const PatternPoint& atOrigin, const PatternPoint& perX,
                         const PatternPoint& perY, std::span<const SampleRun> stretches, int16_t* samples)
{
    if (stretches.empty())
        return;
    const uint8_t* const pixels = pattern.pixels;
    const ptrdiff_t pitch = pattern.pitch;
    constexpr int kMostSides = 1 << (32 - kFractionBits);
    if (const int64_t lastOffset = (pattern.height - 1) * pitch + pattern.width - 1;
        pattern.width < kMostSides && pattern.height < kMostSides && pitch > 0 && lastOffset <= INT32_MAX &&
        AMBRIX_DISPATCH(SampleByOffsets)(pixels, static_cast<int>(pitch), static_cast<int>(lastOffset), atOrigin, perX,
                                         perY, stretches, samples))
        return;
    // Without the vectors, the rows of most patterns are looked up in a table, which costs less than a product for each
    // sample.
    constexpr int kMostTableRows = 1024; // 8 kB
    if (pattern.width < (1 << (32 - kFractionBits)) && pattern.height <= kMostTableRows)
    {
        const uint8_t* rows[kMostTableRows];
        for (int y = 0; y < pattern.height; ++y)
            rows[y] = pixels + ptrdiff_t{y} * pitch;
        // A point's two coordinates packed in one word, v above u: both lie in [0, 2^32) at every point of a stretch,
        // so that one addition of the packed step moves both, exactly.
        const uint64_t step = (uint64_t(perX.v) << 32) + uint64_t(perX.u);
        for (const SampleRun& stretch : stretches)
        {
            const PatternPoint start = atOrigin.Plus(perY, stretch.y).Plus(perX, stretch.x);
            uint64_t point = (uint64_t(start.v) << 32) + uint64_t(start.u);
            int16_t* const line = samples + stretch.first;
            for (int i = 0; i < stretch.length; ++i, point += step)
                line[i] = rows[point >> (32 + kFractionBits)][static_cast<uint32_t>(point) >> kFractionBits];
        }
        return;
    }
    for (const SampleRun& stretch : stretches)
    {
        PatternPoint point = atOrigin.Plus(perY, stretch.y).Plus(perX, stretch.x);
        int16_t* const line = samples + stretch.first;
        for (int i = 0; i < stretch.length; ++i, point = point.Plus(perX, 1))
            line[i] = pixels[(point.v >> kFractionBits) * pitch + (point.u >> kFractionBits)];
    }
}

SampleSums SumCountedSamples(std::span<const int16_t> samples, uint32_t threshold, uint64_t* mask)
{
    return AMBRIX_DISPATCH(SumCounted)(samples, threshold, mask);
}

} // namespace Veltrane::Ambrix::ZarnMatch
#endif

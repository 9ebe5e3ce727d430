#include "matching/internal/CorrelationSums.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "matching/internal/CorrelationSums.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::ZarnMatch::HWY_NAMESPACE
{
namespace
{

namespace hn = hwy::HWY_NAMESPACE;

#if AMBRIX_SIMD
/// Sums in 32-bit lanes, as many samples at a time as a vector of the descriptor holds.
template <class Words>
class LaneSums
{
public:
    static constexpr Words kWords{};
    static constexpr int kLanes = static_cast<int>(hn::MaxLanes(kWords));

    LaneSums() { Clear(); }

    /// Leaves out the first `skipped` samples.
    void Add(const uint8_t* image, const int16_t* samples, int skipped, ImageSums& total)
    {
        const auto all = hn::PromoteTo(kWords, hn::LoadU(hn::Rebind<uint8_t, Words>(), image));
        const auto levels = hn::IfThenZeroElse(hn::FirstN(kWords, skipped), all);
        Accumulate(levels, hn::LoadU(kWords, samples), total);
    }

#if !HWY_MEM_OPS_MIGHT_FAULT
    /// A run shorter than kLanes, in one step that reads no byte beyond it.
    void AddShortRun(const uint8_t* image, const int16_t* pattern, int length, ImageSums& total)
    {
        constexpr hn::Rebind<uint8_t, Words> kBytes;
        const auto levels = hn::PromoteTo(kWords, hn::MaskedLoad(hn::FirstN(kBytes, length), kBytes, image));
        Accumulate(levels, hn::MaskedLoad(hn::FirstN(kWords, length), kWords, pattern), total);
    }
#endif

    /// A run of at least kLanes samples. The last step ends with the run, and leaves out what it shares with the one
    /// before.
    void AddRun(const uint8_t* image, const int16_t* pattern, int length, ImageSums& total)
    {
        const int last = length - kLanes;
        int x = 0;
        for (; x < last; x += kLanes)
            Add(image + x, pattern + x, 0, total);
        Add(image + last, pattern + last, x - last, total);
    }

    void Flush(ImageSums& total)
    {
        // Summing the lanes costs more than a short run: a place of a small pattern may never use these sums.
        if (!m_used)
            return;
        total.i += SumOfLanes(m_i + m_iRest);
        total.ii += SumOfLanes(m_ii + m_iiRest);
        total.ip += SumOfLanes(m_ip + m_ipRest);
        Clear();
    }

#if !HWY_MEM_OPS_MIGHT_FAULT
    /// kLanes samples, as bytes.
    void AddBytes(const uint8_t* image, const uint8_t* pattern, ImageSums& total)
    {
        constexpr hn::Rebind<uint8_t, Words> kBytes;
        Accumulate(hn::PromoteTo(kWords, hn::LoadU(kBytes, image)), hn::PromoteTo(kWords, hn::LoadU(kBytes, pattern)),
                   total);
    }

    /// Fewer than kLanes samples, as bytes, in a step that reads no byte beyond them.
    void AddFewBytes(const uint8_t* image, const uint8_t* pattern, int count, ImageSums& total)
    {
        constexpr hn::Rebind<uint8_t, Words> kBytes;
        const auto bytes = hn::FirstN(kBytes, count);
        Accumulate(hn::PromoteTo(kWords, hn::MaskedLoad(bytes, kBytes, image)),
                   hn::PromoteTo(kWords, hn::MaskedLoad(bytes, kBytes, pattern)), total);
    }
#endif

private:
    /// Widened before they are added: a lane may hold up to 2^29, and a vector sixteen lanes.
    static int64_t SumOfLanes(hn::Vec<hn::Repartition<int32_t, Words>> sums)
    {
        constexpr hn::Repartition<int32_t, Words> kLanes32;
        constexpr hn::Half<decltype(kLanes32)> kHalf;
        constexpr hn::Rebind<int64_t, decltype(kHalf)> kWide;
        const auto wide =
            hn::Add(hn::PromoteTo(kWide, hn::LowerHalf(kHalf, sums)), hn::PromoteTo(kWide, hn::UpperHalf(kHalf, sums)));
        return hn::GetLane(hn::SumOfLanes(kWide, wide));
    }

    template <class Levels, class Samples>
    void Accumulate(Levels levels, Samples pattern, ImageSums& total)
    {
        m_i = hn::ReorderWidenMulAccumulate(kInts, levels, hn::Set(kWords, 1), m_i, m_iRest);
        m_ii = hn::ReorderWidenMulAccumulate(kInts, levels, levels, m_ii, m_iiRest);
        m_ip = hn::ReorderWidenMulAccumulate(kInts, levels, pattern, m_ip, m_ipRest);
        m_used = true;
        if (++m_steps == kStepsWithoutOverflow)
            Flush(total);
    }

    void Clear()
    {
        m_i = m_ii = m_ip = m_iRest = m_iiRest = m_ipRest = hn::Zero(kInts);
        m_steps = 0;
        m_used = false;
    }

    // Each step adds at most two products of bytes to a lane.
    static constexpr int kStepsWithoutOverflow = 4095;
    static constexpr hn::Repartition<int32_t, Words> kInts{};

    hn::Vec<decltype(kInts)> m_i, m_ii, m_ip, m_iRest, m_iiRest, m_ipRest;
    int m_steps;
    bool m_used;
};

/// Long runs take the widest vectors, shorter ones sixteen or eight samples at a time.
using WideSums = LaneSums<hn::ScalableTag<int16_t>>;
#if HWY_MAX_BYTES >= 32
using MiddleSums = LaneSums<hn::Full256<int16_t>>;
#endif
using NarrowSums = LaneSums<hn::Full128<int16_t>>;
#endif

ImageSums SumAtOnePlace(std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin, int pitch)
{
    ImageSums sums;
#if AMBRIX_SIMD
    WideSums wide;
#if HWY_MAX_BYTES >= 32
    MiddleSums middle;
#endif
    NarrowSums narrow;
#endif
    for (const SampleRun& run : runs)
    {
        const uint8_t* image = origin + (ptrdiff_t{run.y} * pitch + run.x);
        const int16_t* pattern = samples + run.first;
#if AMBRIX_SIMD
        if (run.length >= WideSums::kLanes)
        {
            wide.AddRun(image, pattern, run.length, sums);
            continue;
        }
#if !HWY_MEM_OPS_MIGHT_FAULT
        // A shorter run takes one masked step of the narrowest vector that holds it. A turned pattern that is long
        // and thin crosses the rows in many short runs, which would each end in a sum of vector lanes.
        if (run.length <= NarrowSums::kLanes)
            narrow.AddShortRun(image, pattern, run.length, sums);
#if HWY_MAX_BYTES >= 32
        else if (run.length <= MiddleSums::kLanes)
            middle.AddShortRun(image, pattern, run.length, sums);
#endif
        else
            wide.AddShortRun(image, pattern, run.length, sums);
        continue;
#else
#if HWY_MAX_BYTES >= 32
        if (run.length >= MiddleSums::kLanes)
        {
            middle.AddRun(image, pattern, run.length, sums);
            continue;
        }
#endif
        if (run.length >= NarrowSums::kLanes)
        {
            narrow.AddRun(image, pattern, run.length, sums);
            continue;
        }
#endif
#endif
        for (int x = 0; x < run.length; ++x)
        {
            sums.i += image[x];
            sums.ii += image[x] * image[x];
            sums.ip += image[x] * pattern[x];
        }
    }
#if AMBRIX_SIMD
    wide.Flush(sums);
#if HWY_MAX_BYTES >= 32
    middle.Flush(sums);
#endif
    narrow.Flush(sums);
#endif
    return sums;
}

#if AMBRIX_SIMD && !HWY_MEM_OPS_MIGHT_FAULT
/// Empty where an offset would not fit 32 bits.
RunSteps CutIntoSteps(std::span<const SampleRun> runs, const int16_t* samples, int pitch)
{
    constexpr int kLanes = WideSums::kLanes;
    RunSteps steps;
    steps.lanes = kLanes;
    size_t whole = 0, partial = 0, count = 0;
    for (const SampleRun& run : runs)
    {
        const int64_t offset = int64_t{run.y} * pitch + run.x;
        if (offset < INT32_MIN || offset + run.length > INT32_MAX)
            return steps;
        whole += size_t(run.length / kLanes);
        partial += run.length % kLanes != 0;
        count += size_t(run.length);
    }
    steps.whole.reserve(whole);
    steps.partial.reserve(partial);
    steps.samples.resize(count);
    // The samples are bytes of the pattern.
    uint8_t* wholeSamples = steps.samples.data();
    uint8_t* partialSamples = wholeSamples + whole * kLanes;
    for (const SampleRun& run : runs)
    {
        const int32_t offset = run.y * pitch + run.x;
        const int16_t* pattern = samples + run.first;
        int x = 0;
        for (; x + kLanes <= run.length; x += kLanes)
        {
            steps.whole.push_back(offset + x);
            wholeSamples = std::copy(pattern + x, pattern + x + kLanes, wholeSamples);
        }
        if (x < run.length)
        {
            steps.partial.push_back({offset + x, run.length - x});
            partialSamples = std::copy(pattern + x, pattern + run.length, partialSamples);
        }
    }
    return steps;
}
#endif

ImageSums SumAlongSteps(RunSteps& steps, std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin,
                        int pitch)
{
#if AMBRIX_SIMD && !HWY_MEM_OPS_MIGHT_FAULT
    if (steps.lanes != WideSums::kLanes)
        steps = CutIntoSteps(runs, samples, pitch);
    if (!runs.empty() && steps.samples.empty())
        return SumAtOnePlace(runs, samples, origin, pitch);

    ImageSums sums;
    WideSums wide;
    const uint8_t* pattern = steps.samples.data();
    for (const int32_t offset : steps.whole)
    {
        wide.AddBytes(origin + offset, pattern, sums);
        pattern += WideSums::kLanes;
    }
    for (const RunSteps::Partial& step : steps.partial)
    {
        wide.AddFewBytes(origin + step.offset, pattern, step.count, sums);
        pattern += step.count;
    }
    wide.Flush(sums);
    return sums;
#else
    (void)steps;
    return SumAtOnePlace(runs, samples, origin, pitch);
#endif
}

#if AMBRIX_SIMD
/// Sums the places from the first onwards, as many at a time as a vector of the descriptor holds, while there are that
/// many; the last step ends with the places, and does again some that the one before did. Returns the next place.
template <class Ints>
int SumPlacesAlongRow(Ints ints, std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin,
                      int pitch, std::span<ImageSums> sums, int place)
{
    const int count = static_cast<int>(sums.size());
    constexpr int kLanes = static_cast<int>(hn::MaxLanes(ints));
    for (; count >= kLanes && place < count; place += kLanes)
    {
        place = std::min(place, count - kLanes);
        auto i = hn::Zero(ints), ii = i, ip = i;
        for (const SampleRun& run : runs)
        {
            const uint8_t* image = origin + (ptrdiff_t{run.y} * pitch + run.x + place);
            for (int x = 0; x < run.length; ++x)
            {
                const auto levels = hn::PromoteTo(ints, hn::LoadU(hn::Rebind<uint8_t, Ints>(), image + x));
                i += levels;
                ii += levels * levels;
                ip += levels * hn::Set(ints, samples[run.first + x]);
            }
        }

        int32_t stored[3][kLanes];
        hn::StoreU(i, ints, stored[0]);
        hn::StoreU(ii, ints, stored[1]);
        hn::StoreU(ip, ints, stored[2]);
        for (int lane = 0; lane < kLanes; ++lane)
            sums[place + lane] = {stored[0][lane], stored[1][lane], stored[2][lane]};
    }
    return place;
}

#if !HWY_MEM_OPS_MIGHT_FAULT
/// Fewer places than a vector of the descriptor holds, in one step whose loads stop at the last of them.
template <class Ints>
void SumFewPlacesAlongRow(Ints ints, std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin,
                          int pitch, std::span<ImageSums> sums)
{
    const int count = static_cast<int>(sums.size());
    constexpr hn::Rebind<uint8_t, Ints> kBytes;
    const auto places = hn::FirstN(kBytes, count);
    auto i = hn::Zero(ints), ii = i, ip = i;
    for (const SampleRun& run : runs)
    {
        const uint8_t* image = origin + (ptrdiff_t{run.y} * pitch + run.x);
        for (int x = 0; x < run.length; ++x)
        {
            const auto levels = hn::PromoteTo(ints, hn::MaskedLoad(places, kBytes, image + x));
            i += levels;
            ii += levels * levels;
            ip += levels * hn::Set(ints, samples[run.first + x]);
        }
    }

    constexpr int kLanes = static_cast<int>(hn::MaxLanes(ints));
    int32_t stored[3][kLanes];
    hn::StoreU(i, ints, stored[0]);
    hn::StoreU(ii, ints, stored[1]);
    hn::StoreU(ip, ints, stored[2]);
    for (int lane = 0; lane < count; ++lane)
        sums[lane] = {stored[0][lane], stored[1][lane], stored[2][lane]};
}
#endif
#endif

void SumAlongRow(std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin, int pitch,
                 std::span<ImageSums> sums)
{
    const int count = static_cast<int>(sums.size());
    int place = 0;
#if AMBRIX_SIMD
#if !HWY_MEM_OPS_MIGHT_FAULT
    // Fewer places than the widest vector holds take one step of the narrowest vector that holds them, unless they
    // are fewer than the narrowest holds: those go one by one.
    const int narrowest = static_cast<int>(hn::MaxLanes(hn::Full128<int32_t>()));
    if (count >= narrowest && count < static_cast<int>(hn::MaxLanes(hn::ScalableTag<int32_t>())))
    {
        if (count == narrowest)
            SumFewPlacesAlongRow(hn::Full128<int32_t>(), runs, samples, origin, pitch, sums);
#if HWY_MAX_BYTES >= 32
        else if (count <= static_cast<int>(hn::MaxLanes(hn::Full256<int32_t>())))
            SumFewPlacesAlongRow(hn::Full256<int32_t>(), runs, samples, origin, pitch, sums);
#endif
        else
            SumFewPlacesAlongRow(hn::ScalableTag<int32_t>(), runs, samples, origin, pitch, sums);
        return;
    }
#endif
    // The few places of a small search take the narrow vectors, which would otherwise go one by one.
    place = SumPlacesAlongRow(hn::ScalableTag<int32_t>(), runs, samples, origin, pitch, sums, place);
#if HWY_MAX_BYTES >= 32
    place = SumPlacesAlongRow(hn::Full256<int32_t>(), runs, samples, origin, pitch, sums, place);
#endif
    place = SumPlacesAlongRow(hn::Full128<int32_t>(), runs, samples, origin, pitch, sums, place);
#endif
    for (; place < count; ++place)
        sums[place] = SumAtOnePlace(runs, samples, origin + place, pitch);
}

} // namespace
} // namespace Veltrane::Ambrix::ZarnMatch::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix::ZarnMatch
{

HWY_EXPORT(SumAtOnePlace);
HWY_EXPORT(SumAlongSteps);
HWY_EXPORT(SumAlongRow);

ImageSums SumRuns(std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin, int pitch)
{
    return HWY_DYNAMIC_DISPATCH(SumAtOnePlace)(runs, samples, origin, pitch);
}

ImageSums SumSteps(RunSteps& steps, std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin,
                   int pitch)
{
    return HWY_DYNAMIC_DISPATCH(SumAlongSteps)(steps, runs, samples, origin, pitch);
}

void SumRunsAlongRow(std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin, int pitch,
                     std::span<ImageSums> sums)
{
    HWY_DYNAMIC_DISPATCH(SumAlongRow)(runs, samples, origin, pitch, sums);
}

} // namespace Veltrane::Ambrix::ZarnMatch
#endif

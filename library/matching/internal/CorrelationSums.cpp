#include "matching/internal/CorrelationSums.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <type_traits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "matching/internal/CorrelationSums.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::ZarnMatch::HWY_NAMESPACE
{
namespace
{

namespace hn = hwy::HWY_NAMESPACE;

// The ways below take the same steps on every instruction set, in vectors of its widths; none loads under a mask,
// which the narrower sets do not have for bytes and words. A load that would reach beyond a run reads only what the
// caller says the image holds, and its lanes beyond the run count nothing.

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
    template <bool counted = true>
    void Add(const uint8_t* image, const int16_t* samples, int skipped, ImageSums& total)
    {
        const auto all = hn::PromoteTo(kWords, hn::LoadU(hn::Rebind<uint8_t, Words>(), image));
        const auto levels = hn::IfThenZeroElse(hn::FirstN(kWords, skipped), all);
        Accumulate<counted>(levels, hn::LoadU(kWords, samples), total);
    }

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

    /// Image bytes widened to words, and the samples under them. Uncounted steps are those of a sum known to take at
    /// most kStepsWithoutOverflow steps, which sets `Used` itself: the lanes need no flush before the end.
    template <bool counted = true, class Levels, class Samples>
    void Accumulate(Levels levels, Samples pattern, ImageSums& total)
    {
        m_i = hn::ReorderWidenMulAccumulate(kInts, levels, hn::Set(kWords, 1), m_i, m_iRest);
        m_ii = hn::ReorderWidenMulAccumulate(kInts, levels, levels, m_ii, m_iiRest);
        m_ip = hn::ReorderWidenMulAccumulate(kInts, levels, pattern, m_ip, m_ipRest);
        if constexpr (counted)
        {
            m_used = true;
            if (++m_steps == kStepsWithoutOverflow)
                Flush(total);
        }
    }

    /// For uncounted steps.
    void Used() { m_used = true; }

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

    // Each step adds at most two products of bytes to a lane.
    static constexpr int kStepsWithoutOverflow = 4095;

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

    void Clear()
    {
        m_i = m_ii = m_ip = m_iRest = m_iiRest = m_ipRest = hn::Zero(kInts);
        m_steps = 0;
        m_used = false;
    }

    static constexpr hn::Repartition<int32_t, Words> kInts{};

    hn::Vec<decltype(kInts)> m_i, m_ii, m_ip, m_iRest, m_iiRest, m_ipRest;
    int m_steps;
    bool m_used;
};

/// Long runs take the widest vectors, shorter ones eight samples at a time.
using WideSums = LaneSums<hn::ScalableTag<int16_t>>;
using NarrowSums = LaneSums<hn::Full128<int16_t>>;
static_assert(WideSums::kLanes <= SharedPieces::kLanes && SharedPieces::kLanes % WideSums::kLanes == 0 &&
              WideSums::kLanes % SharedPieces::kPieceLanes == 0);
#endif

/// Every target: the runs one by one, for places that the steps do not serve.
ImageSums SumAtOnePlace(std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin, int pitch)
{
    ImageSums sums;
#if AMBRIX_SIMD
    WideSums wide;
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
        if (run.length >= NarrowSums::kLanes)
        {
            narrow.AddRun(image, pattern, run.length, sums);
            continue;
        }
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
    narrow.Flush(sums);
#endif
    return sums;
}

#if AMBRIX_SIMD
/// The image bytes of `count` pieces, each piece's in lanes of its own.
template <int count, class Bytes>
hn::Vec<Bytes> LoadPieces(Bytes bytes, const uint8_t* origin, const int32_t* offsets)
{
    if constexpr (count == 1)
        return hn::LoadU(bytes, origin + offsets[0]);
    else
    {
        constexpr hn::Half<Bytes> kHalf;
        return hn::Combine(bytes, LoadPieces<count / 2>(kHalf, origin, offsets + count / 2),
                           LoadPieces<count / 2>(kHalf, origin, offsets));
    }
}

/// The pieces in one vector of the widest kind.
constexpr int kPiecesInVector = WideSums::kLanes / SharedPieces::kPieceLanes;
/// The vectors that the pieces of one SharedPieces take.
constexpr int kVectorsOfPieces = SharedPieces::kCount / kPiecesInVector;

/// Adds the sums of the shared pieces placed at `origin`.
template <bool counted>
void AddSharedPieces(std::span<const SharedPieces> shared, const uint8_t* origin, WideSums& wide, ImageSums& sums)
{
    constexpr hn::ScalableTag<int16_t> kWords;
    constexpr hn::Rebind<uint8_t, decltype(kWords)> kBytes;
    for (const SharedPieces& pieces : shared)
        for (int first = 0; first < SharedPieces::kCount; first += kPiecesInVector)
        {
            const auto levels =
                hn::PromoteTo(kWords, LoadPieces<kPiecesInVector>(kBytes, origin, pieces.offsets + first));
            const auto filled = hn::LoadMaskBits(kWords, pieces.filled + first);
            const auto samples = hn::BitCast(
                kWords, hn::PromoteTo(hn::RebindToUnsigned<decltype(kWords)>(),
                                      hn::LoadU(kBytes, pieces.samples + first * SharedPieces::kPieceLanes)));
            wide.Accumulate<counted>(hn::IfThenElseZero(filled, levels), samples, sums);
        }
}

// Apart from the sums, whose loops would otherwise lose their registers to it.
HWY_NOINLINE RunSteps CutIntoSteps(std::span<const SampleRun> runs, const int16_t* samples, int pitch)
{
    constexpr int kLanes = WideSums::kLanes, kPieceLanes = SharedPieces::kPieceLanes;
    RunSteps steps;
    steps.lanes = static_cast<int16_t>(kLanes);
    // A run ends in as many pieces as its samples after the steps that fill the vector take.
    size_t whole = 0, pieceCount = 0, lastSample = 0;
    int64_t lowest = 0, highest = 0;
    for (const SampleRun& run : runs)
    {
        const int64_t offset = int64_t{run.y} * pitch + run.x;
        lowest = std::min(lowest, offset);
        highest = std::max(highest, offset + run.length);
        lastSample = std::max(lastSample, run.first + size_t(run.length));
        whole += size_t(run.length / kLanes);
        pieceCount += size_t((run.length % kLanes + kPieceLanes - 1) / kPieceLanes);
    }
    if (lowest < INT32_MIN || highest + kLanes > INT32_MAX || lastSample > UINT32_MAX)
        return steps;
    // Both kinds of step are four-byte aligned and the block more, so the second starts aligned where the first ends.
    static_assert(alignof(SharedPieces) <= 4 && alignof(RunSteps::Whole) <= 4 && sizeof(SharedPieces) % 4 == 0);
    const size_t sharedCount = (pieceCount + SharedPieces::kCount - 1) / SharedPieces::kCount;
    steps.room = std::make_unique_for_overwrite<std::byte[]>(sharedCount * sizeof(SharedPieces) +
                                                             whole * sizeof(RunSteps::Whole));
    std::byte* const room = steps.room.get();
    SharedPieces* pieces = new (room) SharedPieces[sharedCount];
    RunSteps::Whole* wholeSteps = new (room + sharedCount * sizeof(SharedPieces)) RunSteps::Whole[whole];
    steps.shared = {pieces, sharedCount};
    steps.whole = {wholeSteps, whole};

    // The pieces fill the shared lanes in turn. In locals, which the stores of the steps cannot change.
    int piece = 0;
    int64_t reach = 0;
    for (const SampleRun& run : runs)
    {
        const int32_t offset = run.y * pitch + run.x;
        const auto first = static_cast<uint32_t>(run.first);
        int x = 0;
        for (; x + kLanes <= run.length; x += kLanes)
        {
            wholeSteps->offset = offset + x;
            wholeSteps->first = first + uint32_t(x);
            ++wholeSteps;
        }
        for (; x < run.length; x += kPieceLanes)
        {
            const int count = std::min(run.length - x, kPieceLanes);
            pieces->offsets[piece] = offset + x;
            // The lanes after the samples take zeros. A sample is a byte, which the narrowing keeps.
            uint8_t* const bytes = pieces->samples + piece * kPieceLanes;
            const int16_t* const from = samples + first + x;
            if (first + size_t(x + kPieceLanes) <= lastSample)
            {
                constexpr hn::Full128<int16_t> kPiece;
                static_assert(hn::MaxLanes(kPiece) == kPieceLanes);
                const auto loaded = hn::IfThenElseZero(hn::FirstN(kPiece, size_t(count)), hn::LoadU(kPiece, from));
                hn::StoreU(hn::DemoteTo(hn::Rebind<uint8_t, decltype(kPiece)>(), loaded),
                           hn::Rebind<uint8_t, decltype(kPiece)>(), bytes);
            }
            else
                for (int lane = 0; lane < kPieceLanes; ++lane)
                    bytes[lane] = lane < count ? static_cast<uint8_t>(from[lane]) : 0;
            pieces->filled[piece] = static_cast<uint8_t>((1u << count) - 1);
            reach = std::max(reach, int64_t{offset} + x + kPieceLanes);
            if (++piece == SharedPieces::kCount)
            {
                ++pieces;
                piece = 0;
            }
        }
    }
    // The pieces that the last lanes leave read the bytes of its first piece, and count none of them.
    if (piece != 0)
    {
        std::fill(pieces->offsets + piece, std::end(pieces->offsets), pieces->offsets[0]);
        std::fill(pieces->samples + piece * kPieceLanes, std::end(pieces->samples), 0);
        std::fill(pieces->filled + piece, std::end(pieces->filled), 0);
    }
    steps.reach = static_cast<int32_t>(reach);
    steps.isCut = true;
    return steps;
}
#endif

/// Every target with vectors: a place inside the image, for patterns of short runs and for the later places of a search
/// (see EMatcherPattern::ScoreAt).
ImageSums SumAlongSteps(RunSteps& steps, std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin,
                        int pitch, int64_t readable)
{
#if AMBRIX_SIMD
    if (steps.lanes != WideSums::kLanes)
        steps = CutIntoSteps(runs, samples, pitch);
    if (!steps.isCut || steps.reach > readable)
        return SumAtOnePlace(runs, samples, origin, pitch);

    ImageSums sums;
    WideSums wide;
    // The steps of most poses are too few for the lanes to overflow: their loops need not count them.
    const auto sumSteps = [&]<bool counted>(std::bool_constant<counted>) {
        for (const RunSteps::Whole& step : steps.whole)
            wide.Add<counted>(origin + step.offset, samples + step.first, 0, sums);
        AddSharedPieces<counted>(steps.shared, origin, wide, sums);
    };
    if (steps.whole.size() + steps.shared.size() * kVectorsOfPieces <= size_t{WideSums::kStepsWithoutOverflow})
    {
        sumSteps(std::false_type());
        wide.Used();
    }
    else
        sumSteps(std::true_type());
    wide.Flush(sums);
    return sums;
#else
    (void)steps;
    (void)readable;
    return SumAtOnePlace(runs, samples, origin, pitch);
#endif
}

#if AMBRIX_SIMD
/// Adds the sums of the runs placed at consecutive bytes, one place to a lane, to `i`, `ii` and `ip`.
///
/// Where the multiply-add of pairs of words works lane by lane (x86), two samples go in one step: a lane holds the byte
/// at its place in its lower word and the next byte in its upper one, and one multiply-add of pairs gives each sum of
/// two. The odd last sample of a run pairs with a zero. Every lane's sum is the same integer as one sample at a time.
template <class Ints>
void AddPlacedRuns(Ints ints, std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin, int pitch,
                   hn::Vec<Ints>& i, hn::Vec<Ints>& ii, hn::Vec<Ints>& ip)
{
    const auto levels = [ints](const uint8_t* image) {
        return hn::PromoteTo(ints, hn::LoadU(hn::Rebind<uint8_t, Ints>(), image));
    };
#if HWY_ARCH_X86
    constexpr hn::Repartition<int16_t, Ints> kWords;
    const auto ones = hn::Set(kWords, 1);
    auto unused = hn::Zero(ints);
    for (const SampleRun& run : runs)
    {
        const uint8_t* image = origin + (ptrdiff_t{run.y} * pitch + run.x);
        const int16_t* pattern = samples + run.first;
        const int length = run.length;
        for (int x = 0; x < length; x += 2)
        {
            auto pairs = levels(image + x);
            uint32_t weights = static_cast<uint16_t>(pattern[x]);
            if (x + 1 < length)
            {
                pairs = hn::Or(pairs, hn::ShiftLeft<16>(levels(image + x + 1)));
                weights |= uint32_t(static_cast<uint16_t>(pattern[x + 1])) << 16;
            }
            const auto words = hn::BitCast(kWords, pairs);
            const auto both = hn::BitCast(kWords, hn::Set(ints, static_cast<int32_t>(weights)));
            i = hn::ReorderWidenMulAccumulate(ints, words, ones, i, unused);
            ii = hn::ReorderWidenMulAccumulate(ints, words, words, ii, unused);
            ip = hn::ReorderWidenMulAccumulate(ints, words, both, ip, unused);
        }
    }
#else
    for (const SampleRun& run : runs)
    {
        const uint8_t* image = origin + (ptrdiff_t{run.y} * pitch + run.x);
        for (int x = 0; x < run.length; ++x)
        {
            const auto at = levels(image + x);
            i += at;
            ii += at * at;
            ip += at * hn::Set(ints, samples[run.first + x]);
        }
    }
#endif
}

/// Stores the first `count` lanes of the sums.
template <class Ints>
void StoreLanes(Ints ints, hn::Vec<Ints> i, hn::Vec<Ints> ii, hn::Vec<Ints> ip, int count, ImageSums* sums)
{
    constexpr int kLanes = static_cast<int>(hn::MaxLanes(ints));
    int32_t stored[3][kLanes];
    hn::StoreU(i, ints, stored[0]);
    hn::StoreU(ii, ints, stored[1]);
    hn::StoreU(ip, ints, stored[2]);
    for (int lane = 0; lane < count; ++lane)
        sums[lane] = {stored[0][lane], stored[1][lane], stored[2][lane]};
}

/// Every target with vectors: the places from `place` onwards, as many at a time as a vector of the descriptor holds.
/// The last step ends with the places, and does again some that the one before did; where the places are fewer than
/// the lanes, one step fills as many lanes as there are places, if the `spill` bytes that the image holds beyond the
/// last place's runs are enough for the rest. Returns the next place.
template <class Ints>
int SumPlacesAlongRow(Ints ints, std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin,
                      int pitch, int64_t spill, std::span<ImageSums> sums, int place)
{
    const int count = static_cast<int>(sums.size());
    constexpr int kLanes = static_cast<int>(hn::MaxLanes(ints));
    // The lanes beyond the places read as many bytes beyond the last place's.
    if (count < kLanes && spill < kLanes - count)
        return place;
    for (; place < count; place += kLanes)
    {
        place = std::max(0, std::min(place, count - kLanes));
        auto i = hn::Zero(ints), ii = i, ip = i;
        AddPlacedRuns(ints, runs, samples, origin + place, pitch, i, ii, ip);
        StoreLanes(ints, i, ii, ip, std::min(kLanes, count - place), sums.data() + place);
    }
    return place;
}
#endif

#if AMBRIX_SIMD && HWY_ARCH_X86
/// The most places that one step of SumPlacesInPairs takes: each of its two blocks of four lanes finds its bytes in the
/// same load of sixteen.
constexpr int kMostPlacesInPairs = 8;
/// Fewer places go one by one.
constexpr int kFewestPlacesInPairs = 3;
/// How many bytes from a run's byte on a load of SumPlacesInPairs reads.
constexpr int kPairLoadBytes = 16;

template <class Ints>
void SumPlacesInPairs(Ints ints, std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin,
                      int pitch, std::span<ImageSums> sums)
{
    constexpr hn::Full128<uint8_t> kLoaded;
    static_assert(hn::MaxLanes(kLoaded) == kPairLoadBytes);
    constexpr hn::Repartition<uint8_t, Ints> kBytes;
    constexpr hn::Repartition<int16_t, Ints> kWords;
    constexpr int kLanes = static_cast<int>(hn::MaxLanes(ints));
    static_assert(kLanes <= kMostPlacesInPairs);
    constexpr uint8_t kZero = 0x80; // a shuffle's index that gives a zero byte

    alignas(32) uint8_t pairIndices[4 * kLanes], singleIndices[4 * kLanes];
    for (int lane = 0; lane < kLanes; ++lane)
    {
        const auto at = static_cast<uint8_t>(lane);
        const uint8_t pair[4] = {at, kZero, static_cast<uint8_t>(at + 1), kZero}, single[4] = {at, kZero, kZero, kZero};
        std::copy_n(pair, 4, pairIndices + 4 * lane);
        std::copy_n(single, 4, singleIndices + 4 * lane);
    }
    const auto pairs = hn::Load(kBytes, pairIndices), singles = hn::Load(kBytes, singleIndices);
    const auto spread = [](hn::Vec<decltype(kLoaded)> loaded) {
        if constexpr (kLanes > 4)
            return hn::Combine(hn::Repartition<uint8_t, Ints>(), loaded, loaded);
        else
            return loaded;
    };

    const auto ones = hn::Set(kWords, 1);
    auto i = hn::Zero(ints), ii = i, ip = i, unused = i;
    const auto add = [&](hn::Vec<decltype(kWords)> levels, int32_t weights) {
        const auto pattern = hn::BitCast(kWords, hn::Set(ints, weights));
        i = hn::ReorderWidenMulAccumulate(ints, levels, ones, i, unused);
        ii = hn::ReorderWidenMulAccumulate(ints, levels, levels, ii, unused);
        ip = hn::ReorderWidenMulAccumulate(ints, levels, pattern, ip, unused);
    };
    for (const SampleRun& run : runs)
    {
        const uint8_t* image = origin + (ptrdiff_t{run.y} * pitch + run.x);
        const int16_t* pattern = samples + run.first;
        int x = 0;
        for (; x + 1 < run.length; x += 2)
        {
            const auto loaded = spread(hn::LoadU(kLoaded, image + x));
            int32_t weights;
            std::memcpy(&weights, pattern + x, sizeof weights); // the first sample in the lower word
            add(hn::BitCast(kWords, hn::TableLookupBytesOr0(loaded, pairs)), weights);
        }
        if (x < run.length)
        {
            const auto loaded = spread(hn::LoadU(kLoaded, image + x));
            add(hn::BitCast(kWords, hn::TableLookupBytesOr0(loaded, singles)), static_cast<uint16_t>(pattern[x]));
        }
    }
    StoreLanes(ints, i, ii, ip, static_cast<int>(sums.size()), sums.data());
}
#endif

void SumAlongRow(std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin, int pitch,
                 int64_t readable, std::span<ImageSums> sums)
{
    const int count = static_cast<int>(sums.size());
    int place = 0;
#if AMBRIX_SIMD
    // The bytes that the image holds beyond the last place's runs: at the first place, they end at `far`.
    int64_t far = 0;
    for (const SampleRun& run : runs)
        far = std::max(far, int64_t{run.y} * pitch + run.x + run.length);
    const int64_t spill = readable - (far + count - 1);
#if HWY_ARCH_X86
    // Up to 256 bits, the places of every row in steps of pairs, eight at a time or four; on AVX-512 only up to eight
    // places, beyond which its sixteen lanes do them one sample at a time.
    constexpr hn::CappedTag<int32_t, kMostPlacesInPairs> kPairLanes;
    constexpr int kLanesInPairs = static_cast<int>(hn::MaxLanes(kPairLanes));
    constexpr int kMostPairedPlaces = HWY_MAX_BYTES >= 64 ? kMostPlacesInPairs : INT_MAX;
    if (count >= kFewestPlacesInPairs && count <= kMostPairedPlaces &&
        spill >= kPairLoadBytes - std::min(count, kLanesInPairs))
    {
        if (count <= 4)
        {
            SumPlacesInPairs(hn::Full128<int32_t>(), runs, samples, origin, pitch, sums);
            return;
        }
        // The last step ends with the places, and does again some that the one before did.
        for (; place < count; place += kLanesInPairs)
        {
            place = std::max(0, std::min(place, count - kLanesInPairs));
            SumPlacesInPairs(kPairLanes, runs, samples, origin + place, pitch,
                             sums.subspan(size_t(place), size_t(std::min(kLanesInPairs, count - place))));
        }
        return;
    }
#endif
    // The few places of a small search take the narrow vectors, which would otherwise go one by one.
    place = SumPlacesAlongRow(hn::ScalableTag<int32_t>(), runs, samples, origin, pitch, spill, sums, place);
#if HWY_MAX_BYTES >= 64
    place = SumPlacesAlongRow(hn::Full256<int32_t>(), runs, samples, origin, pitch, spill, sums, place);
#endif
    place = SumPlacesAlongRow(hn::Full128<int32_t>(), runs, samples, origin, pitch, spill, sums, place);
#else
    (void)readable;
#endif
    for (; place < count; ++place)
        sums[place] = SumAtOnePlace(runs, samples, origin + place, pitch);
}

double Correlation(double joint, double imageSpread, const PatternTotals& pattern, Contrast contrast)
{
    if (!(imageSpread > 0 && pattern.spread > 0))
        return -1;
    double score = joint / std::sqrt(imageSpread * pattern.spread);
    if (contrast == Contrast::Inverted || (contrast == Contrast::Absolute && score < 0))
        score = -score;
    return score;
}

void ScoresAlongRow(std::span<const ImageSums> sums, int step, const PatternTotals& pattern, Contrast contrast,
                    std::span<float> scores)
{
    const size_t count = scores.size();
    const double n = double(pattern.n), p = double(pattern.p);
    size_t place = 0;
#if AMBRIX_SIMD
    constexpr hn::ScalableTag<double> kDoubles;
    constexpr size_t kLanes = hn::MaxLanes(kDoubles);
    constexpr hn::Rebind<float, decltype(kDoubles)> kFloats;
    const auto lanesN = hn::Set(kDoubles, n), lanesP = hn::Set(kDoubles, p);
    const auto spread = hn::Set(kDoubles, pattern.spread), zero = hn::Zero(kDoubles);
    const auto isDefined = hn::Gt(spread, zero);
    // The scores of `lanes` places from `place` on, in the first lanes.
    const auto scoreLanes = [&](size_t lanes) {
        HWY_ALIGN double levels[kLanes] = {}, squares[kLanes] = {}, products[kLanes] = {};
        for (size_t lane = 0; lane < lanes; ++lane)
        {
            const ImageSums& at = sums[(place + lane) * step];
            levels[lane] = double(at.i);
            squares[lane] = double(at.ii);
            products[lane] = double(at.ip);
        }
        const auto i = hn::Load(kDoubles, levels);
        const auto imageSpread = hn::Sub(hn::Mul(lanesN, hn::Load(kDoubles, squares)), hn::Mul(i, i));
        const auto joint = hn::Sub(hn::Mul(lanesN, hn::Load(kDoubles, products)), hn::Mul(i, lanesP));
        auto score = hn::Div(joint, hn::Sqrt(hn::Mul(imageSpread, spread)));
        if (contrast == Contrast::Inverted)
            score = hn::Neg(score);
        else if (contrast == Contrast::Absolute)
            score = hn::IfThenElse(hn::Lt(score, zero), hn::Neg(score), score);
        score = hn::IfThenElse(hn::And(isDefined, hn::Gt(imageSpread, zero)), score, hn::Set(kDoubles, -1.0));
        return hn::DemoteTo(kFloats, score);
    };
    for (; place + kLanes <= count; place += kLanes)
        hn::StoreU(scoreLanes(kLanes), kFloats, scores.data() + place);
    // The last few places fill a vector with flat ones, whose scores are dropped.
    if (place < count)
    {
        HWY_ALIGN float last[kLanes];
        hn::Store(scoreLanes(count - place), kFloats, last);
        std::copy_n(last, count - place, scores.data() + place);
        place = count;
    }
#endif
    for (; place < count; ++place)
    {
        const ImageSums& at = sums[place * step];
        const double i = double(at.i);
        const double imageSpread = n * double(at.ii) - i * i, joint = n * double(at.ip) - i * p;
        scores[place] = static_cast<float>(Correlation(joint, imageSpread, pattern, contrast));
    }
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
HWY_EXPORT(ScoresAlongRow);

ImageSums SumRuns(std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin, int pitch)
{
    return AMBRIX_DISPATCH(SumAtOnePlace)(runs, samples, origin, pitch);
}

ImageSums SumSteps(RunSteps& steps, std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin,
                   int pitch, int64_t readable)
{
    return AMBRIX_DISPATCH(SumAlongSteps)(steps, runs, samples, origin, pitch, readable);
}

void SumRunsAlongRow(std::span<const SampleRun> runs, const int16_t* samples, const uint8_t* origin, int pitch,
                     int64_t readable, std::span<ImageSums> sums)
{
    AMBRIX_DISPATCH(SumAlongRow)(runs, samples, origin, pitch, readable, sums);
}

void CorrelateAlongRow(std::span<const ImageSums> sums, int step, const PatternTotals& pattern, Contrast contrast,
                       std::span<float> scores)
{
    AMBRIX_DISPATCH(ScoresAlongRow)(sums, step, pattern, contrast, scores);
}

} // namespace Veltrane::Ambrix::ZarnMatch
#endif

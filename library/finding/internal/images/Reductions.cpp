#include "finding/internal/images/Reductions.h"

#include <algorithm>
#include <vector>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "finding/internal/images/Reductions.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::ZarnFind_Internals::HWY_NAMESPACE
{
namespace
{

#if AMBRIX_SIMD
namespace hn = hwy::HWY_NAMESPACE;
constexpr hn::ScalableTag<uint16_t> kWords;
constexpr int kLanes = hn::MaxLanes(kWords);

template <class Words>
Words WeighLanes(Words a, Words b, Words c, Words d, Words e)
{
    return a + e + hn::ShiftLeft<2>(b + c + d) + c + c;
}
#endif

constexpr int Weigh(int a, int b, int c, int d, int e)
{
    return a + 4 * b + 6 * c + 4 * d + e;
}

void SumColumns(const PixelView& source, int y, uint16_t* sums)
{
    const auto row = [&](int dy) { return source.Row(Mirrored(y + dy, source.height)); };
    const uint8_t *a = row(-2), *b = row(-1), *c = row(0), *d = row(1), *e = row(2);
    const int width = source.width;
    int x = 0;
#if AMBRIX_SIMD
    constexpr hn::Rebind<uint8_t, decltype(kWords)> kBytes;
    // The two rows that the next call reads first, at the columns weighed now, a row's time before it needs them: an
    // image larger than the cache would otherwise keep each load waiting, as rows read side by side are not fetched
    // ahead.
    const uint8_t *next = row(3), *afterNext = row(4);
    for (; x + kLanes <= width; x += kLanes)
    {
        __builtin_prefetch(next + x);
        __builtin_prefetch(afterNext + x);
        hn::StoreU(
            WeighLanes(hn::PromoteTo(kWords, hn::LoadU(kBytes, a + x)), hn::PromoteTo(kWords, hn::LoadU(kBytes, b + x)),
                       hn::PromoteTo(kWords, hn::LoadU(kBytes, c + x)), hn::PromoteTo(kWords, hn::LoadU(kBytes, d + x)),
                       hn::PromoteTo(kWords, hn::LoadU(kBytes, e + x))),
            kWords, sums + x);
    }
#endif
    for (; x < width; ++x)
        sums[x] = static_cast<uint16_t>(Weigh(a[x], b[x], c[x], d[x], e[x]));
}

/// Reads two sums beyond each end of the row.
void HalveSums(const uint16_t* sums, int width, uint8_t* out)
{
    constexpr int kShift = 8, kHalf = 1 << (kShift - 1);
    int x = 0;
#if AMBRIX_SIMD
    constexpr hn::Repartition<int32_t, decltype(kWords)> kPairs;
    constexpr hn::Rebind<uint8_t, decltype(kPairs)> kOut;
    for (; x + kLanes <= width; x += kLanes)
    {
        const uint16_t* at = sums + x;
        const auto total = WeighLanes(hn::LoadU(kWords, at - 2), hn::LoadU(kWords, at - 1), hn::LoadU(kWords, at),
                                      hn::LoadU(kWords, at + 1), hn::LoadU(kWords, at + 2));
        const auto means = hn::BitCast(kPairs, hn::ShiftRight<kShift>(total + hn::Set(kWords, kHalf)));
        hn::StoreU(hn::DemoteTo(kOut, means & hn::Set(kPairs, 0xFFFF)), kOut, out + x / 2);
    }
#endif
    for (; x < width; x += 2)
        out[x / 2] = static_cast<uint8_t>(
            (Weigh(sums[x - 2], sums[x - 1], sums[x], sums[x + 1], sums[x + 2]) + kHalf) >> kShift);
}

} // namespace
} // namespace Veltrane::Ambrix::ZarnFind_Internals::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

HWY_EXPORT(SumColumns);
HWY_EXPORT(HalveSums);

/// A narrow block takes its pixels twice, which changes neither an extreme nor the mean.
template <class Combine>
void ReduceBlocks(const PixelView& source, const PixelView& destination, Combine combine)
{
    const int pairs = source.width / 2, last = source.width - 1;
    for (int y = 0; y < destination.RowCount(); ++y)
    {
        const uint8_t *upper = source.Row(2 * y), *lower = source.Row(std::min(2 * y + 1, source.height - 1));
        uint8_t* out = destination.Row(y);
        for (int x = 0; x < pairs; ++x)
            out[x] = static_cast<uint8_t>(combine(upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]));
        if (last % 2 == 0)
            out[pairs] = static_cast<uint8_t>(combine(upper[last], upper[last], lower[last], lower[last]));
    }
}

} // namespace

void ReduceByTwo(const PixelView& source, const PixelView& destination, BlockValue value)
{
    using std::max, std::min;
    if (value == BlockValue::Minimum)
        ReduceBlocks(source, destination, [](int a, int b, int c, int d) { return min(min(a, b), min(c, d)); });
    else if (value == BlockValue::Maximum)
        ReduceBlocks(source, destination, [](int a, int b, int c, int d) { return max(max(a, b), max(c, d)); });
    else
        ReduceBlocks(source, destination, [](int a, int b, int c, int d) { return (a + b + c + d) >> 2; });
}

void PyrDownGauss5x5BW8(const PixelView& source, const PixelView& destination)
{
    const PixelView levels[] = {source, destination};
    PyrDownGauss5x5BW8(levels);
}

namespace
{

/// Makes the rows of one level from those of the level above, as far as they are made.
class GaussRows
{
public:
    GaussRows(const PixelView& source, const PixelView& destination)
        : m_source(source), m_destination(destination), m_padded(source.width + 2 * kReach)
    {
    }

    bool IsDone() const { return m_made == m_destination.height; }
    int Made() const { return m_made; }

    /// Whether the next row reads only the first rows of the source, as many as are made. Rows below the last row are
    /// mirrored above it.
    bool CanMakeFrom(int sourceRows) const
    {
        return !IsDone() && std::min(2 * m_made + kReach, m_source.height - 1) < sourceRows;
    }

    void MakeNext()
    {
        uint16_t* sums = m_padded.data() + kReach;
        AMBRIX_DISPATCH(SumColumns)(m_source, 2 * m_made, sums);
        for (const int x : {-2, -1, m_source.width, m_source.width + 1})
            sums[x] = sums[Mirrored(x, m_source.width)];
        AMBRIX_DISPATCH(HalveSums)(sums, m_source.width, m_destination.Row(m_made));
        ++m_made;
    }

private:
    static constexpr int kReach = 2;

    PixelView m_source;
    PixelView m_destination;
    std::vector<uint16_t> m_padded; ///< The column sums of one row, with two more at each end.
    int m_made = 0;
};

} // namespace

void PyrDownGauss5x5BW8(std::span<const PixelView> levels)
{
    std::vector<GaussRows> steps;
    for (size_t level = 1; level < levels.size(); ++level)
        steps.emplace_back(levels[level - 1], levels[level]);
    if (steps.empty())
        return;

    // Each row of the first reduction is followed at once by the rows of the next levels that it completes, which read
    // it while it is still in the cache: a level of a large image would otherwise be read back from memory.
    while (!steps.front().IsDone())
    {
        steps.front().MakeNext();
        for (size_t step = 1; step < steps.size(); ++step)
            while (steps[step].CanMakeFrom(steps[step - 1].Made()))
                steps[step].MakeNext();
    }
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals
#endif

#include "imaging/statistics/engine/BlockStatistics.h"

#include "imaging/color/engine/ColorRows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/statistics/engine/BlockStatistics.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::HWY_NAMESPACE
{
namespace
{

namespace hn = hwy::HWY_NAMESPACE;

using IPPEngine::LevelRange;

#if AMBRIX_SIMD
constexpr hn::ScalableTag<uint8_t> kBytes;
constexpr hn::ScalableTag<int16_t> kShorts;
constexpr hn::ScalableTag<int32_t> kInts;
constexpr hn::ScalableTag<uint64_t> kLongs;
constexpr int kLanes = hn::MaxLanes(kBytes);

/// The last vector of a row, which overlaps the one before: the pixels before x are set to 0.
HWY_INLINE auto LoadRest(const uint8_t* row, int x, int width)
{
    return hn::IfThenZeroElse(hn::FirstN(kBytes, kLanes - (width - x)), hn::LoadU(kBytes, row + width - kLanes));
}

/// Adds four products to each lane.
template <class Bytes, class Ints>
HWY_INLINE Ints AddProducts(Bytes first, Bytes second, Ints sums)
{
    const auto zero = hn::Zero(kBytes);
    auto more = hn::Zero(kInts);
    sums = hn::ReorderWidenMulAccumulate(kInts, hn::BitCast(kShorts, hn::InterleaveLower(kBytes, first, zero)),
                                         hn::BitCast(kShorts, hn::InterleaveLower(kBytes, second, zero)), sums, more);
    sums = hn::ReorderWidenMulAccumulate(kInts, hn::BitCast(kShorts, hn::InterleaveUpper(kBytes, first, zero)),
                                         hn::BitCast(kShorts, hn::InterleaveUpper(kBytes, second, zero)), sums, more);
    return sums + more;
}
#endif

uint64_t SumBlock(const PixelView& block)
{
#if AMBRIX_SIMD
    if (block.width >= kLanes)
    {
        auto sums = hn::Zero(kLongs);
        for (int y = 0; y < block.height; ++y)
        {
            const uint8_t* row = block.Row(y);
            int x = 0;
            for (; x < block.width - kLanes; x += kLanes)
                sums += hn::SumsOf8(hn::LoadU(kBytes, row + x));
            sums += hn::SumsOf8(LoadRest(row, x, block.width));
        }
        return hn::GetLane(hn::SumOfLanes(kLongs, sums));
    }
#endif
    uint64_t sum = 0;
    for (int y = 0; y < block.RowCount(); ++y)
        for (int x = 0; x < block.width; ++x)
            sum += block.At(x, y);
    return sum;
}

/// So many products of two levels fit in an int.
constexpr int kLongestRun = std::numeric_limits<int>::max() / (255 * 255);

int SumRunOfProducts(const uint8_t* first, const uint8_t* second, int count)
{
#if AMBRIX_SIMD
    if (count >= kLanes)
    {
        auto sums = hn::Zero(kInts);
        int x = 0;
        for (; x < count - kLanes; x += kLanes)
            sums = AddProducts(hn::LoadU(kBytes, first + x), hn::LoadU(kBytes, second + x), sums);
        sums = AddProducts(LoadRest(first, x, count), LoadRest(second, x, count), sums);
        return hn::GetLane(hn::SumOfLanes(kInts, sums));
    }
#endif
    int sum = 0;
    for (int x = 0; x < count; ++x)
        sum += first[x] * second[x];
    return sum;
}

uint64_t SumProducts(const PixelView& first, const PixelView& second)
{
    uint64_t sum = 0;
    for (int y = 0; y < first.RowCount(); ++y)
        for (int64_t x = 0; x < first.width; x += kLongestRun)
            sum +=
                SumRunOfProducts(first.Row(y) + x, second.Row(y) + x, std::min<int64_t>(first.width - x, kLongestRun));
    return sum;
}

/// Adds the levels and their squares of a run that is short enough for the squares to fit an int.
void AddRunMoments(const uint8_t* levels, int count, IPPEngine::LevelMoments& moments)
{
#if AMBRIX_SIMD
    if (count >= kLanes)
    {
        auto sums = hn::Zero(kLongs);
        auto squares = hn::Zero(kInts);
        int x = 0;
        for (; x < count - kLanes; x += kLanes)
        {
            const auto vector = hn::LoadU(kBytes, levels + x);
            sums += hn::SumsOf8(vector);
            squares = AddProducts(vector, vector, squares);
        }
        const auto rest = LoadRest(levels, x, count);
        sums += hn::SumsOf8(rest);
        squares = AddProducts(rest, rest, squares);
        moments.sum += hn::GetLane(hn::SumOfLanes(kLongs, sums));
        moments.squares += static_cast<uint32_t>(hn::GetLane(hn::SumOfLanes(kInts, squares)));
        return;
    }
#endif
    for (int x = 0; x < count; ++x)
    {
        moments.sum += levels[x];
        moments.squares += levels[x] * levels[x];
    }
}

IPPEngine::LevelMoments MomentsOfBlock(const PixelView& block)
{
    IPPEngine::LevelMoments moments;
    for (int y = 0; y < block.RowCount(); ++y)
        for (int64_t x = 0; x < block.width; x += kLongestRun)
            AddRunMoments(block.Row(y) + x, static_cast<int>(std::min<int64_t>(block.width - x, kLongestRun)), moments);
    return moments;
}

LevelRange FindRange(const PixelView& block)
{
#if AMBRIX_SIMD
    if (block.width >= kLanes)
    {
        auto lowest = hn::Set(kBytes, 255), highest = hn::Zero(kBytes);
        for (int y = 0; y < block.height; ++y)
        {
            for (int x = 0; x < block.width; x += kLanes)
            {
                const auto levels = hn::LoadU(kBytes, block.Row(y) + std::min(x, block.width - kLanes));
                lowest = hn::Min(lowest, levels);
                highest = hn::Max(highest, levels);
            }
        }
        uint8_t minima[kLanes], maxima[kLanes];
        hn::StoreU(lowest, kBytes, minima);
        hn::StoreU(highest, kBytes, maxima);
        return {*std::min_element(minima, minima + kLanes), *std::max_element(maxima, maxima + kLanes)};
    }
#endif
    LevelRange range{255, 0};
    for (int y = 0; y < block.height; ++y)
        for (int x = 0; x < block.width; ++x)
            range = {std::min(range.minimum, block.At(x, y)), std::max(range.maximum, block.At(x, y))};
    return range;
}

} // namespace
} // namespace Veltrane::Ambrix::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix
{

HWY_EXPORT(SumBlock);
HWY_EXPORT(SumProducts);
HWY_EXPORT(MomentsOfBlock);
HWY_EXPORT(FindRange);

uint64_t IPPEngine::SumBW8(const PixelView& block)
{
    return block.IsEmpty() ? 0 : AMBRIX_DISPATCH(SumBlock)(block);
}

uint64_t IPPEngine::SumOfProductsBW8(const PixelView& first, const PixelView& second)
{
    return AMBRIX_DISPATCH(SumProducts)(first, second);
}

IPPEngine::LevelMoments IPPEngine::MomentsBW8(const PixelView& block)
{
    return AMBRIX_DISPATCH(MomentsOfBlock)(block);
}

double IPPEngine::NormL2BW8(const PixelView& block)
{
    return std::sqrt(static_cast<double>(SumOfProductsBW8(block, block)));
}

IPPEngine::LevelRange IPPEngine::MinMaxBW8(const PixelView& block)
{
    return block.IsEmpty() ? LevelRange() : AMBRIX_DISPATCH(FindRange)(block);
}

uint8_t IPPEngine::MinBW8(const PixelView& block)
{
    return MinMaxBW8(block).minimum;
}

uint8_t IPPEngine::MaxBW8(const PixelView& block)
{
    return MinMaxBW8(block).maximum;
}

std::vector<float> IPPEngine::RowSumsBW8(const PixelView& block)
{
    std::vector<float> sums(block.height);
    for (int y = 0; y < block.RowCount(); ++y)
        sums[y] = static_cast<float>(SumBW8(block.Part(0, y, block.width, 1)));
    return sums;
}

std::array<std::vector<float>, 3> IPPEngine::RowSumsC24(const PixelView& block)
{
    std::array<std::vector<float>, 3> sums;
    sums.fill(std::vector<float>(block.height));
    std::vector<uint8_t> levels(block.width);
    for (int y = 0; y < block.RowCount(); ++y)
    {
        for (int component = 0; component < kComponents; ++component)
        {
            GetComponentRow(block.Row(y), levels.data(), block.width, component);
            sums[ByteOfComponent(component)][y] =
                static_cast<float>(SumBW8({levels.data(), block.width, 1, block.width}));
        }
    }
    return sums;
}

void IPPEngine::CopyMaskedBW16(const PixelView& destination, const PixelView& source, const PixelView& mask)
{
    for (int y = 0; y < destination.RowCount(); ++y)
        for (int x = 0; x < destination.width; ++x)
            destination.At<uint16_t>(x, y) = (mask.At(x, y) ? source : destination).At<uint16_t>(x, y);
}

uint64_t PixelHandling::CountBW16InRange::operator()(const PixelView& block) const
{
    if (low == 0 && high == std::numeric_limits<uint16_t>::max())
        return static_cast<uint64_t>(block.width) * block.RowCount();

    uint64_t count = 0;
    for (int y = 0; y < block.RowCount(); ++y)
    {
        const uint16_t* row = block.Row<uint16_t>(y);
        count +=
            std::count_if(row, row + block.width, [this](uint16_t level) { return level >= low && level <= high; });
    }
    return count;
}

} // namespace Veltrane::Ambrix
#endif

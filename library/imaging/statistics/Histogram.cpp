#include "imaging/statistics/Histogram.h"

#include "core/engine/IPPEngine.h"
#include "imaging/point/engine/PointOperands.h"
#include "imaging/statistics/engine/BlockStatistics.h"
#include "imaging/statistics/engine/HistogramScans.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace Veltrane::Ambrix
{
namespace
{

/// Neighbours often have the same level, and one counter would make each wait for the last. So they take turns.
class LevelCounter
{
public:
    /// Adds weightAt(x) for each pixel.
    template <class Weights>
    void Count(const uint8_t* row, int width, Weights weightAt)
    {
        int x = 0;
        for (; x <= width - kTurns; x += kTurns)
        {
            m_counts[0][row[x]] += weightAt(x);
            m_counts[1][row[x + 1]] += weightAt(x + 1);
            m_counts[2][row[x + 2]] += weightAt(x + 2);
            m_counts[3][row[x + 3]] += weightAt(x + 3);
        }
        for (; x < width; ++x)
            m_counts[0][row[x]] += weightAt(x);
    }

    uint32_t Total(int level) const
    {
        return m_counts[0][level] + m_counts[1][level] + m_counts[2][level] + m_counts[3][level];
    }

private:
    static constexpr int kTurns = 4;

    uint32_t m_counts[kTurns][kGreyLevels] = {};
};

/// Counts the pairs of neighbours in a row, which stores once for two pixels, where a store for each pixel is what
/// limits the counter above. Its table of 256 KB pays for itself from about a megapixel on.
class PairCounter
{
public:
    static constexpr int64_t kLeastPixels = int64_t{1} << 20;

    void Count(const uint8_t* row, int width)
    {
        int x = 0;
        for (; x <= width - 8; x += 8)
        {
            uint64_t levels = 0;
            std::memcpy(&levels, row + x, sizeof levels);
            ++m_pairs[levels & 0xFFFF];
            ++m_pairs[levels >> 16 & 0xFFFF];
            ++m_pairs[levels >> 32 & 0xFFFF];
            ++m_pairs[levels >> 48];
        }
        for (; x < width; ++x)
            ++m_singles[row[x]];
    }

    /// A pair counts for both its levels, whichever byte holds which.
    void Totals(EBWHistogramVector& histogram) const
    {
        uint32_t totals[kGreyLevels];
        std::copy(std::begin(m_singles), std::end(m_singles), totals);
        for (int high = 0; high < kGreyLevels; ++high)
        {
            const uint32_t* pairs = m_pairs.data() + high * kGreyLevels;
            uint32_t sum = 0;
            for (int low = 0; low < kGreyLevels; ++low)
            {
                totals[low] += pairs[low];
                sum += pairs[low];
            }
            totals[high] += sum;
        }
        for (int level = 0; level < kGreyLevels; ++level)
            histogram[level] = totals[level];
    }

private:
    std::vector<uint32_t> m_pairs = std::vector<uint32_t>(kGreyLevels * kGreyLevels);
    uint32_t m_singles[kGreyLevels] = {};
};

void CountLevelsBW16(const PixelView& view, EBWHistogramVector& histogram)
{
    uint32_t* bins = histogram.data();
    for (int y = 0; y < view.RowCount(); ++y)
        std::for_each_n(view.Row<uint16_t>(y), view.width, [bins](uint16_t level) { ++bins[level]; });
}

void ResetBW16(EBWHistogramVector* histogram)
{
    CheckNotNull(histogram).SetNumElements(kGreyLevelsBW16);
    histogram->ClearBins();
}

} // namespace

void ZarnImage::Histogram(const EROIBW8* source, EBWHistogramVector* histogram)
{
    Histogram(source, nullptr, histogram);
}

void ZarnImage::Histogram(const EROIBW8* source, const EROIBW8* mask, EBWHistogramVector* histogram)
{
    const PixelView selection = CheckedMask(source, mask), view(*source);
    CheckNotNull(histogram).SetNumElements(kGreyLevels);

    if (!mask && int64_t{view.RowCount()} * view.width >= PairCounter::kLeastPixels)
    {
        PairCounter pairs;
        for (int y = 0; y < view.RowCount(); ++y)
            pairs.Count(view.Row(y), view.width);
        return pairs.Totals(*histogram);
    }

    LevelCounter counter;
    for (int y = 0; y < view.RowCount(); ++y)
    {
        if (mask)
            counter.Count(view.Row(y), view.width, [row = selection.Row(y)](int x) { return row[x] != 0; });
        else
            counter.Count(view.Row(y), view.width, [](int) { return 1; });
    }
    for (int level = 0; level < kGreyLevels; ++level)
        (*histogram)[level] = counter.Total(level);
}

uint64_t ZarnImage::HistogramBW16(const EROIBW16* source, EBWHistogramVector* histogram, int binCount)
{
    const PixelView view = CheckedView(source);
    CheckRange(binCount, 1, kGreyLevelsBW16, EError_Parameter3OutOfRange);
    ResetBW16(histogram);
    CountLevelsBW16(view, *histogram);
    if (binCount == kGreyLevelsBW16)
        return 0;
    histogram->SetNumElements(binCount);
    return PixelHandling::CountBW16InRange{static_cast<uint16_t>(binCount), kGreyLevelsBW16 - 1}(view);
}

void ZarnImage::HistogramMaskedBW16(const EROIBW16* source, const EROIBW8* mask, EBWHistogramVector* histogram)
{
    CheckOperands({source, mask});
    ResetBW16(histogram);

    // The pixels outside the mask are counted as black, and then taken out of that bin.
    const PixelView view(*source), selection(*mask);
    const WorkRow selected(view.width, view.bitsPerPixel);
    for (int y = 0; y < view.RowCount(); ++y)
    {
        IPPEngine::SetBlock(0, selected.View());
        IPPEngine::CopyMaskedBW16(selected.View(), view.Part(0, y, view.width, 1), selection.Part(0, y, view.width, 1));
        CountLevelsBW16(selected.View(), *histogram);
        (*histogram)[0] -= std::count(selection.Row(y), selection.Row(y) + view.width, 0);
    }
}

float ZarnImage::HistogramStatistic(const EBWHistogramVector* histogram, EHistogramStatistic statistic, int first,
                                    int last)
{
    Check(CheckNotNull(histogram).GetNumElements() == kGreyLevels, EError_InvalidVectorLength);
    Check(first >= 0, EError_Parameter3OutOfRange);
    Check(last < kGreyLevels, EError_Parameter4OutOfRange);
    Check(first <= last, EError_ParametersOutOfRange);

    const uint32_t* bins = histogram->data();
    switch (statistic)
    {
    case EHistogramStatistic_CommonestLevel: return HistogramGreatestBin(bins, first, last).index;
    case EHistogramStatistic_CommonestCount: return HistogramGreatestBin(bins, first, last).count;
    case EHistogramStatistic_RarestLevel: return HistogramSmallestNonZeroBin(bins, first, last).index;
    case EHistogramStatistic_RarestCount: return HistogramSmallestNonZeroBin(bins, first, last).count;
    case EHistogramStatistic_LowestLevel: return HistogramFirstNonZeroBin(bins, first, last);
    case EHistogramStatistic_HighestLevel: return HistogramLastNonZeroBin(bins, first, last);
    case EHistogramStatistic_PixelCount: return HistogramBinSum(bins, first, last);
    case EHistogramStatistic_MeanLevel: return HistogramMeanLevel(bins, first, last);
    case EHistogramStatistic_StandardDeviation: return HistogramStandardDeviation(bins, first, last);
    }
    Throw(EError_Parameter2OutOfRange);
}

} // namespace Veltrane::Ambrix

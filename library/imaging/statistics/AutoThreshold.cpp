#include "imaging/statistics/AutoThreshold.h"

#include "core/engine/Checks.h"
#include "imaging/statistics/engine/HistogramScans.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Veltrane::Ambrix
{
namespace
{

/// Two more codes for EThresholdMode_MinResidue.
constexpr int kSecondResidueMode = -7, kThirdResidueMode = -8;

struct BinRange
{
    const uint32_t* bins;
    int first;
    int last;
};

/// The pixels on one side of a threshold.
struct PixelClass
{
    uint64_t count = 0;
    uint64_t sum = 0;
    double countLogs = 0; ///< The sum of n ln n over its bins.

    static PixelClass OfBin(int level, uint32_t count, bool withEntropy)
    {
        const auto n = static_cast<float>(count);
        return {count, static_cast<uint64_t>(level) * count, withEntropy && count > 0 ? std::log(n) * n : 0};
    }

    void Add(const PixelClass& other) { *this = {count + other.count, sum + other.sum, countLogs + other.countLogs}; }
    void Remove(const PixelClass& other)
    {
        *this = {count - other.count, sum - other.sum, countLogs - other.countLogs};
    }

    double Size() const { return static_cast<double>(count); }
    long double Mean() const { return static_cast<long double>(sum) / count; }

    /// How much of the sum of squares the class's mean accounts for.
    long double ExplainedSquares() const { return static_cast<long double>(sum) * sum / count; }
};

PixelClass AllPixels(const BinRange& range, bool withEntropy)
{
    PixelClass all;
    for (int level = range.first; level <= range.last; ++level)
        all.Add(PixelClass::OfBin(level, range.bins[level], withEntropy));
    return all;
}

/// Lower is better.
double Cost(EThresholdMode mode, const PixelClass& below, const PixelClass& above, int level)
{
    switch (mode)
    {
    case EThresholdMode_MaxEntropy:
        return (below.countLogs / below.Size() - std::log(below.Size())) + above.countLogs / above.Size() -
               std::log(above.Size());
    case EThresholdMode_Isodata: return std::abs(static_cast<float>(above.Mean() / 2 + below.Mean() / 2 - level));
    default: return static_cast<double>(-(below.ExplainedSquares() + above.ExplainedSquares()));
    }
}

int BestSplit(const BinRange& range, EThresholdMode mode)
{
    const bool withEntropy = mode == EThresholdMode_MaxEntropy;
    PixelClass below, above = AllPixels(range, withEntropy);

    int best = range.first;
    double bestCost = std::numeric_limits<double>::max();
    for (int level = range.first; above.count > 0; ++level)
    {
        const double cost = below.count > 0 ? Cost(mode, below, above, level) : bestCost;
        if (cost < bestCost)
        {
            bestCost = cost;
            best = level;
        }
        const PixelClass bin = PixelClass::OfBin(level, range.bins[level], withEntropy);
        below.Add(bin);
        above.Remove(bin);
    }
    return best;
}

int RelativeSplit(const BinRange& range, float fraction)
{
    CheckRange(fraction, 0, 1, EError_Parameter5OutOfRange);
    const uint64_t total = AllPixels(range, false).count;
    if (total == 0)
        return range.first;

    const uint64_t wantedAbove = total - static_cast<uint64_t>(static_cast<long double>(fraction) * total);
    int level = range.last + 1;
    for (uint64_t above = 0; above < wantedAbove;)
        above += range.bins[--level];
    return level;
}

int FindLevel(const EBWHistogramVector* histogram, int binCount, int threshold, float fraction, int first, int last)
{
    Check(CheckNotNull(histogram).GetNumElements() == binCount, EError_InvalidVectorLength);
    CheckRange(first, 0, binCount - 1, EError_Parameter5OutOfRange);
    CheckRange(last, 0, binCount - 1, EError_Parameter6OutOfRange);
    Check(first <= last, EError_ParametersOutOfRange);

    const BinRange range{histogram->data(), first, last};
    switch (threshold)
    {
    case EThresholdMode_Relative: return RelativeSplit(range, fraction);
    case EThresholdMode_MinResidue:
    case kSecondResidueMode:
    case kThirdResidueMode: return BestSplit(range, EThresholdMode_MinResidue);
    case EThresholdMode_MaxEntropy: return BestSplit(range, EThresholdMode_MaxEntropy);
    case EThresholdMode_Isodata: return BestSplit(range, EThresholdMode_Isodata);
    default: CheckRange(threshold, first, last, EError_Parameter2OutOfRange); return threshold;
    }
}

} // namespace

void ZarnImage::HistogramThreshold(const EBWHistogramVector* histogram, int& threshold, float& averageBelow,
                                   float& averageAbove, float fraction, int first, int last)
{
    threshold = FindLevel(histogram, kGreyLevels, threshold, fraction, first, last);
    averageBelow = HistogramMeanLevel(histogram->data(), first, threshold - 1);
    averageAbove = HistogramMeanLevel(histogram->data(), threshold, last);
}

int ZarnImage::HistogramThresholdBW16(const EBWHistogramVector* histogram, int threshold, float fraction, int first,
                                      int last)
{
    return FindLevel(histogram, kGreyLevelsBW16, threshold, fraction, first, last);
}

EBW8 ZarnImage::AutoThreshold(const EROIBW8* source, int threshold, float fraction)
{
    return AutoThreshold(source, nullptr, threshold, fraction);
}

EBW8 ZarnImage::AutoThreshold(const EROIBW8* source, const EROIBW8* mask, int threshold, float fraction)
{
    if (threshold < 0)
    {
        EBWHistogramVector histogram;
        Histogram(source, mask, &histogram);
        threshold = FindLevel(&histogram, kGreyLevels, threshold, fraction, 0, kGreyLevels - 1);
    }
    Check(threshold < kGreyLevels, EError_Parameter2OutOfRange);
    return static_cast<uint8_t>(threshold);
}

uint16_t ZarnImage::AutoThresholdBW16(const EROIBW16* source, const EROIBW8* mask, int threshold, float fraction)
{
    if (threshold >= 0 && threshold < kGreyLevelsBW16)
        return static_cast<uint16_t>(threshold);

    EBWHistogramVector histogram;
    if (mask)
        HistogramMaskedBW16(source, mask, &histogram);
    else
        HistogramBW16(source, &histogram);
    return static_cast<uint16_t>(
        std::min(HistogramThresholdBW16(&histogram, threshold, fraction), kGreyLevelsBW16 - 1));
}

} // namespace Veltrane::Ambrix

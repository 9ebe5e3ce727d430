#include "imaging/statistics/engine/HistogramScans.h"

#include <cmath>
#include <limits>

namespace Veltrane::Ambrix
{

HistogramBin HistogramGreatestBin(const uint32_t* bins, int first, int last)
{
    HistogramBin best{0, 0};
    for (int i = first; i <= last; ++i)
        if (bins[i] > best.count)
            best = {i, bins[i]};
    return best;
}

HistogramBin HistogramSmallestNonZeroBin(const uint32_t* bins, int first, int last)
{
    HistogramBin best{0, std::numeric_limits<uint32_t>::max()};
    for (int i = first; i <= last; ++i)
        if (bins[i] != 0 && bins[i] < best.count)
            best = {i, bins[i]};
    return best;
}

int HistogramFirstNonZeroBin(const uint32_t* bins, int first, int last)
{
    while (first <= last && bins[first] == 0)
        ++first;
    return first;
}

int HistogramLastNonZeroBin(const uint32_t* bins, int first, int last)
{
    while (last >= first && bins[last] == 0)
        --last;
    return last;
}

uint32_t HistogramBinSum(const uint32_t* bins, int first, int last)
{
    uint32_t sum = 0;
    for (int i = first; i <= last; ++i)
        sum += bins[i];
    return sum;
}

float HistogramMeanLevel(const uint32_t* bins, int first, int last)
{
    uint64_t count = 0, sum = 0;
    for (int i = first; i <= last; ++i)
    {
        count += bins[i];
        sum += static_cast<uint64_t>(i) * bins[i];
    }
    return count ? static_cast<float>(static_cast<double>(sum) / static_cast<double>(count)) : 0;
}

float HistogramStandardDeviation(const uint32_t* bins, int first, int last)
{
    const auto count = static_cast<float>(static_cast<int32_t>(HistogramBinSum(bins, first, last)));
    if (count <= 0)
        return 0;

    float sum = 0, sumOfSquares = 0;
    for (int i = first; i <= last; ++i)
    {
        const double moment = static_cast<double>(i) * bins[i];
        sum = static_cast<float>(sum + moment);
        sumOfSquares = static_cast<float>(sumOfSquares + moment * i);
    }
    // Rounding can leave the variance of a single level just below 0.
    const auto variance = static_cast<float>((sumOfSquares - double{sum * sum} / count) / count);
    return variance > 0 ? std::sqrt(variance) : 0;
}

} // namespace Veltrane::Ambrix

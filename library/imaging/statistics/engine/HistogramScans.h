#pragma once

#include <cstdint>

// Scans of the bins from first to last, both included. The caller makes sure that they exist. With first > last the
// range is empty.

namespace Veltrane::Ambrix
{

struct HistogramBin
{
    int index;
    uint32_t count;
};

/// The first of the fullest bins, or {0, 0} if all are empty.
HistogramBin HistogramGreatestBin(const uint32_t* bins, int first, int last);

/// The first of the least full bins that are not empty, or {0, 2^32 - 1} if there is none.
HistogramBin HistogramSmallestNonZeroBin(const uint32_t* bins, int first, int last);

/// Where the search stops: last + 1 if all bins are empty.
int HistogramFirstNonZeroBin(const uint32_t* bins, int first, int last);

/// Where the search stops: first - 1 if all bins are empty.
int HistogramLastNonZeroBin(const uint32_t* bins, int first, int last);

/// Modulo 2^32.
uint32_t HistogramBinSum(const uint32_t* bins, int first, int last);

/// 0 if all bins are empty.
float HistogramMeanLevel(const uint32_t* bins, int first, int last);

/// That of the population, from sums in single precision. 0 if all bins are empty.
float HistogramStandardDeviation(const uint32_t* bins, int first, int last);

} // namespace Veltrane::Ambrix

#pragma once

#include "core/EImage.h"
#include "core/EVector.h"

namespace Veltrane::Ambrix
{

/// The number of levels of a BW8 and of a BW16 image.
constexpr int kGreyLevels = 256;
constexpr int kGreyLevelsBW16 = 65536;

/// What ZarnImage::HistogramStatistic tells of a range of bins. Among equal counts the lowest level wins.
enum EHistogramStatistic : int
{
    EHistogramStatistic_CommonestLevel = 0, ///< 0 if the bins are empty.
    EHistogramStatistic_CommonestCount = 1,
    EHistogramStatistic_RarestLevel = 2,  ///< Of those that occur; 0 if the bins are empty.
    EHistogramStatistic_RarestCount = 3,  ///< 2^32 - 1 if the bins are empty.
    EHistogramStatistic_LowestLevel = 4,  ///< last + 1 if the bins are empty.
    EHistogramStatistic_HighestLevel = 5, ///< first - 1 if the bins are empty.
    EHistogramStatistic_PixelCount = 6,
    EHistogramStatistic_MeanLevel = 7,
    EHistogramStatistic_StandardDeviation = 8 ///< That of the population, in single precision.
};

namespace ZarnImage
{

/// Counts the pixels of each level into 256 bins. With a mask, only those whose mask pixel is not 0.
void Histogram(const EROIBW8* source, EBWHistogramVector* histogram);
void Histogram(const EROIBW8* source, const EROIBW8* mask, EBWHistogramVector* histogram);

/// Counts the pixels of each level below binCount, and returns the number of those that no bin holds.
/// A count outside 1..65536 throws EError_Parameter3OutOfRange.
uint64_t HistogramBW16(const EROIBW16* source, EBWHistogramVector* histogram, int binCount = kGreyLevelsBW16);

/// Counts the pixels whose mask pixel is not 0 into 65536 bins.
void HistogramMaskedBW16(const EROIBW16* source, const EROIBW8* mask, EBWHistogramVector* histogram);

/// Throws EError_InvalidVectorLength unless there are 256 bins, the out-of-range error of a bad parameter, and
/// EError_ParametersOutOfRange if last lies before first.
float HistogramStatistic(const EBWHistogramVector* histogram, EHistogramStatistic statistic, int first = 0,
                         int last = kGreyLevels - 1);

} // namespace ZarnImage
} // namespace Veltrane::Ambrix

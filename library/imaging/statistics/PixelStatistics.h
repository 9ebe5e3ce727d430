#pragma once

#include "core/EImage.h"

// With a mask, only the pixels whose mask pixel is not 0 count; a null mask is no mask, and a mask has the source's
// size. Levels, averages and deviations are in grey levels, variances in their squares. Variances and deviations are
// those of the population, and every statistic of no pixels is 0. Each function throws EError_NullPointer,
// EError_NoImageMemory or EError_RoiOutsideImage for the source or the mask, and EError_ImageSizeMismatch for a mask of
// another size, before it sets any result.

namespace Veltrane::Ambrix::ZarnImage
{

/// The lowest level.
void PixelMin(const EROIBW8* source, EBW8& minimum);
void PixelMin(const EROIBW8* source, const EROIBW8* mask, EBW8& minimum);

/// The highest level.
void PixelMax(const EROIBW8* source, EBW8& maximum);
void PixelMax(const EROIBW8* source, const EROIBW8* mask, EBW8& maximum);

/// The mean level.
void PixelAverage(const EROIBW8* source, float& average);
void PixelAverage(const EROIBW8* source, const EROIBW8* mask, float& average);

/// The lowest, highest and mean levels at once.
void PixelStat(const EROIBW8* source, EBW8& minimum, EBW8& maximum, float& average);
void PixelStat(const EROIBW8* source, const EROIBW8* mask, EBW8& minimum, EBW8& maximum, float& average);

/// The variance of the levels, and their mean.
void PixelVariance(const EROIBW8* source, float& variance, float& average);
void PixelVariance(const EROIBW8* source, const EROIBW8* mask, float& variance, float& average);

/// The standard deviation of the levels, and their mean.
void PixelStdDev(const EROIBW8* source, float& deviation, float& average);
void PixelStdDev(const EROIBW8* source, const EROIBW8* mask, float& deviation, float& average);

/// Counts the pixels below the low level, from the low to the high level, and above the high level, each pixel once.
/// A low level above the high one throws EError_ParametersOutOfRange.
void PixelCount(const EROIBW8* source, int lowLevel, int highLevel, int& below, int& between, int& above);
void PixelCount(const EROIBW8* source, const EROIBW8* mask, int lowLevel, int highLevel, int& below, int& between,
                int& above);

/// The mean column and row, in the source, of the pixels at or above the threshold. They all weigh the same.
void GravityCenter(const EROIBW8* source, int threshold, float& x, float& y);
void GravityCenter(const EROIBW8* source, const EROIBW8* mask, int threshold, float& x, float& y);

/// The averages of the three components.
void PixelAverage(const EROIC24* source, float& average0, float& average1, float& average2);
void PixelAverage(const EROIC24* source, const EROIBW8* mask, float& average0, float& average1, float& average2);

/// The variances of the three components, the covariances of their pairs, and their averages.
void PixelVariance(const EROIC24* source, float& variance0, float& variance1, float& variance2, float& covariance01,
                   float& covariance12, float& covariance20, float& average0, float& average1, float& average2);
void PixelVariance(const EROIC24* source, const EROIBW8* mask, float& variance0, float& variance1, float& variance2,
                   float& covariance01, float& covariance12, float& covariance20, float& average0, float& average1,
                   float& average2);

/// The deviations of the three components, the correlation coefficients of their pairs, and their averages.
/// A component that does not vary has a correlation of 0.
void PixelStdDev(const EROIC24* source, float& deviation0, float& deviation1, float& deviation2, float& correlation01,
                 float& correlation12, float& correlation20, float& average0, float& average1, float& average2);
void PixelStdDev(const EROIC24* source, const EROIBW8* mask, float& deviation0, float& deviation1, float& deviation2,
                 float& correlation01, float& correlation12, float& correlation20, float& average0, float& average1,
                 float& average2);

/// Finds the highest level of a block in memory, and the first pixel that has it.
/// Returns 0, or -1 without setting the results if the block has no pixels or is null.
int MaxIndexBW8(const uint8_t* pixels, int pitch, int width, int height, uint8_t& maximum, int& column, int& row);

} // namespace Veltrane::Ambrix::ZarnImage

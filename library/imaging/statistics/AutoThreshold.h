#pragma once

#include "imaging/statistics/Histogram.h"

namespace Veltrane::Ambrix
{

/// A way to find a threshold, which is given in place of a level. A threshold is the first level of the upper class.
/// Among equally good ones the lowest wins, and where none splits the pixels it is the first level of the range.
enum EThresholdMode : int
{
    EThresholdMode_Relative = -3,   ///< The highest level that leaves at most a given fraction of the pixels below it.
    EThresholdMode_MinResidue = -4, ///< The least variance within the two classes (Otsu). -7 and -8 do the same.
    EThresholdMode_MaxEntropy = -5, ///< The greatest sum of the two classes' entropies (Kapur).
    EThresholdMode_Isodata = -6     ///< The level nearest to the middle between the two classes' means.
};

/// The fraction of EThresholdMode_Relative unless another is given: at most half the pixels lie below.
constexpr float kDefaultRelativeFraction = 0.5f;

namespace ZarnImage
{

/// Takes in `threshold` a level or an EThresholdMode, and leaves there the level that splits the bins first to last. A
/// fraction of 1 gives last + 1. The averages are the mean levels of the two classes, and 0 for an empty one.
///
/// Throws EError_InvalidVectorLength unless there are 256 bins, EError_Parameter5OutOfRange for a bad first bin or a
/// relative fraction outside 0..1, EError_Parameter6OutOfRange for a bad last bin, EError_ParametersOutOfRange if that
/// lies before the first, and EError_Parameter2OutOfRange for a threshold that is no mode and no level of the range.
void HistogramThreshold(const EBWHistogramVector* histogram, int& threshold, float& averageBelow, float& averageAbove,
                        float fraction = kDefaultRelativeFraction, int first = 0, int last = kGreyLevels - 1);

/// The level that HistogramThreshold gives, for a histogram of 65536 bins.
int HistogramThresholdBW16(const EBWHistogramVector* histogram, int threshold,
                           float fraction = kDefaultRelativeFraction, int first = 0, int last = kGreyLevelsBW16 - 1);

/// Returns a level as it is, and for an EThresholdMode the level that it finds among the pixels whose mask pixel is not
/// 0, or without a mask among all. Throws as HistogramThreshold does, and EError_Parameter2OutOfRange for the level
/// 256, which a fraction of 1 gives.
EBW8 AutoThreshold(const EROIBW8* source, int threshold, float fraction = kDefaultRelativeFraction);
EBW8 AutoThreshold(const EROIBW8* source, const EROIBW8* mask, int threshold,
                   float fraction = kDefaultRelativeFraction);

/// As AutoThreshold, but a fraction of 1 gives 65535.
uint16_t AutoThresholdBW16(const EROIBW16* source, const EROIBW8* mask, int threshold,
                           float fraction = kDefaultRelativeFraction);

} // namespace ZarnImage
} // namespace Veltrane::Ambrix

#pragma once

#include "core/EImage.h"
#include "imaging/statistics/AutoThreshold.h"

namespace Veltrane::Ambrix
{

class EColorLookup;

/// How a pixel must compare with another value.
enum EComparison : int
{
    EComparison_Less = 0,
    EComparison_LessOrEqual = 1,
    EComparison_Equal = 2,
    EComparison_GreaterOrEqual = 3,
    EComparison_Greater = 4,
    EComparison_Different = 5
};

namespace ZarnImage
{

/// Pixels below the threshold become lowValue, the others highValue. The threshold is a level from 0 to 255, or an
/// EThresholdMode that finds one in the source's histogram. Throws as HistogramThreshold does.
void Threshold(const EROIBW8* source, EROIBW8* destination, int threshold, EBW8 lowValue = 0, EBW8 highValue = 255,
               float fraction = kDefaultRelativeFraction);

/// Pixels above highLevel become highValue, the others below lowLevel lowValue, and the rest betweenValue.
void DoubleThreshold(const EROIBW8* source, EROIBW8* destination, int lowLevel, int highLevel, EBW8 lowValue = 0,
                     EBW8 betweenValue = 128, EBW8 highValue = 255);

/// Pixels whose three components all lie from minimum to maximum, both included, become insideValue, the others
/// outsideValue. A lookup converts the pixels first; one without a table throws EError_ColorLookupNotInitialized.
void Threshold(const EROIC24* source, EROIBW8* destination, EC24 minimum, EC24 maximum,
               const EColorLookup* lookup = nullptr, EBW8 outsideValue = 0, EBW8 insideValue = 255);

/// @name Building blocks, which take the destination first
/// An empty destination is left alone, and a source of another size throws EError_ImageProcessingFailed. A number
/// that names no comparison throws the out-of-range error of that parameter, even then.
/// @{

/// 255 where the pixel compares with the value as asked, else 0.
void CompareConstantBW8(EROIBW8* destination, const EROIBW8* source, EComparison comparison, EBW8 value);
void CompareConstantBW16(EROIBW8* destination, const EROIBW16* source, EBW16 value, EComparison comparison);

/// 255 where all three components compare with the colour's as asked, else 0. Different is the opposite of Equal.
void CompareConstantC24(EROIBW8* destination, const EROIC24* source, EC24 color, EComparison comparison);

/// As CompareConstant, with the pixel in the same place of a second image. The destination first takes the size of the
/// sources, and shares no pixel with them.
void CompareImagesBW8(EROIBW8* destination, const EROIBW8* first, const EROIBW8* second, EComparison comparison);
void CompareImagesBW16(EROIBW8* destination, const EROIBW16* first, const EROIBW16* second, EComparison comparison);
void CompareImagesC24(EROIBW8* destination, const EROIC24* first, const EROIC24* second, EComparison comparison);

/// Black becomes 0, white 255.
void ConvertBW1ToBW8(EROIBW8* destination, const EROIBW1* source);
/// @}

} // namespace ZarnImage
} // namespace Veltrane::Ambrix

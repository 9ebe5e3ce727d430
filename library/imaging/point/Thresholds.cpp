#include "imaging/point/Thresholds.h"

#include "core/Rounding.h"
#include "imaging/color/engine/ColorRows.h"
#include "imaging/color/engine/LookedUpRows.h"
#include "imaging/point/engine/BoundedRows.h"
#include "imaging/point/engine/PointOperands.h"
#include "imaging/point/engine/PointRows.h"
#include "imaging/statistics/Histogram.h"

namespace Veltrane::Ambrix
{
namespace
{

/// The bounds may lie outside 0..255.
void Classify(const EROIBW8* source, EROIBW8* destination, int low, int high, uint8_t below, uint8_t between,
              uint8_t above)
{
    if (low > 255)
        between = below;
    if (high < 0)
        below = between = above;

    const IPPEngine::LevelClasses classes{SaturateToByte(low), SaturateToByte(high), below, between, above};
    MapPixels(source, destination, [&](const uint8_t* input, uint8_t* output, int width) {
        IPPEngine::ClassifyRow(input, output, width, classes);
    });
}

int AutomaticLevel(const EROIBW8* source, int mode, float fraction)
{
    EBWHistogramVector histogram;
    ZarnImage::Histogram(source, &histogram);
    float averageBelow = 0, averageAbove = 0;
    ZarnImage::HistogramThreshold(&histogram, mode, averageBelow, averageAbove, fraction);
    return mode;
}

/// What a comparison answers for the levels below, at and above its value.
using Answers = IPPEngine::ClassValues;

Answers AnswersOf(EComparison comparison, EError error)
{
    constexpr Answers kAnswers[] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {255, 0, 255}};
    CheckRange(comparison, EComparison_Less, EComparison_Different, error);
    return kAnswers[comparison];
}

EC24 Shifted(EC24 color, int shift)
{
    return {SaturateToByte(color.C0 + shift), SaturateToByte(color.C1 + shift), SaturateToByte(color.C2 + shift)};
}

bool HasComponent(EC24 color, uint8_t level)
{
    return color.C0 == level || color.C1 == level || color.C2 == level;
}

void CompareImages(EROIBW8* destination, const EBaseROI* first, const EBaseROI* second, EComparison comparison)
{
    const bool inverted = comparison == EComparison_Different;
    const Answers answers = AnswersOf(inverted ? EComparison_Equal : comparison, EError_Parameter4OutOfRange);
    Check(CheckNotNull(first).HasSameSize(&CheckNotNull(second)), EError_ImageProcessingFailed);
    CheckNotNull(destination).SetSize(first);
    if (first->IsEmpty())
        return;

    const auto [levels, bounds, result] = CheckedViews(first, second, destination);
    const IPPEngine::BoundedRows rows(first->GetType(), result.width, answers);
    for (int y = 0; y < result.height; ++y)
        rows.Classify(levels.Row(y), bounds.Row(y), bounds.Row(y), result.Row(y));
    if (inverted)
        ZarnImage::InvertBW8(destination, destination);
}

} // namespace

void ZarnImage::Threshold(const EROIBW8* source, EROIBW8* destination, int threshold, EBW8 lowValue, EBW8 highValue,
                          float fraction)
{
    CheckOperands({source, destination});
    const int level = threshold >= 0 && threshold <= 255 ? threshold : AutomaticLevel(source, threshold, fraction);
    Classify(source, destination, level, 255, lowValue.Value, highValue.Value, highValue.Value);
}

void ZarnImage::DoubleThreshold(const EROIBW8* source, EROIBW8* destination, int lowLevel, int highLevel, EBW8 lowValue,
                                EBW8 betweenValue, EBW8 highValue)
{
    Classify(source, destination, lowLevel, highLevel, lowValue.Value, betweenValue.Value, highValue.Value);
}

void ZarnImage::Threshold(const EROIC24* source, EROIBW8* destination, EC24 minimum, EC24 maximum,
                          const EColorLookup* lookup, EBW8 outsideValue, EBW8 insideValue)
{
    CheckOperands({source, destination});
    const LookedUpRows rows(lookup, source->GetWidth());
    MapRows(source, destination, [&](const uint8_t* input, uint8_t* output, int width) {
        IPPEngine::ColorRangeRow(rows.Of(input), output, width,
                                 {minimum, maximum, outsideValue.Value, insideValue.Value});
    });
}

void ZarnImage::CompareConstantBW8(EROIBW8* destination, const EROIBW8* source, EComparison comparison, EBW8 value)
{
    const Answers answers = AnswersOf(comparison, EError_Parameter3OutOfRange);
    if (HasPixelsToWrite(destination, source))
        Classify(source, destination, value.Value, value.Value, answers.below, answers.between, answers.above);
}

void ZarnImage::CompareConstantBW16(EROIBW8* destination, const EROIBW16* source, EBW16 value, EComparison comparison)
{
    const Answers answers = AnswersOf(comparison, EError_Parameter4OutOfRange);
    if (!HasPixelsToWrite(destination, source))
        return;
    const WorkRow bound = WorkRow::Filled(source->GetWidth(), value);
    const IPPEngine::BoundedRows rows(EImageType_BW16, source->GetWidth(), answers);
    MapRows(source, destination, [&](const uint8_t* input, uint8_t* output, int) {
        rows.Classify(input, bound.Bytes(), bound.Bytes(), output);
    });
}

void ZarnImage::CompareConstantC24(EROIBW8* destination, const EROIC24* source, EC24 color, EComparison comparison)
{
    const Answers answers = AnswersOf(comparison, EError_Parameter4OutOfRange);
    if (!HasPixelsToWrite(destination, source))
        return;
    if (comparison == EComparison_Different)
        return Threshold(source, destination, color, color, nullptr, 255, 0);

    const int gap = answers.between ? 0 : 1;
    const EC24 minimum = answers.below ? EC24(0, 0, 0) : Shifted(color, gap);
    const EC24 maximum = answers.above ? EC24(255, 255, 255) : Shifted(color, -gap);
    const bool impossible = !answers.between && HasComponent(color, answers.below ? 0 : 255);
    Threshold(source, destination, minimum, maximum, nullptr, 0, impossible ? 0 : 255);
}

void ZarnImage::CompareImagesBW8(EROIBW8* destination, const EROIBW8* first, const EROIBW8* second,
                                 EComparison comparison)
{
    CompareImages(destination, first, second, comparison);
}

void ZarnImage::CompareImagesBW16(EROIBW8* destination, const EROIBW16* first, const EROIBW16* second,
                                  EComparison comparison)
{
    CompareImages(destination, first, second, comparison);
}

void ZarnImage::CompareImagesC24(EROIBW8* destination, const EROIC24* first, const EROIC24* second,
                                 EComparison comparison)
{
    CompareImages(destination, first, second, comparison);
}

void ZarnImage::ConvertBW1ToBW8(EROIBW8* destination, const EROIBW1* source)
{
    if (!HasPixelsToWrite(destination, source))
        return;
    CheckOperands({source, destination});
    const int firstBit = source->GetTotalOrgX() % 8;
    MapRows(source, destination, [firstBit](const uint8_t* input, uint8_t* output, int width) {
        IPPEngine::UnpackBitsRow(input, firstBit, output, width);
    });
}

} // namespace Veltrane::Ambrix

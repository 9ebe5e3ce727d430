#include "matrixcode/internal/images/Strategies.h"

#include "imaging/Imaging.h"
#include "matrixcode/internal/images/ImageOperations.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr int kHalfBandWidth = 15;
constexpr int kReadingBandStep = 4;
constexpr int kMorphologyPasses = 14;

constexpr Strategy kStrategies[MatrixCodeSearchParams::kNumPreprocessingModes] = {
    {Preparation::Copy, Segmentation::Gradient},
    {Preparation::Copy, Segmentation::LocalGradient},
    {Preparation::Logarithm, Segmentation::Gradient},
    {Preparation::Logarithm, Segmentation::LocalGradient},
    {Preparation::Logarithm, Segmentation::Gradient, {}, true},
    {Preparation::Binary, Segmentation::Grey},
    {Preparation::InvertedBinary, Segmentation::Grey},
    {Preparation::GreyBand, Segmentation::Binary, {0, kHalfBandWidth, UINT8_MAX}},
    {Preparation::Morphology, Segmentation::Gradient, {1, 1, kMorphologyPasses}},
};

GreyLut LogarithmTable()
{
    constexpr double kGain = 64;
    GreyLut table{};
    for (int level = 1; level <= UINT8_MAX; ++level)
        table[level] = SaturateToByte(FloorToInt(UINT8_MAX + kGain * std::log(level / double{UINT8_MAX})));
    return table;
}

void KeepBand(const EROIBW8& source, EROIBW8& destination, int lowestLevel)
{
    const int highestLevel = std::min(lowestLevel + 2 * kHalfBandWidth, UINT8_MAX);
    ZarnImage::DoubleThreshold(&source, &destination, lowestLevel, highestLevel, 0, UINT8_MAX, 0);
}

void PrepareBase(EROIBW8& base, const EROIBW8& roi, Preparation preparation, int parameter,
                 const MatrixCodeSettings& settings)
{
    static const GreyLut kLogarithm = LogarithmTable();
    switch (preparation)
    {
    case Preparation::Copy:
    case Preparation::GreyBand: return ZarnImage::Oper(EArithmeticLogicOperation_Copy, &roi, &base);
    case Preparation::Logarithm: return ApplyGreyLut(&roi, &base, kLogarithm);
    case Preparation::Binary: return BinarizeInk(roi, base, EMatrixCodeContrastMode_WhiteOnBlack, settings);
    case Preparation::InvertedBinary: return BinarizeInk(roi, base, EMatrixCodeContrastMode_BlackOnWhite, settings);
    case Preparation::Morphology: {
        // On the ROI itself, the element would reach the pixels around it.
        ZarnImage::Oper(EArithmeticLogicOperation_Copy, &roi, &base);
        const int halfWidth = (parameter + 1) / 2;
        return parameter % 2 == 0 ? ZarnImage::CloseBox(&base, &base, halfWidth)
                                  : ZarnImage::OpenBox(&base, &base, halfWidth);
    }
    }
}

} // namespace

const Strategy& StrategyOf(int32_t mode)
{
    return kStrategies[mode];
}

std::vector<int32_t> StrategyOrder(const MatrixCodeSearchParams& params)
{
    std::vector<int32_t> order = params.PreprocessingModes;
    if (std::ssize(order) < std::ssize(kStrategies))
        for (int32_t mode = 0; mode < std::ssize(kStrategies); ++mode)
            if (std::find(order.begin(), order.end(), mode) == order.end())
                order.push_back(mode);
    return order;
}

void BinarizeInk(const EROIBW8& source, EROIBW8& destination, EMatrixCodeContrastMode contrast,
                 const MatrixCodeSettings& settings)
{
    LocalBinarize(source, destination, settings.preprocLocalBinHalfKSize_, settings.preprocLocalBinNoise_,
                  contrast == EMatrixCodeContrastMode_BlackOnWhite);
}

void PreparePyramid(ImagePyramid& pyramid, const EROIBW8& roi, Preparation preparation, int parameter,
                    const MatrixCodeSettings& settings)
{
    PrepareBase(pyramid.GreyLevel(0), roi, preparation, parameter, settings);
    pyramid.Build();
    if (preparation != Preparation::GreyBand)
        return;

    for (int index = 0; index < pyramid.LevelCount(); ++index)
    {
        EROIBW8& level = pyramid.GreyLevel(index);
        KeepBand(level, level, parameter);
        ZarnImage::CloseBox(&level);
    }
}

Sweep ReadingBands(int parameter)
{
    return {std::max(0, parameter - kHalfBandWidth), kReadingBandStep, std::min(parameter + kHalfBandWidth, UINT8_MAX)};
}

void PrepareReadingBand(ImagePyramid& pyramid, const EROIBW8& roi, int lowestLevel)
{
    KeepBand(roi, pyramid.GreyLevel(0), lowestLevel);
    pyramid.Build();
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

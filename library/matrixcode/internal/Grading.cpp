#include "matrixcode/internal/Grading.h"

#include "imaging/statistics/Histogram.h"
#include "matrixcode/internal/images/ImageOperations.h"

#include <cfloat>
#include <climits>
#include <numeric>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

/// A figure earns one grade for each limit that it meets.
using Limits = std::array<float, 4>;
constexpr Limits kLeastSymbolContrast{0.70f, 0.55f, 0.40f, 0.20f};
constexpr Limits kMostPrintGrowth{0.50f, 0.70f, 0.85f, 1.00f};
constexpr Limits kMostAxialNonUniformity{0.06f, 0.08f, 0.10f, 0.12f};
constexpr Limits kLeastUnusedErrorCorrection{0.62f, 0.50f, 0.37f, 0.25f};

/// The dark and the light level are each the mean of one in so many pixels.
constexpr int kTailShare = 10;
constexpr float kLeastModuleArea = 1e-6f;

/// The point at a distance in modules from the symbol's outer corner at the first row and column.
Point ModuleCentre(const DecodedSymbol& symbol, int column, int row)
{
    return symbol.corners.At((float(column) - 0.5f) / float(symbol.grid.Columns() - 1),
                             (float(row) - 0.5f) / float(symbol.grid.Rows() - 1));
}

Point ComputeModulePitch(const DecodedSymbol& symbol)
{
    return {symbol.corners.SideLength(2) / float(symbol.grid.Columns() - 1),
            symbol.corners.SideLength(3) / float(symbol.grid.Rows() - 1)};
}

/// The pixels of a convex quadrilateral, with those of its sides.
EBWHistogramVector HistogramInside(const PixelView& image, const Quad& quad)
{
    const auto floored = [](Point point) { return Pixel{FloorToInt(point.x), FloorToInt(point.y)}; };
    EBWHistogramVector histogram;
    histogram.SetNumElements(kGreyLevels);
    for (int y = 0; y < image.height; ++y)
    {
        int left = INT_MAX, right = -1;
        for (int side = 0; side < kNumSides; ++side)
        {
            Pixel upper = floored(quad[side]), lower = floored(quad[side + 1]);
            if (upper.y > lower.y)
                std::swap(upper, lower);
            if (y < upper.y || y > lower.y || upper.y == lower.y)
                continue;
            const int x = upper.x + static_cast<int>(int64_t{lower.x - upper.x} * (y - upper.y) / (lower.y - upper.y));
            left = std::min(left, x);
            right = std::max(right, x);
        }
        CountRow(image, y, left, right + 1, histogram);
    }
    return histogram;
}

/// The mean of whole bins from one end of the histogram, until they hold the wanted pixels. 0 if none are wanted.
int TailMean(const EBWHistogramVector& histogram, int level, int direction, int64_t wanted)
{
    int64_t count = 0, sum = 0;
    for (; count < wanted; level += direction)
    {
        count += histogram[level];
        sum += int64_t{histogram[level]} * level;
    }
    return count > 0 ? static_cast<int>(sum / count) : 0;
}

MatrixCodeGrading::Figure AtLeast(float value, const Limits& limits)
{
    return {value,
            static_cast<int>(std::count_if(limits.begin(), limits.end(), [=](float limit) { return value >= limit; }))};
}

MatrixCodeGrading::Figure WithinPlusOrMinus(float value, const Limits& limits)
{
    const auto isMet = [=](float limit) { return std::abs(value) <= limit; };
    return {value, static_cast<int>(std::count_if(limits.begin(), limits.end(), isMet))};
}

float NormalisedPrintGrowth(float growth, const MatrixCodeSettings& settings)
{
    const float nominal = settings.nominalPrintGrowth_;
    if (growth == nominal)
        return 0;
    return (growth - nominal) /
           (growth > nominal ? settings.maximumPrintGrowth_ - nominal : nominal - settings.minimumPrintGrowth_);
}

} // namespace

PrintMeasures MeasureContrastAndGrowth(const PixelView& image, const DecodedSymbol& symbol)
{
    const int right = symbol.grid.Columns() + 1, bottom = symbol.grid.Rows() + 1;
    const EBWHistogramVector histogram =
        HistogramInside(image, {{ModuleCentre(symbol, -1, -1), ModuleCentre(symbol, right, -1),
                                 ModuleCentre(symbol, right, bottom), ModuleCentre(symbol, -1, bottom)}});
    const auto pixelsBelow = [&](int level) {
        return std::accumulate(histogram.begin(), histogram.begin() + level, int64_t{0});
    };

    const int64_t pixels = pixelsBelow(kGreyLevels);
    const int dark = TailMean(histogram, 0, 1, pixels / kTailShare);
    const int light = TailMean(histogram, UINT8_MAX, -1, pixels / kTailShare);
    const int64_t darkPixels = pixelsBelow((dark + light) / 2);
    const int64_t inkPixels =
        symbol.contrast == EMatrixCodeContrastMode_WhiteOnBlack ? pixels - darkPixels : darkPixels;

    const Point pitch = ComputeModulePitch(symbol);
    const float moduleArea = pitch.x * pitch.y;
    const float inkPerModule = static_cast<float>(inkPixels) / static_cast<float>(symbol.grid.CountGridModules().ink);
    return {.symbolContrast = static_cast<float>(light - dark) / UINT8_MAX,
            .printGrowth = moduleArea > kLeastModuleArea ? inkPerModule / moduleArea : FLT_MAX,
            .modulePitch = pitch,
            .unusedErrorCorrection = symbol.unusedErrorCorrection};
}

MatrixCodeGrading Grade(const PrintMeasures& measures, const MatrixCodeSettings& settings)
{
    const Point pitch = measures.modulePitch;
    MatrixCodeGrading grading;
    grading.symbolContrast = AtLeast(measures.symbolContrast, kLeastSymbolContrast);
    grading.measuredPrintGrowth = measures.printGrowth;
    grading.printGrowth = WithinPlusOrMinus(NormalisedPrintGrowth(measures.printGrowth, settings), kMostPrintGrowth);
    grading.axialNonUniformity =
        WithinPlusOrMinus(std::abs(pitch.x - pitch.y) * 2 / (pitch.x + pitch.y), kMostAxialNonUniformity);
    grading.unusedErrorCorrection = AtLeast(measures.unusedErrorCorrection, kLeastUnusedErrorCorrection);
    grading.overallGrade = std::min({grading.symbolContrast.grade, grading.printGrowth.grade,
                                     grading.axialNonUniformity.grade, grading.unusedErrorCorrection.grade});
    return grading;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

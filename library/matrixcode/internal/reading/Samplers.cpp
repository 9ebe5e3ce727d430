#include "matrixcode/internal/reading/Samplers.h"

#include "imaging/statistics/engine/BlockStatistics.h"

#include <numbers>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

template <class Sample>
ModuleLevels SampleBetweenCorners(const Quad& centres, const SymbolSize& size, Sample sample)
{
    ModuleLevels levels(size.columns * size.rows);
    float* level = levels.data();
    for (int row = 0; row < size.rows; ++row)
        for (int column = 0; column < size.columns; ++column)
        {
            const Point at = centres.At(float(column) / float(size.columns - 1), float(row) / float(size.rows - 1));
            *level++ = sample(Pixel{TruncateToInt(at.x), TruncateToInt(at.y)});
        }
    return levels;
}

} // namespace

ModuleLevels SampleGridFromCorners(const PixelView& image, int level, const Quad& centres, const SymbolSize& size)
{
    return SampleBetweenCorners(centres, size, [&](Pixel pixel) {
        return static_cast<float>(GreyAt(image, {pixel.x >> level, pixel.y >> level}));
    });
}

int SamplingBoxSide(const Quad& centres, const SymbolSize& size)
{
    const float pitch = Distance(centres[0], centres[2]) / ToPoint({size.columns, size.rows}).Length();
    return RoundToNearest(pitch / std::numbers::sqrt2_v<float>);
}

float BoxMean(const PixelView& image, Pixel centre, int side)
{
    const Pixel first = centre - Pixel{side / 2, side / 2};
    if (side == 0 || first.x < 0 || first.y < 0 || first.x + side >= image.width || first.y + side >= image.height)
        return kNotSampled;
    // A small box is summed here: the dispatch of the kernel for blocks would cost more than its pixels.
    constexpr int kLargestSummedHere = 8;
    if (side > kLargestSummedHere)
        return static_cast<float>(IPPEngine::SumBW8(image.Part(first.x, first.y, side, side))) / float(side) /
               float(side);
    uint64_t sum = 0;
    for (int y = 0; y < side; ++y)
    {
        const uint8_t* row = &image.At(first.x, first.y + y);
        uint32_t rowSum = 0;
        for (int x = 0; x < side; ++x)
            rowSum += row[x];
        sum += rowSum;
    }
    return static_cast<float>(sum) / float(side) / float(side);
}

ModuleLevels SampleGridBilinear(const PixelView& image, const Quad& centres, const SymbolSize& size)
{
    const int side = SamplingBoxSide(centres, size);
    return SampleBetweenCorners(centres, size, [&](Pixel pixel) { return BoxMean(image, pixel, side); });
}

ModuleLevels SampleGridOnLattice(const PixelView& image, Point origin, const TimingAxis& columns,
                                 const TimingAxis& rows)
{
    // GreyNear, a row at a time, so that the coordinates are computed side by side. The same offsets serve every row;
    // M lies in the last column.
    const int count = columns.Count();
    std::vector<float> offsetX(count), offsetY(count);
    for (int column = 0; column < count; ++column)
    {
        const Point offset = columns.Offset(count - 1 - column);
        offsetX[column] = offset.x;
        offsetY[column] = offset.y;
    }

    const auto index = [](float value, int size) {
        return std::min(static_cast<int>(std::min(std::max(0.f, value), static_cast<float>(size))), size - 1);
    };
    std::vector<int> x(count), y(count);
    ModuleLevels levels(count * rows.Count());
    float* level = levels.data();
    for (int row = 0; row < rows.Count(); ++row)
    {
        const Point rowEnd = origin + rows.Offset(row);
        for (int column = 0; column < count; ++column)
        {
            x[column] = index(rowEnd.x + offsetX[column] + 0.5f, image.width);
            y[column] = index(rowEnd.y + offsetY[column] + 0.5f, image.height);
        }
        for (int column = 0; column < count; ++column)
            *level++ = static_cast<float>(image.At(x[column], y[column]));
    }
    return levels;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

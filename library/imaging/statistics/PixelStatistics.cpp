#include "imaging/statistics/PixelStatistics.h"

#include "imaging/color/engine/ColorRows.h"
#include "imaging/point/engine/PointOperands.h"
#include "imaging/point/engine/PointRows.h"
#include "imaging/statistics/Histogram.h"
#include "imaging/statistics/engine/BlockStatistics.h"
#include "imaging/statistics/engine/HistogramScans.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::Ambrix::ZarnImage
{
namespace
{

using IPPEngine::kComponents;

float Mean(uint64_t sum, uint64_t count)
{
    return count ? static_cast<float>(static_cast<double>(sum) / static_cast<double>(count)) : 0;
}

enum class Order
{
    First,
    Second
};

/// Exact sums over the pixels of one plane or three.
struct Moments
{
    uint64_t count = 0;
    uint64_t sums[kComponents] = {};
    uint64_t products[kComponents][kComponents] = {}; ///< Filled where the second index is not above the first.

    float Average(int plane) const { return Mean(sums[plane], count); }

    void GetAverages(float& average0, float& average1, float& average2) const
    {
        average0 = Average(0);
        average1 = Average(1);
        average2 = Average(2);
    }

    double Covariance(int first, int second) const
    {
        if (count == 0)
            return 0;
        // In extended precision, where the two terms of an almost flat image still differ.
        const long double centre = static_cast<long double>(sums[first]) / count * sums[second];
        return static_cast<double>((products[std::max(first, second)][std::min(first, second)] - centre) / count);
    }

    double Deviation(int plane) const { return std::sqrt(Covariance(plane, plane)); }

    double Correlation(int first, int second) const
    {
        const double scale = Deviation(first) * Deviation(second);
        return scale > 0 ? Covariance(first, second) / scale : 0;
    }
};

/// The rows of a checked source, one plane at a time, in which the pixels outside the mask are 0.
class PlaneRows
{
public:
    PlaneRows(const PixelView& source, const PixelView& mask)
        : m_source(source), m_mask(mask), m_scratch(source.width, 1 + kComponents)
    {
    }

    int PlaneCount() const { return m_source.BytesPerPixel(); }

    /// Moves to a row, and returns how many of its pixels count.
    uint64_t Select(int y)
    {
        m_y = y;
        if (m_mask.IsEmpty())
            return m_source.width;
        IPPEngine::ClassifyRow(m_mask.Row(y), Selection().pixels, m_source.width, {1, 255, 0, 255, 255});
        return IPPEngine::SumBW8(Selection()) / 255;
    }

    /// Valid until the next row is selected.
    PixelView Plane(int plane) const
    {
        const PixelView scratch = ScratchRow(plane);
        PixelView levels = m_source.Part(0, m_y, m_source.width, 1);
        if (PlaneCount() > 1)
        {
            IPPEngine::GetComponentRow(levels.pixels, scratch.pixels, scratch.width, plane);
            levels = scratch;
        }
        if (m_mask.IsEmpty())
            return levels;
        IPPEngine::CombineRow(EArithmeticLogicOperation_BitwiseAnd, levels.pixels, Selection().pixels, scratch.pixels,
                              scratch.width);
        return scratch;
    }

private:
    PixelView ScratchRow(int index) const { return m_scratch.View().Part(0, index, m_source.width, 1); }
    PixelView Selection() const { return ScratchRow(kComponents); }

    PixelView m_source;
    PixelView m_mask;
    WorkImage m_scratch;
    int m_y = 0;
};

Moments MomentsOf(const EBaseROI* source, const EBaseROI* mask, Order order)
{
    const PixelView selection = CheckedMask(source, mask), view(*source);
    PlaneRows rows(view, selection);
    Moments moments;
    for (int y = 0; y < view.RowCount(); ++y)
    {
        moments.count += rows.Select(y);
        PixelView planes[kComponents];
        if (order == Order::Second && rows.PlaneCount() == 1)
        {
            const IPPEngine::LevelMoments row = IPPEngine::MomentsBW8(rows.Plane(0));
            moments.sums[0] += row.sum;
            moments.products[0][0] += row.squares;
            continue;
        }
        for (int i = 0; i < rows.PlaneCount(); ++i)
        {
            planes[i] = rows.Plane(i);
            moments.sums[i] += IPPEngine::SumBW8(planes[i]);
            for (int j = 0; order == Order::Second && j <= i; ++j)
                moments.products[i][j] += IPPEngine::SumOfProductsBW8(planes[i], planes[j]);
        }
    }
    return moments;
}

IPPEngine::LevelRange RangeOf(const EROIBW8* source, const EROIBW8* mask)
{
    if (!mask)
        return IPPEngine::MinMaxBW8(CheckedView(source));

    EBWHistogramVector histogram;
    Histogram(source, mask, &histogram);
    const int lowest = HistogramFirstNonZeroBin(histogram.data(), 0, kGreyLevels - 1);
    const int highest = HistogramLastNonZeroBin(histogram.data(), 0, kGreyLevels - 1);
    if (lowest > highest)
        return {};
    return {static_cast<uint8_t>(lowest), static_cast<uint8_t>(highest)};
}

} // namespace

void PixelMin(const EROIBW8* source, EBW8& minimum)
{
    PixelMin(source, nullptr, minimum);
}

void PixelMin(const EROIBW8* source, const EROIBW8* mask, EBW8& minimum)
{
    minimum = RangeOf(source, mask).minimum;
}

void PixelMax(const EROIBW8* source, EBW8& maximum)
{
    PixelMax(source, nullptr, maximum);
}

void PixelMax(const EROIBW8* source, const EROIBW8* mask, EBW8& maximum)
{
    maximum = RangeOf(source, mask).maximum;
}

void PixelAverage(const EROIBW8* source, float& average)
{
    PixelAverage(source, nullptr, average);
}

void PixelAverage(const EROIBW8* source, const EROIBW8* mask, float& average)
{
    average = MomentsOf(source, mask, Order::First).Average(0);
}

void PixelStat(const EROIBW8* source, EBW8& minimum, EBW8& maximum, float& average)
{
    PixelStat(source, nullptr, minimum, maximum, average);
}

void PixelStat(const EROIBW8* source, const EROIBW8* mask, EBW8& minimum, EBW8& maximum, float& average)
{
    const IPPEngine::LevelRange range = RangeOf(source, mask);
    minimum = range.minimum;
    maximum = range.maximum;
    PixelAverage(source, mask, average);
}

void PixelVariance(const EROIBW8* source, float& variance, float& average)
{
    PixelVariance(source, nullptr, variance, average);
}

void PixelVariance(const EROIBW8* source, const EROIBW8* mask, float& variance, float& average)
{
    const Moments moments = MomentsOf(source, mask, Order::Second);
    variance = static_cast<float>(moments.Covariance(0, 0));
    average = moments.Average(0);
}

void PixelStdDev(const EROIBW8* source, float& deviation, float& average)
{
    PixelStdDev(source, nullptr, deviation, average);
}

void PixelStdDev(const EROIBW8* source, const EROIBW8* mask, float& deviation, float& average)
{
    PixelVariance(source, mask, deviation, average);
    deviation = std::sqrt(deviation);
}

void PixelCount(const EROIBW8* source, int lowLevel, int highLevel, int& below, int& between, int& above)
{
    PixelCount(source, nullptr, lowLevel, highLevel, below, between, above);
}

void PixelCount(const EROIBW8* source, const EROIBW8* mask, int lowLevel, int highLevel, int& below, int& between,
                int& above)
{
    // Reversed, the levels would count the pixels between them both below and above.
    Check(lowLevel <= highLevel, EError_ParametersOutOfRange);
    EBWHistogramVector histogram;
    Histogram(source, mask, &histogram);
    const int low = std::clamp(lowLevel, 0, kGreyLevels), high = std::clamp(highLevel, -1, kGreyLevels - 1);
    below = static_cast<int>(HistogramBinSum(histogram.data(), 0, low - 1));
    between = static_cast<int>(HistogramBinSum(histogram.data(), low, high));
    above = static_cast<int>(HistogramBinSum(histogram.data(), high + 1, kGreyLevels - 1));
}

void GravityCenter(const EROIBW8* source, int threshold, float& x, float& y)
{
    GravityCenter(source, nullptr, threshold, x, y);
}

void GravityCenter(const EROIBW8* source, const EROIBW8* mask, int threshold, float& x, float& y)
{
    const PixelView selection = CheckedMask(source, mask), view(*source);
    uint64_t count = 0, columnSum = 0, rowSum = 0;
    for (int row = 0; row < view.RowCount(); ++row)
    {
        uint64_t inRow = 0;
        for (int column = 0; column < view.width; ++column)
        {
            const int selected = !mask || selection.At(column, row) != 0;
            const int counts = selected * (view.At(column, row) >= threshold);
            inRow += counts;
            columnSum += counts * column;
        }
        count += inRow;
        rowSum += inRow * row;
    }
    x = Mean(columnSum, count);
    y = Mean(rowSum, count);
}

void PixelAverage(const EROIC24* source, float& average0, float& average1, float& average2)
{
    PixelAverage(source, nullptr, average0, average1, average2);
}

void PixelAverage(const EROIC24* source, const EROIBW8* mask, float& average0, float& average1, float& average2)
{
    MomentsOf(source, mask, Order::First).GetAverages(average0, average1, average2);
}

void PixelVariance(const EROIC24* source, float& variance0, float& variance1, float& variance2, float& covariance01,
                   float& covariance12, float& covariance20, float& average0, float& average1, float& average2)
{
    PixelVariance(source, nullptr, variance0, variance1, variance2, covariance01, covariance12, covariance20, average0,
                  average1, average2);
}

void PixelVariance(const EROIC24* source, const EROIBW8* mask, float& variance0, float& variance1, float& variance2,
                   float& covariance01, float& covariance12, float& covariance20, float& average0, float& average1,
                   float& average2)
{
    const Moments moments = MomentsOf(source, mask, Order::Second);
    variance0 = moments.Covariance(0, 0);
    variance1 = moments.Covariance(1, 1);
    variance2 = moments.Covariance(2, 2);
    covariance01 = moments.Covariance(0, 1);
    covariance12 = moments.Covariance(1, 2);
    covariance20 = moments.Covariance(2, 0);
    moments.GetAverages(average0, average1, average2);
}

void PixelStdDev(const EROIC24* source, float& deviation0, float& deviation1, float& deviation2, float& correlation01,
                 float& correlation12, float& correlation20, float& average0, float& average1, float& average2)
{
    PixelStdDev(source, nullptr, deviation0, deviation1, deviation2, correlation01, correlation12, correlation20,
                average0, average1, average2);
}

void PixelStdDev(const EROIC24* source, const EROIBW8* mask, float& deviation0, float& deviation1, float& deviation2,
                 float& correlation01, float& correlation12, float& correlation20, float& average0, float& average1,
                 float& average2)
{
    const Moments moments = MomentsOf(source, mask, Order::Second);
    deviation0 = moments.Deviation(0);
    deviation1 = moments.Deviation(1);
    deviation2 = moments.Deviation(2);
    correlation01 = moments.Correlation(0, 1);
    correlation12 = moments.Correlation(1, 2);
    correlation20 = moments.Correlation(2, 0);
    moments.GetAverages(average0, average1, average2);
}

int MaxIndexBW8(const uint8_t* pixels, int pitch, int width, int height, uint8_t& maximum, int& column, int& row)
{
    const PixelView block(const_cast<uint8_t*>(pixels), width, height, pitch);
    if (block.IsEmpty())
        return -1;

    maximum = IPPEngine::MaxBW8(block);
    for (row = 0;; ++row)
    {
        column = static_cast<int>(std::find(block.Row(row), block.Row(row) + width, maximum) - block.Row(row));
        if (column < width)
            return 0;
    }
}

} // namespace Veltrane::Ambrix::ZarnImage

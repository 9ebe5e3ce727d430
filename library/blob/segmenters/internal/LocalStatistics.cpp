#include "blob/segmenters/internal/LocalStatistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Veltrane::Ambrix::Segmenters
{
namespace
{

void SlideWindow(const std::vector<int32_t>& columns, std::vector<int32_t>& windows)
{
    const size_t lastColumn = columns.size() - windows.size();
    int32_t sum = std::accumulate(columns.data(), columns.data() + lastColumn, 0);
    for (size_t x = 0; x < windows.size(); ++x)
    {
        sum += columns[x + lastColumn];
        windows[x] = sum;
        sum -= columns[x];
    }
}

} // namespace

LocalStatistics::LocalStatistics(const PixelView& source, int halfWindowWidth, int halfWindowHeight)
    : m_source(source), m_halfWidth(halfWindowWidth), m_halfHeight(halfWindowHeight),
      m_columnSums(source.width + size_t{2} * halfWindowWidth), m_columnSquares(m_columnSums.size()),
      m_windowSums(source.width), m_windowSquares(source.width)
{
    for (int y = 0; y < m_halfHeight; ++y)
        Accumulate(y, 1);
}

void LocalStatistics::Accumulate(int y, int weight)
{
    if (y < 0 || y >= m_source.RowCount())
        return;
    const uint8_t* levels = m_source.Row(y);
    int32_t *sums = m_columnSums.data() + m_halfWidth, *squares = m_columnSquares.data() + m_halfWidth;
    for (int x = 0, width = m_source.width; x < width; ++x)
    {
        const int level = levels[x];
        sums[x] += weight * level;
        squares[x] += weight * level * level;
    }
    m_rowsInWindow += weight;
}

void LocalStatistics::ComputeNextRow(float* means, float* deviations)
{
    const int y = m_nextRow++;
    Accumulate(y - m_halfHeight - 1, -1);
    Accumulate(y + m_halfHeight, 1);
    SlideWindow(m_columnSums, m_windowSums);
    SlideWindow(m_columnSquares, m_windowSquares);

    for (int x = 0, width = m_source.width; x < width; ++x)
    {
        // Divided by the pixels in the image, not by the whole window, which would give a flat image a white frame.
        const int columns = std::min(x, m_halfWidth) + 1 + std::min(width - 1 - x, m_halfWidth);
        const double count = static_cast<double>(columns) * m_rowsInWindow, sum = m_windowSums[x];

        // Both products are whole numbers that a double holds, so their difference is never negative.
        const auto scaledVariance = static_cast<float>(count * m_windowSquares[x] - sum * sum);
        means[x] = static_cast<float>(sum) / static_cast<float>(count);
        deviations[x] = std::sqrt(scaledVariance) / static_cast<float>(count);
    }
}

} // namespace Veltrane::Ambrix::Segmenters

#include "ocr/internal/Sampling.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::Ambrix::OCRInternals
{
namespace
{

/// The part of each pixel of a span of `length` pixels that falls into each of `cells` equal cells: a list of
/// (pixel, cell, weight), by pixel.
struct Overlap
{
    int pixel;
    int cell;
    double weight;
};

std::vector<Overlap> Overlaps(int length, int cells)
{
    std::vector<Overlap> overlaps;
    const double cellLength = double(length) / cells;
    for (int cell = 0; cell < cells; ++cell)
    {
        const double start = cell * cellLength, end = (cell + 1) * cellLength;
        for (int pixel = static_cast<int>(std::floor(start)); pixel < length && pixel < end; ++pixel)
        {
            const double weight = std::min(end, pixel + 1.0) - std::max(start, double(pixel));
            if (weight > 0)
                overlaps.push_back({pixel, cell, weight});
        }
    }
    return overlaps;
}

} // namespace

std::vector<uint8_t> SampleBox(const InkImage& ink, const EOCR::Box& box, int dx, int dy, int columns, int rows)
{
    const int width = box.Width(), height = box.Height();
    const int left = box.left + dx - ink.originX, top = box.top + dy - ink.originY;
    const std::vector<Overlap> across = Overlaps(width, columns), down = Overlaps(height, rows);

    // The ink of each row of the box, summed into the columns of cells; then the rows summed into the rows of cells.
    std::vector<double> rowInk(static_cast<size_t>(columns)), cellInk(static_cast<size_t>(columns) * rows, 0.0);
    std::vector<uint8_t> inkOfRow(static_cast<size_t>(width));
    int lastRow = -1;
    for (const Overlap& row : down)
    {
        const int y = top + row.pixel;
        if (row.pixel != lastRow)
        {
            lastRow = row.pixel;
            std::fill(rowInk.begin(), rowInk.end(), 0.0);
            if (y < 0 || y >= ink.pixels.height)
                continue;
            for (int i = 0; i < width; ++i)
            {
                const int x = left + i;
                inkOfRow[size_t(i)] = x >= 0 && x < ink.pixels.width && ink.IsInk(x, y);
            }
            for (const Overlap& column : across)
                if (inkOfRow[size_t(column.pixel)])
                    rowInk[size_t(column.cell)] += column.weight;
        }
        else if (y < 0 || y >= ink.pixels.height)
            continue;
        for (int cell = 0; cell < columns; ++cell)
            cellInk[size_t(row.cell) * columns + cell] += row.weight * rowInk[size_t(cell)];
    }

    const double cellArea = (double(width) / columns) * (double(height) / rows);
    std::vector<uint8_t> cells(cellInk.size());
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i] = static_cast<uint8_t>(std::clamp(std::lround(255 * cellInk[i] / cellArea), 0L, 255L));
    return cells;
}

float CompareCells(const std::vector<uint8_t>& sample, const std::vector<uint8_t>& pattern, EMatchingMode mode)
{
    const size_t count = std::min(sample.size(), pattern.size());
    if (count == 0)
        return 0;
    const double n = double(count);
    auto value = [](uint8_t cell) { return cell / 255.0; };

    if (mode == EMatchingMode_Normalized)
    {
        double sumA = 0, sumB = 0;
        for (size_t i = 0; i < count; ++i)
        {
            sumA += value(sample[i]);
            sumB += value(pattern[i]);
        }
        // Centre the values first: the correlation of two near-constant grids is lost in the sums of squares.
        const double meanA = sumA / n, meanB = sumB / n;
        double aa = 0, bb = 0, ab = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const double a = value(sample[i]) - meanA, b = value(pattern[i]) - meanB;
            aa += a * a;
            bb += b * b;
            ab += a * b;
        }
        if (aa > 0 && bb > 0)
            return static_cast<float>((1 - std::clamp(ab / std::sqrt(aa * bb), -1.0, 1.0)) / 2);
        mode = EMatchingMode_Rms;
    }

    double sum = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const double difference = value(sample[i]) - value(pattern[i]);
        sum += mode == EMatchingMode_Standard ? std::abs(difference) : difference * difference;
    }
    return static_cast<float>(mode == EMatchingMode_Standard ? sum / n : std::sqrt(sum / n));
}

float AspectPenalty(int width, int height, int patternWidth, int patternHeight)
{
    if (width <= 0 || height <= 0 || patternWidth <= 0 || patternHeight <= 0)
        return 0;
    const double ratio = (double(width) / height) / (double(patternWidth) / patternHeight);
    return static_cast<float>(0.25 * std::abs(std::log(ratio)));
}

} // namespace Veltrane::Ambrix::OCRInternals

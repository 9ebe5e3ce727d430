#include "imaging/detectors/engine/LocalMaximumFinder.h"

#include "core/engine/WorkImage.h"
#include "imaging/detectors/engine/PixelArithmetic.h"
#include "imaging/detectors/engine/RunEncoder.h"

namespace Veltrane::Ambrix
{

std::vector<LocalMaximumFinder::Position> LocalMaximumFinder::Find(const PixelView& response) const
{
    using namespace IPPEngine;
    const int width = response.width - 2, height = response.height - 2;
    if (width < 1 || height < 1)
        return {};

    constexpr Position kOtherNeighbours[] = {{1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}};
    const WorkImage rivals(width, 1, response.bitsPerPixel), isMaximum(width, 1), isHigh(width, 1);
    RunTable runs(0, 0, width, height);
    RunEncoder encoder(UINT8_MAX);
    for (int y = 0; y < height; ++y)
    {
        const auto shifted = [&](Position by) { return response.Part(by.x, y + by.y, width, 1); };
        CopyBlock(shifted({0, 0}), rivals.View());
        for (const Position neighbour : kOtherNeighbours)
            MaxFloatInPlace(rivals.View(), shifted(neighbour));
        CompareFloat(ComparisonOperator::Greater, isMaximum.View(), shifted({1, 1}), rivals.View());
        if (m_threshold)
        {
            CompareFloatConstant(ComparisonOperator::Greater, *m_threshold, isHigh.View(), shifted({1, 1}));
            AndInPlaceBW8(isMaximum.View(), isHigh.View());
        }
        encoder.SetFirstRow(y);
        encoder.EncodeRows(runs, isMaximum.View());
    }

    // Two maxima are never neighbours, so each run is one pixel.
    std::vector<Position> maxima;
    maxima.reserve(runs.GetRunCount());
    for (const ERun& run : runs.GetRuns())
        maxima.push_back({run.start + 1, run.row + 1});
    return maxima;
}

} // namespace Veltrane::Ambrix

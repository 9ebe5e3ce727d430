#include "finding/internal/points/FeatureSampler.h"

#include "imaging/statistics/PixelStatistics.h"

#include <algorithm>

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

float ComputeQuota(std::span<const PixelGradient> candidates, size_t wantedCount)
{
    float total = 0;
    for (const PixelGradient& candidate : candidates)
        total += candidate.Magnitude;
    return 2 * total / static_cast<float>(wantedCount);
}

} // namespace

std::vector<PixelGradient> CollectCandidates(const PixelView& magnitudes, int minimum, int cellWidth, int cellHeight)
{
    cellWidth = std::max(cellWidth, 1);
    cellHeight = std::max(cellHeight, 1);

    std::vector<PixelGradient> candidates;
    for (int y = 0; y < magnitudes.height; y += cellHeight)
    {
        for (int x = 0; x < magnitudes.width; x += cellWidth)
        {
            uint8_t strongest = 0;
            int dx = 0, dy = 0;
            ZarnImage::MaxIndexBW8(&magnitudes.At(x, y), magnitudes.pitch, std::min(cellWidth, magnitudes.width - x),
                                   std::min(cellHeight, magnitudes.height - y), strongest, dx, dy);
            if (strongest >= minimum)
                candidates.push_back({x + dx, y + dy, static_cast<float>(strongest)});
        }
    }
    return candidates;
}

FeatureSampler::FeatureSampler(std::span<const PixelGradient> candidates, size_t wantedCount)
    : m_quota(ComputeQuota(candidates, wantedCount))
{
    const std::unique_ptr<KDTree> tree = BuildTree(candidates);
    std::vector<KDTreeLeaf*> leaves;
    tree->CollectLeaves(leaves);

    const size_t count = std::min(wantedCount, candidates.size());
    for (size_t turn = 0; m_output.size() < count; ++turn)
        if (const std::optional<PixelGradient> point = leaves[turn % leaves.size()]->TakeStrongest())
            m_output.push_back(*point);
}

bool FeatureSampler::NeedsSplit(const SortedPointSet& set) const
{
    float total = 0;
    for (const PixelGradient* point : set[0])
        total += point->Magnitude;
    return total > m_quota;
}

std::optional<KDTreeSplit> FeatureSampler::ChooseSplit(const SortedPointSet& set, int depth) const
{
    for (const int axis : {depth % 2, 1 - depth % 2})
    {
        const auto& points = set[axis];
        const int median = points[points.size() / 2]->Coordinate(axis);
        if (points.front()->Coordinate(axis) < median && points.back()->Coordinate(axis) > median)
            return KDTreeSplit{axis, median};
    }
    return {};
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

#include "finding/internal/points/KDTree.h"

#include <algorithm>

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

/// Filtering keeps the order, so nothing is sorted below the root.
SortedPointSet Partition(SortedPointSet set, KDTreeSplit split, bool lowerSide)
{
    for (auto& points : set)
        std::erase_if(points, [&](const PixelGradient* point) { return split.IsLower(*point) != lowerSide; });
    return set;
}

} // namespace

KDTreeLeaf::KDTreeLeaf(int index, const SortedPointSet& set) : m_leafIndex(index)
{
    for (const PixelGradient* point : set[0])
        m_leafPoints.push(*point);
}

std::optional<PixelGradient> KDTreeLeaf::TakeStrongest()
{
    if (m_leafPoints.empty())
        return {};
    const PixelGradient strongest = m_leafPoints.top();
    m_leafPoints.pop();
    return strongest;
}

KDTreeDecision::KDTreeDecision(KDTreeSplit split, std::unique_ptr<KDTree> lower, std::unique_ptr<KDTree> upper)
    : m_split(split), m_lower(std::move(lower)), m_upper(std::move(upper))
{
}

int KDTreeDecision::FindLeaf(int x, int y) const
{
    return (m_split.IsLower({x, y}) ? m_lower : m_upper)->FindLeaf(x, y);
}

void KDTreeDecision::CollectLeaves(std::vector<KDTreeLeaf*>& leaves)
{
    m_lower->CollectLeaves(leaves);
    m_upper->CollectLeaves(leaves);
}

std::unique_ptr<KDTree> KDTreeBuilder::BuildTree(std::span<const PixelGradient> points) const
{
    SortedPointSet set;
    for (const int axis : {0, 1})
    {
        for (const PixelGradient& point : points)
            set[axis].push_back(&point);
        std::stable_sort(set[axis].begin(), set[axis].end(), [axis](const PixelGradient* a, const PixelGradient* b) {
            return a->Coordinate(axis) < b->Coordinate(axis);
        });
    }
    int leafCounter = 0;
    return BuildNode(set, 0, leafCounter);
}

std::unique_ptr<KDTree> KDTreeBuilder::BuildNode(const SortedPointSet& set, int depth, int& leafCounter) const
{
    const std::optional<KDTreeSplit> split = NeedsSplit(set) ? ChooseSplit(set, depth) : std::nullopt;
    if (!split)
        return std::make_unique<KDTreeLeaf>(leafCounter++, set);

    auto lower = BuildNode(Partition(set, *split, true), depth + 1, leafCounter);
    auto upper = BuildNode(Partition(set, *split, false), depth + 1, leafCounter);
    return std::make_unique<KDTreeDecision>(*split, std::move(lower), std::move(upper));
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

#pragma once

#include "core/engine/PixelView.h"
#include "finding/internal/points/KDTree.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// The strongest pixel of each cell that reaches a minimum, row by row. A cell size of 0 counts as 1.
std::vector<PixelGradient> CollectCandidates(const PixelView& magnitudes, int minimum, int cellWidth = 1,
                                             int cellHeight = 1);

/// Picks strong and well spread points. It cuts the plane into parts of about the same total magnitude, and takes the
/// strongest point of every part before a second one of any.
class FeatureSampler final : public KDTreeBuilder
{
public:
    /// The wanted count is at least 1.
    FeatureSampler(std::span<const PixelGradient> candidates, size_t wantedCount);

    /// In the order in which they were chosen.
    const std::vector<PixelGradient>& GetOutput() const { return m_output; }

private:
    bool NeedsSplit(const SortedPointSet& set) const override;
    std::optional<KDTreeSplit> ChooseSplit(const SortedPointSet& set, int depth) const override;

    float m_quota; ///< The total magnitude above which a part is split.
    std::vector<PixelGradient> m_output;
};

} // namespace Veltrane::Ambrix::ZarnFind_Internals

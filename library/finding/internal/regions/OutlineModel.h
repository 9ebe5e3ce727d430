#pragma once

#include "finding/internal/regions/Chains.h"
#include "finding/internal/regions/GaugeProbe.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// The boundaries between the dark and the bright regions of the finest level, with gauges across them.
struct OutlineModel
{
    std::vector<Chain> EdgeChains;
    PodArray<EPoint> ChainPoints; ///< For drawing: whole pixels from the middle of the pattern.

    /// How far an outline may stray from the learnt one, in pixels. With 0 there are no gauges.
    int Thickness = 0;

    /// Wide gauges side by side, for the score of a position.
    std::vector<GaugePlace> TransitionGauges;

    /// A gauge every 2 pixels, for the check of the last candidates, and the chain that each lies on.
    std::vector<GaugePlace> ChainGauges;
    std::vector<int> ChainGaugeChain;

    float TotalChainLength = 0;
    EImageBW8 BoundaryImage; ///< The distance from the boundaries, or 255 beyond the thickness.

    GaugeSize TransitionGaugeSize() const { return {3.0f * static_cast<float>(Thickness), 16}; }
    GaugeSize ChainGaugeSize() const
    {
        return {2.0f * static_cast<float>(Thickness), static_cast<uint32_t>(Thickness)};
    }

    /// Traces and smooths the boundaries of a mask. Returns the transition thickness that their roughness suggests.
    int ExtractChains(const EROIBW8& mask);
    void CollectChainPoints(const EPoint& boxCentre);

    /// Places the gauges along the chains.
    void BuildThinStructures(const EROIBW8& mask, int thickness);

    /// From 1, if every transition gauge of the pattern at a position has an edge in its middle, down to -1.
    float ScoreTransitions(const EROIBW8& image, const EPoint& position, GaugeLevels levels) const;
};

} // namespace Veltrane::Ambrix::ZarnFind_Internals

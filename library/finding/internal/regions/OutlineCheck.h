#pragma once

#include "finding/internal/regions/OutlineModel.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// How the edges of an image follow a learnt outline. Lengths are shares of the outline's.
struct OutlineMeasures
{
    float consistency = 0; ///< 1 if the edges that are near the outline lie right on it.
    float strayLength = 0; ///< Where the edge is missing, or further away than the transition thickness.
    float extraLength = 0; ///< Of edges that leave the outline and go on elsewhere in the pattern.

    float Score() const { return consistency - (2 * extraLength + strayLength); }
};

/// Measures the chain gauges with the pattern's top left at a position. Without gauges all measures are 0.
OutlineMeasures EvaluateChainGauges(const OutlineModel& outline, const EROIBW8& image, const EPoint& position,
                                    float contrast, GaugeLevels levels);

} // namespace Veltrane::Ambrix::ZarnFind_Internals

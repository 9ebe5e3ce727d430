#pragma once

#include "matching/EMatcher.h"
#include "matching/internal/EMatcherPattern.h"

namespace Veltrane::Ambrix::ZarnMatch
{

/// Tries every pose and place on the last, coarsest level and follows the best down to level 0. The best comes first.
std::vector<EMatchPosition> FindPositions(std::span<const PyramidLevel> pyramid, const EMatcherSettings& settings,
                                          const EMatcher::PatternSteps& steps);

} // namespace Veltrane::Ambrix::ZarnMatch

#pragma once

#include "matching/EMatcher.h"

#include <vector>

namespace Veltrane::Ambrix::ZarnMatch
{

/// Positions that are this many steps apart at most, on every axis, are the same.
constexpr float kSameWithinSteps = 1.5f;

/// Keeps, in order, each position that has a score and is not the same as one kept before it. The angle is folded
/// into one turn. Only kept positions in neighbouring cells of a grid over the five axes are compared, so that a
/// search that asks for millions of candidates is not slowed by comparing each with all the others. The kept positions
/// move to the front of the list it is given.
std::vector<EMatchPosition> DistinctPositions(std::vector<EMatchPosition> positions,
                                              const EMatcher::PatternSteps& steps);

} // namespace Veltrane::Ambrix::ZarnMatch

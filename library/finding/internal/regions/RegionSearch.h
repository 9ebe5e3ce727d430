#pragma once

#include "finding/internal/FinderModel.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// Searches a model of contrasting regions from the top of a pyramid down, and checks the outline of the best.
SearchResult FindRegions(const FinderModel& model, const Pyramid& pyramid, const EPatternFinderSettings& settings);

} // namespace Veltrane::Ambrix::ZarnFind_Internals

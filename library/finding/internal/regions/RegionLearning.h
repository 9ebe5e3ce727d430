#pragma once

#include "finding/internal/FinderModel.h"

// Learning a model of contrasting regions.

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// Copies the pattern, and resets the light balance if it is another than before.
void SetRegionImage(const EROIBW8& pattern, EPatternFinderSettings& settings, EImageBW8& regionImage);

/// The first grey level of the bright regions.
uint8_t GetRegionThreshold(const EROIBW8& pattern, const EPatternFinderSettings& settings);

/// 0 for dark and 255 for bright. The two finest levels lose their specks.
EImageBW8 PrepareMask(const EROIBW8& grey, int threshold, int level);

/// Fills the region levels and the outline. Throws EError_UnsuitableForContrastingRegions.
void LearnRegions(const EROIBW8& pattern, EPatternFinderSettings& settings, FinderModel& model);

} // namespace Veltrane::Ambrix::ZarnFind_Internals

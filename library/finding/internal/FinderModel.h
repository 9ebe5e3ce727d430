#pragma once

#include "finding/internal/Candidates.h"
#include "finding/internal/images/Pyramid.h"
#include "finding/internal/points/LevelModel.h"
#include "finding/internal/regions/OutlineModel.h"
#include "finding/internal/regions/RegionLevel.h"

#include <memory>
#include <optional>

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// All that learning makes of a pattern. Level 0 has the full resolution, and each further one half of the last.
struct FinderModel
{
    PatternType Kind = PatternType_ConsistentEdges;

    // What a model file holds in place of the levels.
    EImageBW8 LearntImage;
    DeviceRect LearntRoi;
    std::optional<EImageBW8> CareMask; ///< 0 or 255; empty if the kind takes no notice of it.

    // Consistent edges and thin structures.
    std::vector<LevelModel> LevelModels;

    // Contrasting regions.
    std::vector<RegionLevel> RegionLevels;
    OutlineModel Outline;
    float RegionGaugeWeight = 0; ///< The fewer directions the gauges look in, the more the regions count.

    EPoint Origin() const { return {static_cast<float>(LearntRoi.left), static_cast<float>(LearntRoi.top)}; }
    EPoint Size() const { return {static_cast<float>(LearntRoi.width), static_cast<float>(LearntRoi.height)}; }
    EPoint MiddlePixel() const { return {std::floor(Size().X / 2), std::floor(Size().Y / 2)}; }

    /// The pixel of the pattern that a candidate gives the position of.
    EPoint Pivot() const { return Kind == PatternType_ContrastingRegions ? EPoint() : MiddlePixel(); }

    /// The middle of the pattern, from the pivot.
    EPoint BoxCentre() const { return Size() / 2 - Pivot(); }

    /// The feature points or the outline of level 0, from the middle pixel.
    PodArray<EPoint> Points() const;
};

/// Learns a checked ROI, and leaves in the settings and the region image what learning changes there.
std::shared_ptr<const FinderModel> LearnModel(const EROIBW8& pattern, const EROIBW8* dontCare,
                                              EPatternFinderSettings& settings, EImageBW8& regionImage);

/// Searches a checked ROI. The levels that the last search left in spare lend their memory to this one, which leaves
/// its own there in turn: a camera image of the same size then needs no new pages for its levels.
SearchResult FindPositions(const FinderModel& model, const EROIBW8& searchField, const EPatternFinderSettings& settings,
                           Pyramid& spare);

} // namespace Veltrane::Ambrix::ZarnFind_Internals

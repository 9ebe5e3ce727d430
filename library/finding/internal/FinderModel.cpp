#include "finding/internal/FinderModel.h"

#include "core/engine/Checks.h"
#include "finding/internal/points/PointLearning.h"
#include "finding/internal/points/PointSearch.h"
#include "finding/internal/regions/RegionLearning.h"
#include "finding/internal/regions/RegionSearch.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

int CountReductionsToSearch(const FinderModel& model, float strength)
{
    if (model.Kind == PatternType_ContrastingRegions)
        return static_cast<int>(model.RegionLevels.size()) - 1;

    const int possible = CountPossibleReductions(model.LearntRoi.width, model.LearntRoi.height);
    return std::min(ReductionsFromStrength(strength, possible), static_cast<int>(model.LevelModels.size()) - 1);
}

Pyramid BuildSearchPyramid(const FinderModel& model, const EROIBW8& searchField, int reductions,
                           const EPatternFinderSettings& settings, Pyramid& spare)
{
    if (settings.findExtension > 0)
        return BuildPyramidExtended(searchField, reductions, settings.findExtension, model.Kind);
    // Points are only read inside the field, which outlives the pyramid. The gauges of contrasting regions may
    // reach beyond a ROI, into pixels that a copy does not have.
    if (model.Kind == PatternType_ConsistentEdges)
        return BuildPyramidEdges(searchField, reductions, FirstLevel::Source, &spare);
    const bool isThin = model.Kind == PatternType_ThinStructure;
    return BuildPyramidThin(searchField, reductions, isThin ? settings.coarseToFineAnalysisMode : BlockValue::Mean,
                            isThin ? FirstLevel::Source : FirstLevel::Copy, &spare);
}

/// Keeps the reduced levels that a next search may make in their memory: not the first, which is the field or a copy of
/// it, nor the gradients, which the next search would hold beside the memory that it makes its levels with, nor the
/// levels with a margin, which are made afresh.
void KeepAsSpare(Pyramid& pyramid, Pyramid& spare, const EPatternFinderSettings& settings)
{
    if (settings.findExtension > 0)
        return;
    spare = std::move(pyramid);
    for (PyramidLevel& level : spare)
        level.GradientImage = {};
    spare.front() = {};
}

} // namespace

PodArray<EPoint> FinderModel::Points() const
{
    if (Kind == PatternType_ContrastingRegions)
        return Outline.ChainPoints;

    PodArray<EPoint> points;
    points.Reserve(LevelModels[0].ModelPoints.size());
    for (const GradientFeaturePoint& point : LevelModels[0].ModelPoints)
        points.emplace_back(static_cast<float>(point.X), static_cast<float>(point.Y));
    return points;
}

std::shared_ptr<const FinderModel> LearnModel(const EROIBW8& pattern, const EROIBW8* dontCare,
                                              EPatternFinderSettings& settings, EImageBW8& regionImage)
try
{
    CheckRange(settings.patternType, PatternType_ConsistentEdges, PatternType_ThinStructure,
               EError_ParametersOutOfRange);

    const auto model = std::make_shared<FinderModel>();
    model->Kind = settings.patternType;
    model->LearntImage = EImageBW8(*pattern.GetTopParent());
    model->LearntRoi = {pattern.GetTotalOrgX(), pattern.GetTotalOrgY(), pattern.GetWidth(), pattern.GetHeight()};
    if (model->Kind == PatternType_ContrastingRegions)
    {
        if (dontCare)
            model->CareMask.emplace();
        SetRegionImage(pattern, settings, regionImage);
        LearnRegions(pattern, settings, *model);
    }
    else
    {
        if (dontCare)
            model->CareMask = MakeCareMask(pattern, *dontCare);
        LearnPoints(pattern, settings, *model);
    }
    return model;
}
catch (const std::bad_alloc&)
{
    Throw(EError_NotEnoughMemory);
}

SearchResult FindPositions(const FinderModel& model, const EROIBW8& searchField, const EPatternFinderSettings& settings,
                           Pyramid& spare)
try
{
    const bool seeksRegions = model.Kind == PatternType_ContrastingRegions;
    Check(!seeksRegions || settings.angleTolerance == 0 || settings.scaleTolerance == 0, EError_AllowancesNotSupported);

    const int reductions = CountReductionsToSearch(model, settings.reductionStrength);
    Pyramid pyramid = BuildSearchPyramid(model, searchField, reductions, settings, spare);
    spare.clear(); // what it did not lend goes before the search takes memory of its own
    if (std::ssize(pyramid) <= reductions)
        return {};

    SearchResult result = seeksRegions ? FindRegions(model, pyramid, settings) : FindPoints(model, pyramid, settings);
    KeepAsSpare(pyramid, spare, settings);
    DropScoresBelow(result.candidates, settings.minScore);
    for (FindPositionCandidate& candidate : result.candidates)
    {
        candidate.X -= static_cast<float>(settings.findExtension);
        candidate.Y -= static_cast<float>(settings.findExtension);
        candidate.Score = std::min(candidate.Score, 1.0f);
    }
    return result;
}
catch (const std::bad_alloc&)
{
    Throw(EError_NotEnoughMemory);
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

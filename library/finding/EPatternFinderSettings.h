#pragma once

#include <cstdint>

namespace Veltrane::Ambrix
{

/// What a model describes its pattern by.
enum PatternType : int
{
    PatternType_ConsistentEdges = 0,    ///< Gradients along its edges.
    PatternType_ContrastingRegions = 1, ///< Dark and bright areas, whose outline may vary. Never turned or scaled.
    PatternType_ThinStructure = 2       ///< Gradients along lines that a smoothed pyramid would lose.
};

/// How the gradients of model and image are compared. The first three ignore the strength of the contrast. The others
/// ask each point for the learnt strength, and are weak at finding several instances.
enum EFindContrastMode : int
{
    EFindContrastMode_Normal = 0,
    EFindContrastMode_Inverse = 1,
    EFindContrastMode_Any = 2, ///< Each point may have either polarity.
    EFindContrastMode_PointByPointNormal = 3,
    EFindContrastMode_PointByPointInverse = 4,
    EFindContrastMode_PointByPointAny = 5
};

/// Who chooses how often pattern and image are halved.
enum ReductionMode : int
{
    ReductionMode_Auto = 0,
    ReductionMode_Manual = 1
};

/// Whether thin structures are darker or brighter than their ground.
enum ThinStructureMode : int
{
    ThinStructureMode_Auto = 0,
    ThinStructureMode_Dark = 1,
    ThinStructureMode_Bright = 2
};

/// The window in which a candidate is improved on each level: its extents along X, Y, scale and angle.
enum LocalSearchMode : int
{
    LocalSearchMode_Basic = 0,               ///< 3, 3, 3, 3
    LocalSearchMode_ExtendedTranslation = 1, ///< 5, 5, 3, 3
    LocalSearchMode_ExtendedAll = 2,         ///< 5, 5, 5, 5
    LocalSearchMode_ExtendedMore = 3,        ///< 9, 9, 7, 7
    LocalSearchMode_Custom = 0x7FFFFFFF
};

/// What an EPatternFinder is set to; its accessors explain the fields. Angles are in radians.
struct EPatternFinderSettings
{
    /// What a pixel keeps of the 2 x 2 block that it stands for. Any other number acts as the mean.
    enum class BlockValue : int32_t
    {
        Minimum = 0,
        Maximum = 1,
        Mean = 2
    };

    struct SearchExtents
    {
        int32_t x = 3;
        int32_t y = 3;
        int32_t scale = 3;
        int32_t angle = 3;
    };

    PatternType patternType = PatternType_ConsistentEdges;
    ReductionMode reductionMode = ReductionMode_Auto;
    float reductionStrength = 0;
    uint32_t minFeaturePoints = 8;
    uint32_t maxFeaturePoints = 1024;
    float lightBalance = 0;
    ThinStructureMode thinStructureMode = ThinStructureMode_Auto;
    uint32_t transitionThickness = 6;
    bool autoTransitionThickness = true;
    uint8_t forcedThreshold = 0;

    float angleBias = 0;
    float angleTolerance = 0;
    float scaleBias = 1;
    float scaleTolerance = 0;
    uint32_t maxInstances = 1;
    float minScore = -1;
    EFindContrastMode contrastMode = EFindContrastMode_Normal;
    bool interpolate = true;
    int32_t findExtension = 0;
    LocalSearchMode localSearchMode = LocalSearchMode_Basic;
    SearchExtents extents;

    // Left by learning.
    BlockValue coarseToFineAnalysisMode = BlockValue::Mean; ///< How thin structures are halved.
    uint32_t learntTransitionThickness = 6;
    bool contrastingRegionLearnt = false;
};

} // namespace Veltrane::Ambrix

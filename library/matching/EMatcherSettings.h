#pragma once

#include <array>
#include <cstdint>

namespace Veltrane::Ambrix
{

/// How pattern and image are compared. Every score lies between -1 and 1.
enum CorrelationMode : int
{
    CorrelationMode_Standard = 0,         ///< The grey levels as they are.
    CorrelationMode_OffsetNormalized = 1, ///< Regardless of brightness.
    CorrelationMode_GainNormalized = 2,   ///< Regardless of contrast.
    CorrelationMode_Normalized = 3        ///< Regardless of both: the correlation coefficient.
};

enum EMatchContrastMode : int
{
    EMatchContrastMode_Normal = 0,
    EMatchContrastMode_Inverse = 1, ///< Finds the negative of the pattern.
    EMatchContrastMode_Any = 2
};

/// How the pyramids of a grey pattern are built. Colour always uses means of 2 x 2.
enum FilteringMode : int
{
    FilteringMode_Uniform = 0, ///< Means of 2 x 2.
    FilteringMode_LowPass = 1, ///< A binomial filter of 3 x 3.
    FilteringMode_Gradient = 2 ///< Means of 2 x 2 of the gradient image.
};

/// What a matcher is told, and what a template file keeps of it. EMatcher's accessors explain the fields.
struct EMatcherSettings
{
    static constexpr int kMaxLevels = 8;

    /// By pyramid level. Only a template file gives these other values.
    struct SearchLimits
    {
        std::array<int32_t, kMaxLevels> back = {1, 1, 1, 1, 1, 1, 1, 1}; ///< How many pixels the refinement looks.
        std::array<int32_t, kMaxLevels> forward = back;
        std::array<int32_t, kMaxLevels + 1> ringWidth = {}; ///< Only stored: a learnt pattern has no ring around it.
    };

    uint32_t minReducedArea = 64;
    uint32_t dontCareThreshold = 0;
    uint32_t finalReduction = 0;
    uint32_t maxPositions = 1;
    uint32_t maxInitialPositions = 0;
    float minScore = -1;
    float initialMinScore = -1;
    float minAngle = 0;
    float maxAngle = 0;
    float minScaleX = 1;
    float maxScaleX = 1;
    float minScaleY = 1;
    float maxScaleY = 1;
    bool isotropicScale = true;
    bool interpolate = true;
    float pixelWidth = 1;
    float pixelHeight = 1;
    CorrelationMode correlationMode = CorrelationMode_Normalized;
    EMatchContrastMode contrastMode = EMatchContrastMode_Normal;
    FilteringMode filteringMode = FilteringMode_Uniform;

    // Only a template file sets the rest.
    bool copyFirstImage = false;        ///< Only stored: the searched ROI is never written to.
    bool keepInitialLocalMaxima = true; ///< A candidate of the coarsest level must beat its neighbours.
    bool alignment = false;             ///< Exactly the best candidates of the coarsest level are followed.
    int32_t extensionX = 0;             ///< How many pixels the pattern may stick out of the searched ROI.
    int32_t extensionY = 0;
    SearchLimits limits;
    SearchLimits oldLimits; ///< Only stored.
};

} // namespace Veltrane::Ambrix

#pragma once

#include <optional>

namespace Veltrane::Ambrix
{

/// What a selection reads of its elements; ECodedElement describes them. Positions and lengths are in pixels of the
/// encoded ROI, areas and variances in pixels and squared pixels, grey levels those of the attached image, and angles
/// in the current unit.
enum EFeature : int
{
    // Unsigned integers
    EFeature_ElementIndex = 0,
    EFeature_LayerIndex = 1,
    EFeature_RunCount = 2,
    EFeature_Area = 3,
    EFeature_LargestRun = 4,

    // Integers
    EFeature_ContourX = 5,
    EFeature_ContourY = 6,
    EFeature_LeftLimit = 7,
    EFeature_RightLimit = 8,
    EFeature_TopLimit = 9,
    EFeature_BottomLimit = 10,

    // Floats
    EFeature_GravityCenterX = 11,
    EFeature_GravityCenterY = 12,
    EFeature_BoundingBoxCenterX = 13,
    EFeature_BoundingBoxCenterY = 14,
    EFeature_BoundingBoxWidth = 15,
    EFeature_BoundingBoxHeight = 16,
    EFeature_FeretBox22CenterX = 17,
    EFeature_FeretBox22CenterY = 18,
    EFeature_FeretBox22Width = 19,
    EFeature_FeretBox22Height = 20,
    EFeature_FeretBox45CenterX = 21,
    EFeature_FeretBox45CenterY = 22,
    EFeature_FeretBox45Width = 23,
    EFeature_FeretBox45Height = 24,
    EFeature_FeretBox68CenterX = 25,
    EFeature_FeretBox68CenterY = 26,
    EFeature_FeretBox68Width = 27,
    EFeature_FeretBox68Height = 28,
    EFeature_MinimumEnclosingRectangleCenterX = 29,
    EFeature_MinimumEnclosingRectangleCenterY = 30,
    EFeature_MinimumEnclosingRectangleWidth = 31,
    EFeature_MinimumEnclosingRectangleHeight = 32,
    EFeature_MinimumEnclosingRectangleAngle = 33,
    EFeature_SigmaX = 34,  ///< The variance of y.
    EFeature_SigmaY = 35,  ///< The variance of x.
    EFeature_SigmaXX = 36, ///< The variance along the major axis.
    EFeature_SigmaXY = 37, ///< The covariance of x and y.
    EFeature_SigmaYY = 38, ///< The variance along the minor axis.
    EFeature_EllipseWidth = 39,
    EFeature_EllipseHeight = 40,
    EFeature_EllipseAngle = 41,
    EFeature_Eccentricity = 42,

    // Floats, at the selection's Feret angle
    EFeature_FeretBoxCenterX = 43,
    EFeature_FeretBoxCenterY = 44,
    EFeature_FeretBoxWidth = 45,
    EFeature_FeretBoxHeight = 46,

    // Floats, over the selection's attached image
    EFeature_PixelMin = 47,
    EFeature_PixelMax = 48,
    EFeature_WeightedGravityCenterX = 49,
    EFeature_WeightedGravityCenterY = 50,
    EFeature_PixelGrayAverage = 51,
    EFeature_PixelGrayVariance = 52,
    EFeature_PixelGrayDeviation = 53
};

/// The type of a feature's values.
enum class EFeatureKind
{
    UnsignedInteger,
    Integer,
    Float
};

/// Empty for a number that names no feature.
constexpr std::optional<EFeatureKind> GetFeatureKind(EFeature feature)
{
    if (feature < EFeature_ElementIndex || feature > EFeature_PixelGrayDeviation)
        return std::nullopt;
    if (feature < EFeature_ContourX)
        return EFeatureKind::UnsignedInteger;
    return feature < EFeature_GravityCenterX ? EFeatureKind::Integer : EFeatureKind::Float;
}

} // namespace Veltrane::Ambrix

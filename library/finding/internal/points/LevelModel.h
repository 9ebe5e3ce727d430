#pragma once

#include "core/VectorTemplate.h"
#include "finding/internal/SearchRanges.h"
#include "finding/internal/images/Gradients.h"

#include <array>

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// A pixel of the pattern, relative to the pivot, with its gradient: as learnt, and after a pose was applied.
/// The layout is also that of a stored vector.
struct GradientFeaturePoint
{
    int32_t X = 0;
    int32_t Y = 0;
    int32_t PosedX = 0;
    int32_t PosedY = 0;
    int32_t PixelOffset = 0; ///< Bytes from the pivot to the posed pixel.
    Gradient Learnt;
    Gradient Posed;
    int32_t Reserved = 0;
};

static_assert(sizeof(GradientFeaturePoint) == 32);

/// The points of a level at one angle and scale, for one image.
struct PosedModel
{
    VectorTemplate<GradientFeaturePoint> Points;
    PixelBox Box;
    float ModelNorm = 0; ///< The sum of the squared gradients.
};

/// One level of a model of edges or thin structures. Its pivot is the pixel (width / 2, height / 2).
struct LevelModel
{
    VectorTemplate<GradientFeaturePoint> ModelPoints;

    /// For each contrast mode, the score that the pattern keeps when its pose is off by one step.
    std::array<float, 6> AcceptRatio = {0, 0, 0, 1, 1, 1};

    /// The angle is in radians. Gradients are turned, but not scaled.
    PosedModel TransformPoints(float angle, float scale, const PixelView& image) const;
};

} // namespace Veltrane::Ambrix::ZarnFind_Internals

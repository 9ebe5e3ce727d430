#pragma once

#include "finding/EPatternFinderSettings.h"
#include "finding/internal/points/LevelModel.h"

#include <span>

// How well the gradients of an image agree with those of a posed model whose pivot lies on the pixel (x, y).
//
// The first three contrast modes give the cosine between all model gradients and all image gradients, or -1 on a flat
// image. The others give the mean of 2 m·i / (m² + i²) over the points, or minus infinity if none counts.

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// Points outside the image do not count.
float ScoreOnGradientImage(const PosedModel& model, const PixelView& gradients, int x, int y, EFindContrastMode mode);

/// Nor do those in a margin along its edges.
float ScoreOnGreyWithMargin(const PosedModel& model, const PixelView& grey, int margin, int x, int y,
                            EFindContrastMode mode);

inline float ScoreOnGrey(const PosedModel& model, const PixelView& grey, int x, int y, EFindContrastMode mode)
{
    return ScoreOnGreyWithMargin(model, grey, 0, x, y, mode);
}

/// The same scores, many at a time, for positions from (x, y) to the right. The image is the one that the model was
/// posed for, of gradients or of grey levels. The model lies inside it at all of them, in a grey one with a pixel to
/// spare.
void ScoreRow(const PosedModel& model, const PixelView& image, int x, int y, EFindContrastMode mode,
              std::span<float> scores);

/// The width of a block of positions that ScoreBlock scores.
constexpr int kBlockColumns = 4;

/// The same scores for a block of positions on a gradient image, kBlockColumns from x to the right on each of the rows,
/// row by row into the scores, of which there are as many. The model lies inside the image at all of them. Several rows
/// are scored at once in wide vector lanes; where the instruction set has none, nothing is scored and the result is
/// false.
bool ScoreBlock(const PosedModel& model, const PixelView& gradients, int x, Interval rows, EFindContrastMode mode,
                std::span<float> scores);

} // namespace Veltrane::Ambrix::ZarnFind_Internals

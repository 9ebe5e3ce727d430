#pragma once

#include "matrixcode/internal/ReadContext.h"
#include "matrixcode/internal/images/ImageOperations.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// A quadrilateral that may be the outline of a symbol.
struct MatrixCodeCandidate
{
    /// In the pixels of the pyramid level that the search has reached.
    Quad corners;

    /// How strongly the sides are edges of one polarity: the sum of the gradient across them.
    float score = 0;

    /// Of the pixels inside, on the level where it was found.
    GreySplit grey;
};

/// Whether the corners lie within two pixels of each other, whichever is the first.
bool IsSameCandidate(const Quad& first, const Quad& second);

/// Whether the sine of the turn at a corner is below the limit, as it is wherever the turn is negative.
bool IsTooSkewed(const Quad& corners, float maxSkew);

GreySplit CandidateThreshold(const PixelView& image, const Quad& corners);

/// Moves the corners in whole pixels, by at most the shift at a time, while that raises the score. Returns the score.
float Improve(const PixelView& image, Quad& corners, int shift, const ReadContext& context);

void ClampCandidateCorners(Quad& corners, int width, int height);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

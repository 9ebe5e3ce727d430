#pragma once

#include "matrixcode/internal/ReadContext.h"
#include "matrixcode/internal/geometry/Quad.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// A guess at the symbol in a candidate, as the prepared image shows it.
struct SizeHypothesis
{
    ELogicalSize size = ELogicalSize_Unknown;
    int orientation = 0;
    EMatrixCodeContrastMode contrast = EMatrixCodeContrastMode_Unknown;

    /// Modules below it are dark.
    int readingThreshold = 0;

    /// The pyramid level on which it is sampled at its corners.
    int level = 0;

    /// A correlation.
    float score = 0;
};

/// The allowed size whose clock tracks correlate best with two sides; for a rectangle, also the square of its height;
/// then the SideCorrelationHypothesis, unless it is the same as the first. None if no size is small enough. The
/// pyramid is prepared so.
std::vector<SizeHypothesis> BuildSizeHypotheses(const ImagePyramid& pyramid, Preparation preparation,
                                                const Quad& outline, const ReadContext& context);

/// The allowed size, orientation and contrast whose whole border correlates best with the image. The size is unknown
/// if none has three pixels to a module, or none correlates.
SizeHypothesis SideCorrelationHypothesis(const ImagePyramid& pyramid, const Quad& outline, const ReadContext& context);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

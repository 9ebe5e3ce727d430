#pragma once

#include "matrixcode/internal/sides/SideFit.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// Counts the modules of the timing sides by the places where their outer edge is seen, and returns the size that this
/// gives. Returns the present size if the counts give none that suits the candidate's shape.
ELogicalSize EstimateSizeFromSides(const EROIBW8& image, const MatrixCodeCandidate& candidate, const SideFit& fit,
                                   ELogicalSize present, EMatrixCodeContrastMode contrast, const ReadContext& context);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

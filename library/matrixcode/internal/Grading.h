#pragma once

#include "matrixcode/EMatrixCode.h"
#include "matrixcode/MatrixCodeSettings.h"
#include "matrixcode/internal/reading/DecodedSymbol.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

struct PrintMeasures
{
    float symbolContrast = 0;
    float printGrowth = 0;

    /// The pixels from one column to the next, and from one row to the next.
    Point modulePitch;
    float unusedErrorCorrection = 0;
};

/// Measures the symbol with one module of its quiet zone, in the ROI as it was given.
PrintMeasures MeasureContrastAndGrowth(const PixelView& image, const DecodedSymbol& symbol);

/// By the limits of ISO/IEC 15415.
MatrixCodeGrading Grade(const PrintMeasures& measures, const MatrixCodeSettings& settings);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

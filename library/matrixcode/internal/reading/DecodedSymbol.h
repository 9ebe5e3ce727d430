#pragma once

#include "matrixcode/internal/decoder/ModuleGrid.h"
#include "matrixcode/internal/geometry/Quad.h"

#include <string>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// What a reading attempt gives.
struct DecodedSymbol
{
    std::string text;
    ELogicalSize size = ELogicalSize_Unknown;
    EFamily family = EFamily_Unknown;
    EFlipping flipping = EFlipping_Unknown;

    /// That of the image that was sampled, until the search parameters have accepted the symbol. Then that of the ROI.
    EMatrixCodeContrastMode contrast = EMatrixCodeContrastMode_Unknown;
    int readingThreshold = 0;

    /// The centres of the corner modules, in grid order.
    Quad corners;

    /// With the marks of the corrections.
    ModuleGrid grid;
    int errorsCorrected = 0;
    float unusedErrorCorrection = 0;
};

using Attempt = std::optional<DecodedSymbol>;

} // namespace Veltrane::Ambrix::ZarnMatrixCode

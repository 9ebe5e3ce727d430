#pragma once

#include "matrixcode/internal/ReadContext.h"
#include "matrixcode/internal/reading/DecodedSymbol.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// Gives a symbol that was read in a prepared image the contrast that it has in the ROI, and drops it unless the search
/// parameters allow its family, size, flipping and contrast.
Attempt FilterBySearchParams(Attempt symbol, Preparation preparation, const ReadContext& context);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

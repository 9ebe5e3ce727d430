#pragma once

#include "qrcode/internal/decoder/SymbolFormat.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

/// Tells which modules of a symbol carry no data.
struct FunctionPatternMap
{
    int version;       ///< 1 to 40.
    SymbolModel model; ///< With kNoModel, only the patterns that both models have.

    /// A grid of the version's size, true for the function modules.
    Grid2D<bool> Mark() const;
};

/// Removes the data mask and reads the codewords in the order in which the model places them.
std::vector<std::uint8_t> CollectCodewords(const Grid2D<bool>& modules, const Grid2D<bool>& functionMap,
                                           const SymbolFormat& format);

} // namespace Veltrane::Ambrix::ZarnQRCode

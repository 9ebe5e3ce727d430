#pragma once

#include "barcode/internal/decoder/Translation.h"
#include "core/EError.h"

namespace Veltrane::Ambrix::BarCodes
{

struct DecodingSettings
{
    uint32_t standardMask = 0;
    uint32_t additionalMask = 0;
    bool verifyChecksum = false;
    std::optional<float> module = {}; ///< In pixels. Without it, it is estimated from the start and stop patterns.

    bool IsEnabled(const Symbology& symbology) const;
};

/// How far one symbology came.
struct Result
{
    const Symbology* symbology = nullptr;
    EError status = EError_SymbologyNotEnabled;
    Message message = {};
    bool isReversed = false;
    bool isMalformed = false; ///< Its characters are known, but make no symbol. Only a better result replaces that.

    /// The further it came, the higher; among equals a standard symbology is ahead.
    int Score() const;
};

/// Every symbology, best result first.
using DecodingList = std::vector<Result>;

/// In the order of the table, all with one status.
DecodingList UniformResults(EError status);

/// Tries the enabled symbologies on the widths, and those that fail on the reversed widths. There is an odd number of
/// them, and the first is a bar.
DecodingList Decode(std::vector<float> widths, const DecodingSettings& settings);

} // namespace Veltrane::Ambrix::BarCodes

#pragma once

#include "barcode/internal/decoder/Patterns.h"

namespace Veltrane::Ambrix::BarCodes
{

struct CheckResult
{
    bool passed = true;
    size_t count = 0; ///< Of the check characters. They are the last ones, but in BC 412 the second.
};

/// Tests the matched values; of EAN 13 and Code 32, the digits of the text. A symbology without a check passes.
CheckResult VerifyCheckCharacters(ESymbologies id, std::string_view characters, const Frame& frame);

/// The digit that ends a GS1 item number.
char Gs1CheckDigit(std::string_view digits);

} // namespace Veltrane::Ambrix::BarCodes

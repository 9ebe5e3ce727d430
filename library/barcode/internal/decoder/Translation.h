#pragma once

#include "barcode/internal/decoder/Patterns.h"

namespace Veltrane::Ambrix::BarCodes
{

constexpr char kGroupSeparator = 29;

struct Message
{
    std::string text; ///< With the check characters.
    std::string data; ///< Without them.
    bool checkPassed = true;
};

/// Makes the text of the matched values and tests the check characters. Nothing if the values cannot be a symbol of
/// that symbology.
std::optional<Message> Translate(ESymbologies id, const std::string& values, const Frame& frame);

} // namespace Veltrane::Ambrix::BarCodes

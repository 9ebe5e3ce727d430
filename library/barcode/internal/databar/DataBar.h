#pragma once

#include "barcode/ESymbologies.h"

#include <optional>
#include <span>
#include <string_view>

// GS1 DataBar (ISO/IEC 24724), unstacked. The text is the element string without parentheses. Whether a symbol is
// linked to a composite component is not reported.

namespace Veltrane::Ambrix::BarCodes::DataBar
{

/// The widths of a row's elements in modules. The first is a space, so the bars have the odd indices.
using Row = std::span<const int>;

/// The pattern begins with the space of the left guard.
std::optional<std::string> Decode(ESymbologies id, std::string_view pattern);

std::optional<std::string> DecodeRss14(Row row);
std::optional<std::string> DecodeLimited(Row row);
std::optional<std::string> DecodeExpanded(Row row);

/// The text of the 12-bit data characters of an Expanded symbol.
std::optional<std::string> DecodeExpandedData(std::span<const int> characters);

/// A number with leading zeros.
std::string Digits(uint64_t number, size_t count);

/// "01", the 13 digits and their check digit.
std::string ItemNumberField(const std::string& digits);

} // namespace Veltrane::Ambrix::BarCodes::DataBar

#pragma once

#include <wx/string.h>

#include <optional>
#include <string>

// Numbers as the user reads and types them: always with a point, whatever the locale.

namespace Veltrane::TalvekStudio
{

/// The number of decimals that asks for the shortest form with six significant digits.
inline constexpr int kShortestForm = -1;

/// The finite number that the text begins with, if any: "1.5e" and "1.5 px" give 1.5.
std::optional<double> ParseNumber(const wxString& text);

/// The decimal integer that the text begins with, if any, limited to the range of `int`.
std::optional<int> ParseInteger(const wxString& text);

/// The number that the whole text writes, blanks around it aside: digits with an optional sign, point and exponent.
/// "12x", "1,5", "0x10", "inf", "- 1" and "" are none.
std::optional<double> ParseWholeNumber(const wxString& text);

/// The rule of a field that takes a whole number, such as a size in pixels: the whole text is a number, it has no
/// fraction and it lies within the limits. "12.0", "+3" and " 12 " are whole numbers; "12.5", "1e9" beyond the limits,
/// "12x" and "" are not, and the field refuses them with its message rather than take another number for them.
std::optional<int> ParseWholeInteger(const wxString& text, int minimum, int maximum);

/// The message of such a field: "The image width must be a whole number from 1 to 32767."
std::string WholeIntegerMessage(const std::string& name, int minimum, int maximum);

/// The value with that many decimals, or in the shortest form.
wxString FormatNumber(double value, int decimals);

/// As FormatNumber, without the trailing zeros after the first decimal: 1.25, 2.0.
wxString FormatTrimmedNumber(double value, int decimals);

/// Whether the text is a number still being typed: empty, a lone minus sign, or ending with a point.
bool IsIncompleteNumber(const wxString& text);

/// The nearest of 1, 2 or 5 times a power of ten, on a logarithmic scale. 1 for a value that is not positive.
float RoundToNiceValue(float value);

double IntPower(double base, int exponent);

} // namespace Veltrane::TalvekStudio

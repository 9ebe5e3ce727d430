#include "controls/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace Veltrane::TalvekStudio
{

namespace
{

/// The text from its first character that can begin a number.
std::string NumberPart(const wxString& text)
{
    const std::string bytes = text.utf8_string();
    return bytes.substr(std::min(bytes.find_first_not_of(" \t+"), bytes.size()));
}

} // namespace

std::optional<double> ParseNumber(const wxString& text)
{
    const std::string digits = NumberPart(text);
    double value = 0;
    const bool read = std::from_chars(digits.data(), digits.data() + digits.size(), value).ec == std::errc();
    return read && std::abs(value) <= std::numeric_limits<float>::max() ? std::optional(value) : std::nullopt;
}

std::optional<double> ParseWholeNumber(const wxString& text)
{
    std::string bytes = wxString(text).Trim(true).Trim(false).utf8_string();
    if (bytes.starts_with('+') && !bytes.starts_with("+-"))
        bytes.erase(0, 1);
    // A digit or a point must lead, after the sign: from_chars would otherwise take "inf" and "nan".
    const size_t first = bytes.starts_with('-') ? 1 : 0;
    if (first >= bytes.size() || !(std::isdigit(static_cast<unsigned char>(bytes[first])) || bytes[first] == '.'))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (error != std::errc() || end != bytes.data() + bytes.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> ParseWholeInteger(const wxString& text, int minimum, int maximum)
{
    const std::optional<double> value = ParseWholeNumber(text);
    if (!value || *value != std::trunc(*value) || *value < minimum || *value > maximum)
        return std::nullopt;
    return static_cast<int>(*value);
}

std::string WholeIntegerMessage(const std::string& name, int minimum, int maximum)
{
    return "The " + name + " must be a whole number from " + std::to_string(minimum) + " to " +
           std::to_string(maximum) + ".";
}

std::optional<int> ParseInteger(const wxString& text)
{
    const std::string digits = NumberPart(text);
    int value = 0;
    const std::errc error = std::from_chars(digits.data(), digits.data() + digits.size(), value).ec;
    if (error == std::errc::result_out_of_range)
        return digits.front() == '-' ? INT_MIN : INT_MAX;
    return error == std::errc() ? std::optional(value) : std::nullopt;
}

wxString FormatNumber(double value, int decimals)
{
    return wxString::FromCDouble(value, decimals);
}

wxString FormatTrimmedNumber(double value, int decimals)
{
    wxString text = FormatNumber(value, decimals);
    while (decimals > 0 && text.EndsWith("0") && !text.EndsWith(".0"))
        text.RemoveLast();
    return text;
}

bool IsIncompleteNumber(const wxString& text)
{
    return text.empty() || text == "-" || text.EndsWith(".");
}

float RoundToNiceValue(float value)
{
    if (!(value > 0) || std::isinf(value))
        return 1;

    // The limits lie halfway between the logarithms of 1, 2, 5 and 10.
    const float logarithm = std::log10(value);
    const int exponent = static_cast<int>(std::floor(logarithm));
    const float fraction = logarithm - static_cast<float>(exponent);
    if (fraction >= 0.8494849801063538)
        return static_cast<float>(IntPower(10, exponent + 1));
    const float factor = fraction < 0.150515f ? 1 : fraction < 0.5f ? 2 : 5;
    return static_cast<float>(IntPower(10, exponent)) * factor;
}

double IntPower(double base, int exponent)
{
    double power = 1;
    for (int bits = exponent; bits != 0; bits /= 2, base *= base)
        if (bits % 2 != 0)
            power *= base;
    return exponent < 0 ? 1 / power : power;
}

} // namespace Veltrane::TalvekStudio

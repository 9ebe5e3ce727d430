#include "framework/Text.h"

#include "core/Zarn.h"

#include <algorithm>
#include <charconv>
#include <sstream>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

constexpr std::string_view kScopeSeparator = "::";

std::string ToLower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
    return lower;
}

} // namespace

std::string ToString(float value, int decimals)
{
    constexpr int kLongestWholePart = 41; // sign, 39 digits, point
    std::string text(kLongestWholePart + decimals, '\0');
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize(end.ptr - text.data());
    return text;
}

std::string ToString(int value)
{
    return std::to_string(value);
}

std::string ToString(const PropertyValue::Colour& colour)
{
    return ToString(colour[2]) + ";" + ToString(colour[1]) + ";" + ToString(colour[0]);
}

int ToInt(std::string_view text)
{
    std::istringstream stream{std::string(text)};
    stream.imbue(std::locale::classic());
    int value = 0;
    stream >> value;
    return value;
}

bool IsIncompleteNumber(std::string_view text)
{
    return text.empty() || text == "-" || text.back() == '.';
}

bool HasExtension(std::string_view path, std::string_view extension)
{
    const std::size_t dot = path.rfind('.');
    return dot != path.npos && Contains(ToLower(path.substr(dot)), ToLower(extension));
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != text.npos;
}

std::string Join(const StringList& texts, std::string_view separator)
{
    std::string joined;
    for (const std::string& text : texts)
        joined.append(&text == texts.data() ? "" : separator).append(text);
    return joined;
}

ScopedName SplitScope(std::string_view text)
{
    const std::size_t separator = text.find(kScopeSeparator);
    if (separator == text.npos)
        return {"", std::string(text)};
    return {std::string(text.substr(0, separator)), std::string(text.substr(separator + kScopeSeparator.size()))};
}

std::string ConvertScopeSeparators(std::string_view name)
{
    std::string converted(name);
    for (std::size_t at = 0; (at = converted.find(kScopeSeparator, at)) != converted.npos;)
        converted.replace(at, kScopeSeparator.size(), ".");
    return converted;
}

std::string StripListPrefix(std::string_view entry)
{
    constexpr std::string_view kDash = " - ";
    const std::size_t dash = entry.find(kDash);
    return std::string(entry.starts_with(' ') && dash != entry.npos ? entry.substr(dash + kDash.size()) : entry);
}

std::string GetLibraryNamespaceName()
{
    std::string version = Ambrix::Zarn::GetVersion();
    const std::size_t firstDot = version.find('.');
    version[firstDot] = '_';
    return "Ambrix_" + version.substr(0, version.find('.'));
}

} // namespace Veltrane::AbxVeraZizovi

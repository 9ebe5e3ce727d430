#include "predel/Registry.h"

#include "predel/Exception.h"
#include "predel/TrustedFile.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace Veltrane::Predel
{

namespace
{

constexpr std::ptrdiff_t kLongestValue = 511;
constexpr int kWriteAttempts = 20; ///< Against a writer that keeps changing the file under us.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kEscapedCharacters = "\n\r\t\\";
constexpr std::string_view kEscapeLetters = "nrt\\";

/// Folds ASCII letters only, so that the locale has no say in which keys exist.
bool SameName(std::string_view left, std::string_view right)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return std::ranges::equal(left, right, {}, lower, lower);
}

std::ptrdiff_t CountCharacters(std::string_view utf8)
{
    return std::ranges::count_if(utf8, [](char byte) { return (byte & 0xC0) != 0x80; });
}

std::string_view Trim(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r";
    const size_t first = text.find_first_not_of(kBlanks);
    return first == text.npos ? std::string_view() : text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
}

std::string Escape(std::string_view text)
{
    std::string result;
    for (const char c : text)
    {
        if (const size_t escape = kEscapedCharacters.find(c); escape != text.npos)
            result += {'\\', kEscapeLetters[escape]};
        else
            result += c;
    }
    return result;
}

std::string Unescape(std::string_view text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size() && kEscapeLetters.find(text[i + 1]) != text.npos)
            result += kEscapedCharacters[kEscapeLetters.find(text[++i])];
        else
            result += text[i];
    }
    return result;
}

/// A line of the file and what it means.
struct Line
{
    std::string text;
    std::string section; ///< The one that it opens or lies in.
    std::optional<RegistryValue> value;
};

std::vector<Line> ParseLines(const std::string& contents)
{
    std::vector<Line> lines;
    std::string section;
    std::istringstream stream(contents);
    for (std::string text; std::getline(stream, text);)
    {
        const std::string_view line =
            Trim(std::string_view(text).substr(text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0));
        const bool isComment = line.starts_with(';') || line.starts_with('#');

        std::optional<RegistryValue> value;
        if (line.starts_with('['))
            section = Trim(line.substr(1, line.find(']') - 1));
        else if (const size_t equals = line.find('='); equals != line.npos && !isComment)
            value = RegistryValue{std::string(Trim(line.substr(0, equals))), Unescape(Trim(line.substr(equals + 1)))};
        lines.push_back({text, section, std::move(value)});
    }
    return lines;
}

void SetValue(std::vector<Line>& lines, const std::string& section, const RegistryValue& value)
{
    const auto inSection = [&](const Line& line) { return SameName(line.section, section); };
    std::erase_if(lines, [&](const Line& line) {
        return inSection(line) && line.value && SameName(line.value->name, value.name);
    });
    if (std::ranges::none_of(lines, inSection))
        lines.push_back({"[" + section + "]", section, std::nullopt});

    // Behind the section's values, but before the blank lines and comments that lead up to the next section.
    const auto header = std::ranges::find_if(lines, inSection);
    const auto end = std::find_if(header + 1, lines.end(), [](const Line& line) { return !line.value; });
    lines.insert(end, {value.name + "=" + Escape(value.text), section, value});
}

} // namespace

std::optional<std::string> ReadRegistryString(const RegistryKey& key, std::string_view name)
{
    const auto value =
        std::find_if(key.rbegin(), key.rend(), [&](const RegistryValue& other) { return SameName(other.name, name); });
    if (value == key.rend() || CountCharacters(value->text) > kLongestValue)
        return std::nullopt;
    return value->text;
}

std::filesystem::path Registry::MachineFile()
{
    const char* chosen = secure_getenv("VELTRANE_PRODUCTS_FILE");
    return chosen && *chosen ? chosen : "/etc/veltrane/products.ini";
}

Registry::Registry(std::filesystem::path file) : m_file(std::move(file)) {}

std::optional<RegistryKey> Registry::OpenKey(std::string_view path) const
{
    std::optional<RegistryKey> key;
    for (const Line& line : ParseLines(ReadTrustedFile(m_file).contents))
    {
        if (!SameName(line.section, path))
            continue;
        if (!key)
            key.emplace();
        if (line.value)
            key->push_back(*line.value);
    }
    return key;
}

void Registry::SetValues(std::string_view path, const std::vector<RegistryValue>& values) const
{
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt)
    {
        const FileSnapshot read = ReadTrustedFile(m_file);
        std::vector<Line> lines = ParseLines(read.contents);
        for (const RegistryValue& value : values)
            SetValue(lines, std::string(path), value);

        std::string contents;
        for (const Line& line : lines)
            contents += line.text + '\n';
        if (ReplaceTrustedFile(m_file, read, contents))
            return;
    }
    throw Exception(m_file.string() + " kept changing while it was written");
}

FileLock Registry::Lock() const
{
    return LockBeside(m_file);
}

} // namespace Veltrane::Predel

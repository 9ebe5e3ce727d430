#include "predel/Registry.h"

#include "predel/Exception.h"
#include "predel/TrustedFile.h"

#include <algorithm>
#include <cstdlib>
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

/// A line of the file and what it means, as views into the file's bytes.
struct Line
{
    std::string_view text;    ///< Without its '\n'.
    bool ended = false;       ///< By a '\n'; the last line may end with the file.
    std::string_view section; ///< The one that it opens or lies in.
    bool opensSection = false;
    bool isValue = false;
    std::string_view name, value; ///< The value still escaped.
};

/// Walks the lines in one pass, with nothing copied, since a file may hold many.
template <class Visit>
void ForEachLine(std::string_view contents, Visit visit)
{
    std::string_view section;
    while (!contents.empty())
    {
        const size_t end = contents.find('\n');
        Line line{.text = contents.substr(0, end), .ended = end != contents.npos, .section = section};
        contents.remove_prefix(line.ended ? end + 1 : contents.size());

        const std::string_view text =
            Trim(line.text.substr(line.text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0));
        const bool isComment = text.starts_with(';') || text.starts_with('#');
        if (text.starts_with('['))
        {
            section = line.section = Trim(text.substr(1, text.find(']') - 1));
            line.opensSection = true;
        }
        else if (const size_t equals = text.find('='); equals != text.npos && !isComment)
        {
            line.isValue = true;
            line.name = Trim(text.substr(0, equals));
            line.value = Trim(text.substr(equals + 1));
        }
        visit(line);
    }
}

/// New lines end as the file's first line does, so that a file of CRLF lines stays one.
std::string_view LineEnd(std::string_view contents)
{
    const size_t end = contents.find('\n');
    return end != contents.npos && end > 0 && contents[end - 1] == '\r' ? "\r\n" : "\n";
}

/// The file with the values set in the section: the values of those names are replaced, the new ones follow the
/// values of the section's first header, before the blank lines and comments that lead up to the next section, and a
/// missing section is added at the end. Every other line is kept as it is.
std::string WithValues(std::string_view contents, std::string_view section, const std::vector<RegistryValue>& values)
{
    const std::string_view lineEnd = LineEnd(contents);
    std::string added;
    for (const RegistryValue& value : values)
        added.append(value.name).append("=").append(Escape(value.text)).append(lineEnd);

    std::string result;
    result.reserve(contents.size() + section.size() + added.size() + 4);
    enum class Stage
    {
        BeforeSection,
        InSectionValues,
        Added,
    } stage = Stage::BeforeSection;
    ForEachLine(contents, [&](const Line& line) {
        const bool inSection = SameName(line.section, section);
        const auto replaced = [&](const RegistryValue& value) { return SameName(value.name, line.name); };
        if (inSection && line.isValue && std::ranges::any_of(values, replaced))
            return;
        if (stage == Stage::InSectionValues && !line.isValue)
        {
            result += added;
            stage = Stage::Added;
        }
        result.append(line.text).append(line.ended ? "\n" : lineEnd);
        if (stage == Stage::BeforeSection && inSection && line.opensSection)
            stage = Stage::InSectionValues;
    });
    if (stage == Stage::BeforeSection)
        result.append("[").append(section).append("]").append(lineEnd);
    if (stage != Stage::Added)
        result += added;
    return result;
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

RegistrySnapshot::RegistrySnapshot(std::string contents) : m_contents(std::move(contents)) {}

std::optional<RegistryKey> RegistrySnapshot::OpenKey(std::string_view path) const
{
    std::optional<RegistryKey> key;
    ForEachLine(m_contents, [&](const Line& line) {
        if (!SameName(line.section, path))
            return;
        if (!key)
            key.emplace();
        if (line.isValue)
            key->push_back({std::string(line.name), Unescape(line.value)});
    });
    return key;
}

Registry::Registry(std::filesystem::path file) : m_file(std::move(file)) {}

RegistrySnapshot Registry::Read() const
{
    return RegistrySnapshot(ReadTrustedFile(m_file).contents);
}

std::optional<RegistryKey> Registry::OpenKey(std::string_view path) const
{
    return Read().OpenKey(path);
}

void Registry::SetValues(std::string_view path, const std::vector<RegistryValue>& values) const
{
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt)
    {
        const FileSnapshot read = ReadTrustedFile(m_file);
        if (ReplaceTrustedFile(m_file, read, WithValues(read.contents, path, values)))
            return;
    }
    throw Exception(m_file.string() + " kept changing while it was written");
}

FileLock Registry::Lock(const std::function<void(const std::string&)>& onWait) const
{
    return LockBeside(m_file, onWait);
}

} // namespace Veltrane::Predel

#include "barcode/internal/decoder/Translation.h"

#include "barcode/internal/decoder/CheckCharacters.h"

#include <algorithm>
#include <utility>

namespace Veltrane::Ambrix::BarCodes
{
namespace
{

constexpr size_t kCode93Checks = 2;

bool IsMarked(char value)
{
    return (value & kMarked) != 0;
}

char Unmarked(char value)
{
    return static_cast<char>(value & ~kMarked);
}

std::string AllUnmarked(std::string values)
{
    std::ranges::transform(values, values.begin(), Unmarked);
    return values;
}

std::string WithoutLast(const std::string& text, size_t count)
{
    return text.substr(0, text.size() - std::min(count, text.size()));
}

/// Follows the code sets of Code 128 through its values.
class Code128Text
{
public:
    explicit Code128Text(int start) : m_set(static_cast<Set>(start)) {}

    const std::string& Text() const { return m_text; }

    /// The check value is read like a data value, but it separates no fields and is never extended.
    void Add(int value, bool isCheck = false)
    {
        constexpr int kFnc3 = 96, kShift = 98, kCodeC = 99, kCodeB = 100, kCodeA = 101, kFnc1 = 102;
        const Set set = std::exchange(m_shifted, false) ? (m_set == Set::A ? Set::B : Set::A) : m_set;
        const bool isAfterHead = m_count++ >= 2;

        if (set == Set::C && value < kCodeB)
            m_text += {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
        else if (value < kFnc3)
            AddCharacter(set == Set::A && value >= 64 ? value - 64 : value + ' ', !isCheck);
        else if (value == kShift)
            m_shifted = true;
        else if (value == kFnc1 && isAfterHead && !isCheck)
            m_text += kGroupSeparator;
        else if (value == (set == Set::A ? kCodeA : kCodeB) && set != Set::C)
            AddFnc4();
        else if (value >= kCodeC && value <= kCodeA)
            m_set = value == kCodeC ? Set::C : value == kCodeB ? Set::B : Set::A;
    }

private:
    enum class Set
    {
        A,
        B,
        C
    };

    void AddCharacter(int character, bool mayExtend)
    {
        const bool isExtended = std::exchange(m_pendingFnc4, false) != m_extended;
        m_text += static_cast<char>(mayExtend && isExtended ? character + 128 : character);
    }

    /// One switches the next character between ASCII and the upper half of Latin-1; two in a row switch all.
    void AddFnc4()
    {
        m_extended ^= m_pendingFnc4;
        m_pendingFnc4 = !m_pendingFnc4;
    }

    std::string m_text;
    Set m_set;
    size_t m_count = 0;
    bool m_shifted = false;
    bool m_pendingFnc4 = false;
    bool m_extended = false;
};

Message TranslateCode128(ESymbologies id, const std::string& values, const Frame& frame)
{
    Code128Text text(frame.start);
    for (const char value : WithoutLast(values, 1))
        text.Add(value);
    const std::string data = text.Text();
    text.Add(values.back(), true);
    return {text.Text(), data, VerifyCheckCharacters(id, values, frame).passed};
}

/// The parities of the left half give the first digit.
std::optional<std::string> Ean13Digits(const std::string& values)
{
    constexpr std::string_view kParities[] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                              "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
    std::string parities;
    for (const char value : values)
        parities += IsMarked(value) ? 'B' : 'A';
    for (int digit = 0; digit < 10; ++digit)
        if (parities == std::string(kParities[digit]) + "AAAAAA")
            return static_cast<char>('0' + digit) + AllUnmarked(values);
    return {};
}

/// Six characters in base 32 stand for nine digits.
std::optional<std::string> Code32Digits(const std::string& values)
{
    constexpr std::string_view kAlphabet = "0123456789BCDFGHJKLMNPQRSTUVWXYZ";
    constexpr size_t kCharacters = 6, kDigits = 9;
    if (values.size() != kCharacters || values.find_first_not_of(kAlphabet) != std::string::npos)
        return {};
    size_t number = 0;
    for (const char value : values)
        number = number * kAlphabet.size() + kAlphabet.find(value);
    const std::string digits = std::to_string(number);
    return digits.size() > kDigits ? std::nullopt : std::optional(std::string(kDigits - digits.size(), '0') + digits);
}

/// What the check covers.
std::optional<std::string> CheckedCharacters(ESymbologies id, const std::string& values)
{
    const auto only = [&](bool condition) { return condition ? std::optional(values) : std::nullopt; };
    switch (id)
    {
    case ESymbologies_Ean13: return Ean13Digits(values);
    case ESymbologies_Code32: return Code32Digits(values);
    case ESymbologies_UpcA: return only(values.size() == 12);
    case ESymbologies_Ean8: return only(values.size() == 8);
    case ESymbologies_UpcE: return only(values.size() == 6);
    case ESymbologies_Code93: return only(std::ranges::none_of(WithoutLast(values, kCode93Checks), IsMarked));
    default: return values;
    }
}

char FullAsciiCharacter(char shift, int letterIndex)
{
    constexpr char kAfterPercent[] = "\x1B\x1C\x1D\x1E\x1F;<=>?[\\]^_{|}~\x7F\0@`\x7F\x7F\x7F";
    if (shift == '%')
        return kAfterPercent[letterIndex];
    return static_cast<char>((shift == '$' ? 1 : shift == '/' ? '!' : 'a') + letterIndex);
}

/// A shift and a capital become one character. Before anything else, the shift stays.
std::string JoinPairs(const std::string& values, std::string_view shifts)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
    {
        if (i + 1 == values.size() || shifts.find(values[i]) == std::string_view::npos)
            text += Unmarked(values[i]);
        else if (const char shift = Unmarked(values[i]), next = values[++i]; next >= 'A' && next <= 'Z')
            text += FullAsciiCharacter(shift, next - 'A');
        else
            text += {shift, Unmarked(next)};
    }
    return text;
}

std::string TextOf(ESymbologies id, const std::string& characters)
{
    if (id == EESymbologies_Code39Extended)
        return JoinPairs(characters, "$%/+");
    if (id != EESymbologies_Code93Extended)
        return AllUnmarked(characters);
    const std::string data = WithoutLast(characters, kCode93Checks);
    return JoinPairs(data, "\xA4\xA5\xAF\xAB") + AllUnmarked(characters.substr(data.size()));
}

} // namespace

std::optional<Message> Translate(ESymbologies id, const std::string& values, const Frame& frame)
{
    if (id == ESymbologies_Code128 || id == ESymbologies_Ean128)
        return TranslateCode128(id, values, frame);

    const std::optional<std::string> characters = CheckedCharacters(id, values);
    if (!characters)
        return {};
    const CheckResult check = VerifyCheckCharacters(id, *characters, frame);
    const std::string text = TextOf(id, *characters);
    return Message{text,
                   id == ESymbologies_Bc412 ? std::string(text).erase(1, check.count) : WithoutLast(text, check.count),
                   check.passed};
}

} // namespace Veltrane::Ambrix::BarCodes

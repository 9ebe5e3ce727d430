#include "matrixcode/internal/decoder/Ecc200.h"

#include <string_view>
#include <utility>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

/// The codewords of the ASCII encodation that are not characters.
enum Codeword : int
{
    kPad = 129,
    kFirstDigitPair = 130,
    kLatchToC40 = 230,
    kLatchToBase256 = 231,
    kFnc1 = 232,
    kStructuredAppend = 233,
    kReaderProgramming = 234,
    kUpperShift = 235,
    kMacro05 = 236,
    kMacro06 = 237,
    kLatchToX12 = 238,
    kLatchToText = 239,
    kLatchToEdifact = 240,
    kEci = 241,
    kUnlatch = 254
};

constexpr char kGroupSeparator = 29;
constexpr std::string_view kMacro05Header = "[)>\03605\035";
constexpr std::string_view kMacro06Header = "[)>\03606\035";
constexpr std::string_view kMacroTrailer = "\036\004";
constexpr int kStructuredAppendLength = 4; // with its own codeword
constexpr int kEdifactUnlatch = 31;

// C40 and Text. In the basic set the values below 3 choose one of the shift sets for the next value.
enum ShiftSet : int
{
    kBasicSet,
    kControlSet,
    kPunctuationSet,
    kOtherCaseSet
};

constexpr int kShiftValueCount = 3;
constexpr int kFnc1Value = 27;
constexpr int kUpperShiftValue = 30;
constexpr std::string_view kC40Basic = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kTextBasic = " 0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kPunctuation = "!\"#$%&'()*+,-./:;<=>?@[\\]^_";
constexpr std::string_view kTextOtherCase = "`ABCDEFGHIJKLMNOPQRSTUVWXYZ{|}~\177";
constexpr std::string_view kX12 = "\r*> 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

/// The text while it grows. Decoding starts in ASCII, and every other encodation returns there.
class DecodedText
{
public:
    explicit DecodedText(std::span<const std::uint8_t> codewords) : m_codewords(codewords) {}

    std::string Decode()
    {
        while (Left() > 0 && Peek() != kPad && Peek() != kReaderProgramming)
            DecodeAscii(NextCodeword());
        if (m_macro)
            Append(kMacroTrailer);
        return std::move(m_text);
    }

private:
    using ValueDecoder = void (DecodedText::*)(int value);

    int Left() const { return static_cast<int>(m_codewords.size()) - m_position; }
    int Peek() const { return Left() > 0 ? m_codewords[m_position] : 0; }
    int NextCodeword() { return Left() > 0 ? m_codewords[m_position++] : 0; }

    void AppendChar(int character)
    {
        m_text += static_cast<char>(character + (std::exchange(m_upperShift, false) ? 128 : 0));
    }

    void Append(std::string_view text)
    {
        for (const char character : text)
            AppendChar(character);
    }

    void AppendFrom(std::string_view alphabet, int index)
    {
        if (index < std::ssize(alphabet))
            AppendChar(alphabet[index]);
    }

    void DecodeAscii(int codeword)
    {
        if (codeword < kPad)
            return AppendChar(codeword - 1);
        if (codeword < kLatchToC40)
        {
            AppendChar('0' + (codeword - kFirstDigitPair) / 10);
            return AppendChar('0' + (codeword - kFirstDigitPair) % 10);
        }
        switch (codeword)
        {
        case kLatchToC40: return DecodeTriplets(&DecodedText::DecodeC40Value);
        case kLatchToText: return DecodeTriplets(&DecodedText::DecodeTextValue);
        case kLatchToX12: return DecodeTriplets(&DecodedText::DecodeX12Value);
        case kLatchToEdifact: return DecodeEdifact();
        case kLatchToBase256: return DecodeBase256();
        case kFnc1: return DecodeFnc1(m_position);
        case kEci: m_position += Peek() <= 127 ? 1 : Peek() <= 191 ? 2 : 3; return;
        case kUpperShift: m_upperShift = true; return;
        case kStructuredAppend:
            m_headerLength = kStructuredAppendLength;
            m_position += kStructuredAppendLength - 1;
            return;
        case kMacro05:
        case kMacro06:
            m_macro = true;
            Append(codeword == kMacro05 ? kMacro05Header : kMacro06Header);
            return;
        }
    }

    // In the first or second position, counted from 1, it only announces the convention that the data follow.
    void DecodeFnc1(int position)
    {
        position -= m_headerLength;
        if (!m_conventionAnnounced && (position == 1 || position == 2))
            m_conventionAnnounced = true;
        else
            AppendChar(kGroupSeparator);
    }

    // Three values in two codewords. A single codeword at the end is ASCII without an unlatch.
    void DecodeTriplets(ValueDecoder decodeValue)
    {
        m_shiftSet = kBasicSet;
        while (Left() >= 2 && Peek() != kUnlatch)
        {
            const int high = NextCodeword();
            const int packed = (high * 256 + NextCodeword() - 1) & 0xFFFF;
            for (const int value : {packed / 1600, packed / 40 % 40, packed % 40})
                (this->*decodeValue)(value);
        }
        if (Peek() == kUnlatch)
            NextCodeword();
    }

    void DecodeX12Value(int value) { AppendFrom(kX12, value); }
    void DecodeC40Value(int value) { DecodeShiftedValue(value, false); }
    void DecodeTextValue(int value) { DecodeShiftedValue(value, true); }

    void DecodeShiftedValue(int value, bool lowerCase)
    {
        switch (std::exchange(m_shiftSet, kBasicSet))
        {
        case kBasicSet:
            if (value < kShiftValueCount)
                m_shiftSet = static_cast<ShiftSet>(kControlSet + value);
            else
                AppendFrom(lowerCase ? kTextBasic : kC40Basic, value - kShiftValueCount);
            return;
        case kControlSet: return AppendChar(value);
        case kPunctuationSet:
            if (value == kFnc1Value)
                DecodeFnc1(m_position - 1); // where its pair of codewords begins
            else if (value == kUpperShiftValue)
                m_upperShift = true;
            else
                AppendFrom(kPunctuation, value);
            return;
        case kOtherCaseSet: return lowerCase ? AppendFrom(kTextOtherCase, value) : AppendChar('`' + value);
        }
    }

    // Four values of six bits in three codewords. One or two codewords at the end are ASCII without an unlatch.
    void DecodeEdifact()
    {
        for (; Left() >= 3; m_position += 3)
        {
            const int bits =
                m_codewords[m_position] << 16 | m_codewords[m_position + 1] << 8 | m_codewords[m_position + 2];
            for (int used = 6; used <= 24; used += 6)
            {
                const int value = bits >> (24 - used) & 0x3F;
                if (value == kEdifactUnlatch)
                {
                    m_position += (used + 7) / 8;
                    return;
                }
                AppendChar(value >= 32 ? value : value + 64);
            }
        }
    }

    int Unrandomize255()
    {
        const int codeword = NextCodeword();
        return (codeword - (149 * m_position % 255 + 1)) & 0xFF;
    }

    void DecodeBase256()
    {
        int length = Unrandomize255();
        if (length == 0)
            length = Left();
        else if (length >= 250)
            length = 250 * (length - 249) + Unrandomize255();
        for (; length > 0 && Left() > 0; --length)
            AppendChar(Unrandomize255());
    }

    std::span<const std::uint8_t> m_codewords;
    int m_position = 0;     // the number of codewords read or skipped
    int m_headerLength = 0; // of a structured append
    std::string m_text;
    ShiftSet m_shiftSet = kBasicSet;
    bool m_upperShift = false;
    bool m_conventionAnnounced = false;
    bool m_macro = false;
};

} // namespace

std::string DecodeEncodations(std::span<const std::uint8_t> dataCodewords)
{
    return DecodedText(dataCodewords).Decode();
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

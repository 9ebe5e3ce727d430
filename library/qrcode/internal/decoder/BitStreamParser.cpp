#include "qrcode/internal/decoder/BitStreamParser.h"

#include "coding/internal/BitReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

enum class Mode
{
    Numeric = 1,
    Alphanumeric = 2,
    StructuredAppend = 3,
    Byte = 4,
    Fnc1First = 5,
    Eci = 7,
    Kanji = 8,
    Fnc1Second = 9
};

constexpr int kModeBits = 4;
constexpr int kStructuredAppendBits = 16;
constexpr int kMissingModel1Bits = 4; // the first codeword of Model 1 has only its lower half

/// Appends the characters of one group, or returns false if no characters have that value.
using GroupDecoder = bool (*)(unsigned value, int characterCount, Bytes& text);

/// The characters are the digits of the value, the most significant first.
bool AppendDigits(std::string_view alphabet, unsigned value, int characterCount, Bytes& text)
{
    const auto base = static_cast<unsigned>(alphabet.size());
    unsigned weight = 1;
    for (int i = 1; i < characterCount; ++i)
        weight *= base;
    if (value / weight >= base)
        return false;
    for (; weight > 0; weight /= base)
        text.push_back(alphabet[value / weight % base]);
    return true;
}

bool NumericalDecoder(unsigned value, int characterCount, Bytes& text)
{
    return AppendDigits("0123456789", value, characterCount, text);
}

bool AlphabeticalDecoder(unsigned value, int characterCount, Bytes& text)
{
    return AppendDigits("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:", value, characterCount, text);
}

bool ByteDecoder(unsigned value, int, Bytes& text)
{
    text.push_back(static_cast<std::uint8_t>(value));
    return true;
}

// The two ranges of Shift JIS, from 0x8140 and from 0xE040, are packed with 0xC0 values to a leading byte.
bool KanjiDecoder(unsigned value, int, Bytes& text)
{
    const unsigned offset = value / 0xC0 * 0x100 + value % 0xC0;
    const unsigned character = offset + (offset < 0x1F00 ? 0x8140 : 0xC140);
    text.push_back(static_cast<std::uint8_t>(character >> 8));
    text.push_back(static_cast<std::uint8_t>(character));
    return true;
}

/// How a data segment packs its characters.
struct SegmentLayout
{
    EQRCodeEncoding encoding;
    std::array<int, 3> countBits; // for the versions up to 9, up to 26, and above
    int charactersPerGroup;
    std::array<int, 3> groupBits; // for a group of 1, 2 and 3 characters
    GroupDecoder decodeGroup;

    int CountIndicatorBits(int version) const { return countBits[version <= 9 ? 0 : version <= 26 ? 1 : 2]; }
};

constexpr SegmentLayout kNumeric{EQRCodeEncoding_Numeric, {10, 12, 14}, 3, {4, 7, 10}, NumericalDecoder};
constexpr SegmentLayout kAlphanumeric{EQRCodeEncoding_Alphanumeric, {9, 11, 13}, 2, {6, 11}, AlphabeticalDecoder};
constexpr SegmentLayout kByte{EQRCodeEncoding_Byte, {8, 16, 16}, 1, {8}, ByteDecoder};
constexpr SegmentLayout kKanji{EQRCodeEncoding_Kanji, {8, 10, 12}, 1, {13}, KanjiDecoder};

class Parser
{
public:
    Parser(std::span<const std::uint8_t> codewords, int version)
        : m_codewords(codewords), m_reader(codewords), m_version(version)
    {
    }

    ParsedBitStream Parse(int firstBit)
    {
        m_reader.Skip(firstBit);
        // A full symbol may cut the terminator short.
        while (!m_ended && m_wellFormed && m_reader.BitsLeft() >= kModeBits)
            ReadItem(static_cast<Mode>(m_reader.ReadBits(kModeBits)));

        const auto leading = m_codewords.first(std::min(m_payloadLength, m_codewords.size()));
        return {{m_coding, m_applicationIndicator, Bytes(leading.begin(), leading.end()), std::move(m_parts)},
                m_wellFormed && !m_reader.Overrun()};
    }

private:
    void ReadItem(Mode mode)
    {
        switch (mode)
        {
        case Mode::Numeric: return ReadSegment(kNumeric);
        case Mode::Alphanumeric: return ReadSegment(kAlphanumeric);
        case Mode::Byte: return ReadSegment(kByte);
        case Mode::Kanji: return ReadSegment(kKanji);
        case Mode::StructuredAppend: return m_reader.Skip(kStructuredAppendBits);
        case Mode::Eci: return SkipEciDesignator();
        case Mode::Fnc1First: m_coding = EQRCodeCoding_Gs1; return;
        case Mode::Fnc1Second:
            m_coding = EQRCodeCoding_Aim;
            m_applicationIndicator = static_cast<int>(m_reader.ReadBits(8));
            return;
        }
        m_ended = true;
    }

    void ReadSegment(const SegmentLayout& layout)
    {
        Bytes text;
        auto left = static_cast<int>(m_reader.ReadBits(layout.CountIndicatorBits(m_version)));
        while (left > 0 && m_wellFormed)
        {
            const int count = std::min(left, layout.charactersPerGroup);
            const unsigned value = m_reader.ReadBits(layout.groupBits[count - 1]);
            m_wellFormed = !m_reader.Overrun() && layout.decodeGroup(value, count, text);
            left -= count;
        }
        m_payloadLength += text.size();
        if (!text.empty())
            m_parts.emplace_back(layout.encoding, std::move(text));
    }

    // Each leading 1 announces a further byte, up to two.
    void SkipEciDesignator()
    {
        const auto furtherBytes = std::countl_one(static_cast<std::uint8_t>(m_reader.ReadBits(8)));
        m_wellFormed = furtherBytes <= 2;
        m_reader.Skip(8 * furtherBytes);
    }

    std::span<const std::uint8_t> m_codewords;
    BitReader m_reader;
    int m_version;
    EQRCodeCoding m_coding = EQRCodeCoding_Basic;
    int m_applicationIndicator = 0;
    std::vector<EQRCodeDecodedStreamPart> m_parts;
    std::size_t m_payloadLength = 0;
    bool m_ended = false;
    bool m_wellFormed = true;
};

} // namespace

ParsedBitStream ParseBitStream(std::span<const std::uint8_t> dataCodewords, SymbolModel model, int version)
{
    return Parser(dataCodewords, version).Parse(model == kModel1 ? kMissingModel1Bits : 0);
}

} // namespace Veltrane::Ambrix::ZarnQRCode

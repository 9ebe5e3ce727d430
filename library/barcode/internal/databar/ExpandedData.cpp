#include "barcode/internal/databar/DataBar.h"

#include "barcode/internal/decoder/Translation.h"
#include "coding/internal/BitReader.h"

#include <cstdio>

namespace Veltrane::Ambrix::BarCodes::DataBar
{
namespace
{

constexpr int kCharacterBits = 12;

/// The bits that repeat what the check character says of the symbol's length.
constexpr int kLengthBits = 2;

/// Reads the bits if they are these, which are written as ones and zeros.
bool Accept(BitReader& bits, std::string_view code)
{
    BitReader ahead = bits;
    for (const char bit : code)
        if (ahead.ReadBits(1) != (bit == '1') || ahead.Overrun())
            return false;
    bits = ahead;
    return true;
}

/// The free data that ends most symbols, in three modes.
class GeneralPurposeField
{
public:
    explicit GeneralPurposeField(BitReader& bits) : m_bits(bits) {}

    std::optional<std::string> Read()
    {
        // What is too short for a character is padding.
        while (m_bits.BitsLeft() >= (m_mode == Mode::Numeric ? 4 : 5))
            if (!(m_mode == Mode::Numeric ? ReadNumeric() : ReadCharacter()))
                return {};
        if (m_text.ends_with(kGroupSeparator))
            m_text.pop_back();
        return m_text;
    }

private:
    enum class Mode
    {
        Numeric,
        Alphanumeric,
        Iso646
    };

    static constexpr std::string_view kNumerals = "0123456789\x1D";

    /// Appends the character that the next bits stand for, if they are one of a range of codes.
    bool AcceptOneOf(int length, uint32_t firstCode, std::string_view characters)
    {
        BitReader ahead = m_bits;
        const uint32_t index = ahead.ReadBits(length) - firstCode;
        if (ahead.Overrun() || index >= characters.size())
            return false;
        m_text += characters[index];
        m_bits = ahead;
        return true;
    }

    bool AcceptLatch(std::string_view code, Mode mode)
    {
        const bool accepted = Accept(m_bits, code);
        if (accepted)
            m_mode = mode;
        return accepted;
    }

    bool ReadNumeric()
    {
        constexpr int kPairBits = 7, kFirstPair = 8;
        if (AcceptLatch("0000", Mode::Alphanumeric))
            return true;
        if (m_bits.BitsLeft() < kPairBits)
            return AcceptOneOf(4, 1, kNumerals);
        const uint32_t pair = m_bits.ReadBits(kPairBits) - kFirstPair;
        m_text += {kNumerals[pair / kNumerals.size()], kNumerals[pair % kNumerals.size()]};
        return true;
    }

    /// A separator returns to the numeric mode by itself, but some encoders add the latch. A field begins with digits,
    /// so what looks like the latch away from them is that one, unless it begins the padding.
    void BeginField()
    {
        m_mode = Mode::Numeric;
        BitReader ahead = m_bits;
        if (ahead.BitsLeft() >= 10 && Accept(ahead, "0000") && !Accept(ahead, "00100"))
            m_bits.Skip(3);
    }

    bool ReadCharacter()
    {
        const bool isIso = m_mode == Mode::Iso646;
        if (AcceptLatch("000", Mode::Numeric) || AcceptLatch("00100", isIso ? Mode::Alphanumeric : Mode::Iso646))
            return true;
        if (AcceptOneOf(5, 5, kNumerals))
        {
            if (m_text.back() == kGroupSeparator)
                BeginField();
            return true;
        }
        if (!isIso)
            return AcceptOneOf(6, 32, "ABCDEFGHIJKLMNOPQRSTUVWXYZ*,-./");
        return AcceptOneOf(7, 64, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") ||
               AcceptOneOf(8, 232, "!\"%&'()*+,-./:;<=>?_ ");
    }

    BitReader& m_bits;
    Mode m_mode = Mode::Numeric;
    std::string m_text;
};

/// Twelve digits in groups of three follow the indicator digit.
std::string ReadItemNumber(BitReader& bits, uint32_t indicator = 9)
{
    std::string digits = Digits(indicator, 1);
    for (int group = 0; group < 4; ++group)
        digits += Digits(bits.ReadBits(10), 3);
    return ItemNumberField(digits);
}

std::string WeightField(uint32_t identifier, uint32_t weight)
{
    return Digits(identifier, 4) + Digits(weight, 6);
}

std::string ReadShortWeight(BitReader& bits, bool inPounds)
{
    constexpr uint32_t kFinerPounds = 10000;
    const std::string item = ReadItemNumber(bits);
    const uint32_t weight = bits.ReadBits(15);
    if (!inPounds)
        return item + WeightField(3103, weight);
    return item + (weight < kFinerPounds ? WeightField(3202, weight) : WeightField(3203, weight - kFinerPounds));
}

std::string ReadWeightAndDate(BitReader& bits)
{
    constexpr uint32_t kWeights = 100000, kDays = 32, kMonths = 12, kNoDate = 100 * kMonths * kDays;
    const uint32_t dateIdentifier = 11 + 2 * bits.ReadBits(2), weightIdentifier = bits.ReadBits(1) ? 3200 : 3100;
    std::string text = ReadItemNumber(bits);
    const uint32_t weight = bits.ReadBits(20), date = bits.ReadBits(16);
    text += WeightField(weightIdentifier + weight / kWeights, weight % kWeights);
    if (date < kNoDate)
        for (const uint32_t number : {dateIdentifier, date / kDays / kMonths, date / kDays % kMonths + 1, date % kDays})
            text += Digits(number, 2);
    return text;
}

/// The fields that a method with free data packs before that.
std::string ReadCompressedFields(BitReader& bits)
{
    const bool hasItem = Accept(bits, "1"), hasPrice = !hasItem && Accept(bits, "0110");
    const bool hasCurrency = hasPrice && bits.ReadBits(1);
    if (!hasItem && !hasPrice)
        Accept(bits, "00");
    bits.Skip(kLengthBits);
    if (!hasPrice)
        return hasItem ? ReadItemNumber(bits, bits.ReadBits(4)) : "";

    std::string text = ReadItemNumber(bits);
    text += Digits((hasCurrency ? 3930 : 3920) + bits.ReadBits(2), 4);
    return hasCurrency ? text + Digits(bits.ReadBits(10), 3) : text;
}

std::optional<std::string> ReadFields(BitReader& bits)
{
    bits.Skip(1); // The linkage flag.
    if (Accept(bits, "010"))
        return ReadShortWeight(bits, bits.ReadBits(1));
    if (Accept(bits, "0111"))
        return ReadWeightAndDate(bits);

    const std::string compressed = ReadCompressedFields(bits);
    const std::optional<std::string> rest = GeneralPurposeField(bits).Read();
    if (!rest)
        std::fputs("\ndecode error!\n", stdout);
    return rest ? std::optional(compressed + *rest) : std::nullopt;
}

} // namespace

std::optional<std::string> DecodeExpandedData(std::span<const int> characters)
{
    const int bitCount = kCharacterBits * static_cast<int>(characters.size());
    std::vector<uint8_t> bytes((bitCount + 7) / 8);
    for (int i = 0; i < bitCount; ++i)
        bytes[i / 8] |= (characters[i / kCharacterBits] >> (kCharacterBits - 1 - i % kCharacterBits) & 1)
                        << (7 - i % 8);

    BitReader bits(bytes, bitCount);
    const std::optional<std::string> text = ReadFields(bits);
    return bits.Overrun() || text == "" ? std::nullopt : text;
}

} // namespace Veltrane::Ambrix::BarCodes::DataBar

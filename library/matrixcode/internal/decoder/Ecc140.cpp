#include "matrixcode/internal/decoder/Ecc140.h"

#include "matrixcode/internal/decoder/ConvolutionalCode.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

/// As long as the stream of the largest symbol, 47 x 47 bits.
constexpr std::uint8_t kMasterRandomStream[277] = {
    0x05, 0xFF, 0xC7, 0x31, 0x88, 0xA8, 0x83, 0x9C, 0x64, 0x87, 0x9F, 0x64, 0xB3, 0xE0, 0x4D, 0x9C, 0x80, 0x29, 0x3A,
    0x90, 0xB3, 0x8B, 0x9E, 0x90, 0x45, 0xBF, 0xF5, 0x68, 0x4B, 0x08, 0xCF, 0x44, 0xB8, 0xD4, 0x4C, 0x5B, 0xA0, 0xAB,
    0x72, 0x52, 0x1C, 0xE4, 0xD2, 0x74, 0xA4, 0xDA, 0x8A, 0x08, 0xFA, 0xA7, 0xC7, 0xDD, 0x00, 0x30, 0xA9, 0xE6, 0x64,
    0xAB, 0xD5, 0x8B, 0xED, 0x9C, 0x79, 0xF8, 0x08, 0xD1, 0x8B, 0xC6, 0x22, 0x64, 0x0B, 0x33, 0x43, 0xD0, 0x80, 0xD4,
    0x44, 0x95, 0x2E, 0x6F, 0x5E, 0x13, 0x8D, 0x47, 0x62, 0x06, 0xEB, 0x80, 0x82, 0xC9, 0x41, 0xD5, 0x73, 0x8A, 0x30,
    0x23, 0x24, 0xE3, 0x7F, 0xB2, 0xA8, 0x0B, 0xED, 0x38, 0x42, 0x4C, 0xD7, 0xB0, 0xCE, 0x98, 0xBD, 0xE1, 0xD5, 0xE4,
    0xC3, 0x1D, 0x15, 0x4A, 0xCF, 0xD1, 0x1F, 0x39, 0x26, 0x18, 0x93, 0xFC, 0x19, 0xB2, 0x2D, 0xAB, 0xF2, 0x6E, 0xA1,
    0x9F, 0xAF, 0xD0, 0x8A, 0x2B, 0xA0, 0x56, 0xB0, 0x41, 0x6D, 0x43, 0xA4, 0x63, 0xF3, 0xAA, 0x7D, 0xAF, 0x35, 0x57,
    0xC2, 0x94, 0x4A, 0x65, 0x0B, 0x41, 0xDE, 0xB8, 0xE2, 0x30, 0x12, 0x27, 0x9B, 0x66, 0x2B, 0x34, 0x5B, 0xB8, 0x99,
    0xE8, 0x28, 0x71, 0xD0, 0x95, 0x6B, 0x07, 0x4D, 0x3C, 0x7A, 0xB3, 0xE5, 0x29, 0xB3, 0xBA, 0x8C, 0xCC, 0x2D, 0xE0,
    0xC9, 0xC0, 0x22, 0xEC, 0x4C, 0xDE, 0xF8, 0x58, 0x07, 0xFC, 0x19, 0xF2, 0x64, 0xE2, 0xC3, 0xE2, 0xD8, 0xB9, 0xFD,
    0x67, 0xA0, 0xBC, 0xF5, 0x2E, 0xC9, 0x49, 0x75, 0x62, 0x82, 0x27, 0x10, 0xF4, 0x19, 0x6F, 0x49, 0xF7, 0xB3, 0x84,
    0x14, 0xEA, 0xEB, 0xE1, 0x2A, 0x31, 0xAB, 0x47, 0x7D, 0x08, 0x29, 0xAC, 0xBB, 0x72, 0xFA, 0xFA, 0x62, 0xB8, 0xC8,
    0xD3, 0x86, 0x89, 0x95, 0xFD, 0xDF, 0xCC, 0x9C, 0xAD, 0xF1, 0xD4, 0x6C, 0x64, 0x23, 0x24, 0x2A, 0x56, 0x1F, 0x36,
    0xEB, 0xB7, 0xD6, 0xFF, 0xDA, 0x57, 0xF4, 0x50, 0x79, 0x08, 0x00};

constexpr int kUnprotectedHeaderBits = 7;
constexpr std::uint32_t kUnprotectedHeader = 0x3F;
constexpr int kProtectedHeaderBits = 19;

struct ProtectedFamily
{
    EFamily family;
    std::uint32_t header;
    ConvolutionalCode code;
    float correctablePerStep; // modules
};

constexpr ProtectedFamily kProtectedFamilies[] = {
    {EFamily_ECC050, 0x38038, {3, 4, 9, {0x84B, 0x4A6, 0x3E4, 0xFD1}, 31, 20}, 0.5f},
    {EFamily_ECC080, 0x381C7, {2, 3, 22, {0xA32B49, 0x61A4F8, 0xD46B11}, 16, 11}, 0.5f},
    {EFamily_ECC100, 0x381FF, {1, 2, 15, {0xA7E1, 0xDA17}, 8, 6}, 0.5f},
    {EFamily_ECC140, 0x38E3F, {1, 4, 13, {0x224B, 0x267D, 0x3B57, 0x3B5F}, 4, 1}, 1.5f}};

/// A group of characters is one number in the format's base, whose least significant digit is the first character.
struct CharacterFormat
{
    unsigned base;
    int groupLength;
    std::string_view alphabet;    // without one, a digit is the character itself
    std::array<int, 6> groupBits; // for a group of 1, 2, ... characters
};

constexpr CharacterFormat kFormats[] = {{11, 6, " 0123456789", {4, 7, 11, 14, 18, 21}},
                                        {27, 5, " ABCDEFGHIJKLMNOPQRSTUVWXYZ", {5, 10, 15, 20, 24}},
                                        {41, 4, " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,-/", {6, 11, 17, 22}},
                                        {37, 4, " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", {6, 11, 16, 21}},
                                        {128, 1, {}, {7}},
                                        {256, 1, {}, {8}}};

constexpr int kFormatBits = 5;
constexpr int kCrcBits = 16;
constexpr int kLengthBits = 9;

/// The counterpart of BitReader.
class BitWriter
{
public:
    void WriteBits(unsigned value, int count)
    {
        for (int i = count - 1; i >= 0; --i, ++m_bitCount)
        {
            if (m_bitCount % 8 == 0)
                m_bytes.push_back(0);
            m_bytes.back() |= (value >> i & 1) << (7 - m_bitCount % 8);
        }
    }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    BitReader Reader() const { return {m_bytes, m_bitCount}; }

private:
    std::vector<std::uint8_t> m_bytes;
    int m_bitCount = 0;
};

/// The numbers below count, ordered by their bits read backward.
std::vector<int> BitReversedOrder(int count)
{
    const int width = static_cast<int>(std::bit_width(static_cast<unsigned>(count)));
    std::vector<int> order;
    for (int key = 0; key < 1 << width; ++key)
    {
        int number = 0;
        for (int bit = 0; bit < width; ++bit)
            number = number << 1 | (key >> bit & 1);
        if (number < count)
            order.push_back(number);
    }
    return order;
}

/// One vote for every three bits, from the least significant end.
unsigned MajorityVote3(std::uint32_t bits)
{
    unsigned votes = 0;
    for (int group = 0; bits != 0; ++group, bits >>= 3)
        votes |= (std::popcount(bits & 7) >= 2) << group;
    return votes;
}

/// The polynomial x^16 + x^12 + x^5 + 1, fed with the least significant bit first.
unsigned Crc16Update(unsigned crc, std::uint8_t byte)
{
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
        crc = crc & 1 ? crc >> 1 ^ 0x8408 : crc >> 1;
    return crc;
}

std::string ReadCharacters(BitReader& reader, const CharacterFormat& format, int length)
{
    std::string text;
    while (std::ssize(text) < length)
    {
        const int count = std::min(format.groupLength, length - static_cast<int>(text.size()));
        unsigned group = reader.ReadBitsReversed(format.groupBits[count - 1]);
        for (int i = 0; i < count; ++i, group /= format.base)
        {
            const unsigned digit = group % format.base;
            text += format.alphabet.empty() ? static_cast<char>(digit) : format.alphabet[digit];
        }
    }
    return text;
}

EError ReadMessage(BitReader& reader, std::string& text)
{
    const unsigned format = reader.ReadBits(kFormatBits);
    const unsigned expectedCrc = reader.ReadBitsReversed(kCrcBits);
    const auto length = static_cast<int>(reader.ReadBitsReversed(kLengthBits));
    if (format >= std::size(kFormats))
        return EError_UnknownFormatId;

    text = ReadCharacters(reader, kFormats[format], length);
    if (reader.Overrun())
        return EError_UncorrectableErrors;

    unsigned crc = Crc16Update(Crc16Update(0, format + 1), 0);
    for (const char character : text)
        crc = Crc16Update(crc, character);
    return crc == expectedCrc ? EError_Ok : EError_InvalidCrc;
}

// Only zeros follow a message, whatever the decoder made of that stretch: they flush the state and fill the symbol.
std::vector<std::uint8_t> Reencode(const ProtectedFamily& family, const DecodedPath& path, int messageBits)
{
    const ConvolutionalCode& code = family.code;
    BitWriter writer;
    writer.WriteBits(family.header, kProtectedHeaderBits);
    std::uint32_t state = 0;
    for (int step = 0; step < std::ssize(path.inputs); ++step)
    {
        const unsigned input = step * code.inputBits < messageBits ? path.inputs[step] : 0;
        writer.WriteBits(code.Output(state, input), code.outputBits);
        state = code.NextState(state, input);
    }
    return writer.Bytes();
}

void DecodeProtected(const ProtectedFamily& family, const BitReader& coded, Ecc140Result& result)
{
    const std::optional<DecodedPath> path = FanoDecode(family.code, coded);
    if (!path)
    {
        result.error = EError_UncorrectableErrors;
        return;
    }

    BitWriter inputs;
    for (const unsigned input : path->inputs)
        inputs.WriteBits(input, family.code.inputBits);
    BitReader message = inputs.Reader();
    result.error = ReadMessage(message, result.text);
    result.capacity = family.correctablePerStep * static_cast<float>(path->inputs.size());
    if (result.error == EError_Ok && path->bitErrors > 0)
        result.correctedBits = Reencode(family, *path, message.Position());
}

} // namespace

Placement BuildEcc140Placement(const SymbolSize& size)
{
    const int side = size.columns - 2, last = side - 1;
    const auto moduleAt = [&](int row, int column) {
        return static_cast<std::uint16_t>((row + 1) * size.columns + column + 1);
    };

    // Neighbours in the stream lie far apart in the symbol, so that a blot does not become a burst of errors.
    const std::vector<int> order = BitReversedOrder(side);
    Placement placement(side * side);
    for (int shift = 0; shift < side; ++shift)
        for (int i = 0; i < side; ++i)
            placement[order[shift] * side + i] = moduleAt(last - order[i], (shift + 2 * order[i]) % side);

    // The first four bits trade places with whatever lies in the corners.
    auto bit = placement.begin();
    for (const std::uint16_t corner : {moduleAt(last, 0), moduleAt(0, last), moduleAt(0, 0), moduleAt(last, last)})
        std::iter_swap(bit++, std::find(placement.begin(), placement.end(), corner));
    return placement;
}

void ApplyMasterRandomStream(std::span<std::uint8_t> bits)
{
    for (std::size_t i = 0; i < std::min(bits.size(), std::size(kMasterRandomStream)); ++i)
        bits[i] ^= kMasterRandomStream[i];
}

Ecc140Result DecodeEcc140(std::span<const std::uint8_t> bits, int bitCount)
{
    Ecc140Result result;
    BitReader reader(bits, bitCount);
    const std::uint32_t shortHeader = reader.ReadBits(kUnprotectedHeaderBits);
    if (MajorityVote3(shortHeader) == MajorityVote3(kUnprotectedHeader))
    {
        result.family = EFamily_ECC000;
        result.error = ReadMessage(reader, result.text);
        return result;
    }

    constexpr int kFurtherBits = kProtectedHeaderBits - kUnprotectedHeaderBits;
    const std::uint32_t header = shortHeader << kFurtherBits | reader.ReadBits(kFurtherBits);
    result.error = EError_UnknownEccFamily;
    for (const ProtectedFamily& family : kProtectedFamilies)
        if (MajorityVote3(header) == MajorityVote3(family.header))
        {
            result.family = family.family;
            DecodeProtected(family, reader, result);
        }
    return result;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#include "core/files/internal/PngFormat.h"

#include "core/files/internal/FileFields.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Veltrane::Ambrix::CommonFormats
{
namespace
{

/// The CRC-32 of PNG chunks (ISO 3309), continued from a previous sum. Eight bytes a step, each through a table of
/// its own (slicing by 8): the sum of a 24-megapixel file takes milliseconds, not tens of them.
uint32_t Crc32(const uint8_t* bytes, size_t count, uint32_t crc)
{
    static const auto tables = [] {
        std::array<std::array<uint32_t, 256>, 8> entries{};
        for (uint32_t n = 0; n < 256; ++n)
        {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320 ^ c >> 1 : c >> 1;
            entries[0][n] = c;
        }
        for (uint32_t n = 0; n < 256; ++n)
            for (size_t slice = 1; slice < entries.size(); ++slice)
                entries[slice][n] = entries[0][entries[slice - 1][n] & 0xFF] ^ entries[slice - 1][n] >> 8;
        return entries;
    }();
    crc = ~crc;
    for (; count >= 8; bytes += 8, count -= 8)
    {
        uint32_t low = 0, high = 0;
        std::memcpy(&low, bytes, 4);
        std::memcpy(&high, bytes + 4, 4);
        low ^= crc; // files are little-endian, and so is the host
        crc = tables[7][low & 0xFF] ^ tables[6][low >> 8 & 0xFF] ^ tables[5][low >> 16 & 0xFF] ^ tables[4][low >> 24] ^
              tables[3][high & 0xFF] ^ tables[2][high >> 8 & 0xFF] ^ tables[1][high >> 16 & 0xFF] ^
              tables[0][high >> 24];
    }
    for (; count > 0; ++bytes, --count)
        crc = tables[0][(crc ^ *bytes) & 0xFF] ^ crc >> 8;
    return ~crc;
}

/// The filtered bytes of a picture's rows, each with its filter byte, over the passes of its interlacing.
uint64_t PngRowBytes(uint64_t width, uint64_t height, uint64_t bitsPerPixel, bool interlaced)
{
    struct Pass
    {
        uint64_t x, y, dx, dy;
    };
    constexpr std::array<Pass, 7> kAdam7 = {
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    const auto rows = [&](uint64_t columns, uint64_t count) {
        return columns == 0 || count == 0 ? 0 : count * (1 + (columns * bitsPerPixel + 7) / 8);
    };
    if (!interlaced)
        return rows(width, height);
    uint64_t total = 0;
    for (const Pass& pass : kAdam7)
        total += rows(width > pass.x ? (width - pass.x + pass.dx - 1) / pass.dx : 0,
                      height > pass.y ? (height - pass.y + pass.dy - 1) / pass.dy : 0);
    return total;
}

} // namespace

void CheckPng(const Fields& fields, int wantedBits)
{
    constexpr uint64_t kHeaderData = 16, kFirstChunk = 8, kPrefixSize = 8, kSumSize = 4;
    constexpr uint32_t kHeader = 0x49484452; // "IHDR", which comes first
    if (fields.Big(kFirstChunk + 4, 4) != kHeader)
        Lacking();
    const uint32_t width = fields.Big(kHeaderData, 4), height = fields.Big(kHeaderData + 4, 4);
    const uint32_t depth = fields.Big(kHeaderData + 8, 1), colourType = fields.Big(kHeaderData + 9, 1);
    const bool interlaced = fields.Big(kHeaderData + 12, 1) != 0;
    constexpr std::array<int, 7> kChannels = {1, 0, 3, 1, 2, 0, 4}; // by colour type; 0 for none
    const int channels = colourType < kChannels.size() ? kChannels[colourType] : 0;
    if (channels == 0 || depth == 0 || depth > 16)
        Lacking();
    // The decoder's bitmap: a palette or grey levels below 16 bits in bytes, grey with alpha as colour with alpha.
    const int bitmapBits = colourType == 3 || (colourType == 0 && depth <= 8) ? 8
                           : colourType == 4                                  ? 4 * static_cast<int>(depth)
                                                                              : channels * static_cast<int>(depth);
    CheckWithinLimit(width, height, std::max(bitmapBits, 8), wantedBits);

    uint64_t data = 0;
    for (uint64_t position = kFirstChunk; position + kPrefixSize <= fields.Length();)
    {
        const uint32_t length = fields.Big(position, 4), type = fields.Big(position + 4, 4);
        constexpr uint32_t kData = 0x49444154, kEnd = 0x49454E44; // "IDAT", "IEND"
        if (type == kEnd)
            break;
        // The decoder allocates what a chunk claims before it reads it: a text chunk of a few bytes may claim
        // gigabytes.
        if (position + kPrefixSize + length + kSumSize > fields.Length())
            Lacking();
        if (type == kData)
            data += length;
        position += kPrefixSize + length + kSumSize;
    }
    if (!CanHold(data, PngRowBytes(width, height, uint64_t{depth} * channels, interlaced), kDeflateExpansion))
        Lacking();
}

/// Whether every chunk up to the end chunk lies whole in a PNG file, with the sum of each critical chunk right: what
/// the decoder refuses a file for, short of what its pixels hold. The decoder only warns of a wrong sum in any other.
bool IsWholePng(ByteSource& stream)
{
    constexpr uint64_t kSignatureSize = 8, kPrefixSize = 8, kSumSize = 4;
    constexpr uint32_t kLongestChunk = 0x7FFFFFFF;
    constexpr uint8_t kAncillaryBit = 0x20;
    constexpr size_t kPiece = size_t{1} << 20;
    std::vector<uint8_t> piece;
    for (uint64_t position = kSignatureSize;;)
    {
        std::array<uint8_t, kPrefixSize> prefix{};
        if (stream.ReadAt(position, prefix.data(), prefix.size()) != prefix.size())
            return false;
        const uint32_t length = BigEndian(prefix.data(), 4);
        const uint64_t end = position + kPrefixSize + length + kSumSize;
        if (length > kLongestChunk || end > stream.Length())
            return false;
        if (!(prefix[4] & kAncillaryBit))
        {
            uint32_t crc = Crc32(prefix.data() + 4, 4, 0);
            piece.resize(std::min<size_t>(length, kPiece));
            for (uint64_t done = 0; done < length;)
            {
                const size_t count = std::min<uint64_t>(length - done, kPiece);
                if (stream.ReadAt(position + kPrefixSize + done, piece.data(), count) != count)
                    return false;
                crc = Crc32(piece.data(), count, crc);
                done += count;
            }
            std::array<uint8_t, kSumSize> sum{};
            if (stream.ReadAt(end - kSumSize, sum.data(), sum.size()) != sum.size() || BigEndian(sum.data(), 4) != crc)
                return false;
        }
        if (std::memcmp(prefix.data() + 4, "IEND", 4) == 0)
            return true;
        position = end;
    }
}

} // namespace Veltrane::Ambrix::CommonFormats

#include "core/files/internal/FileClaims.h"

#include "core/files/internal/ClaimLimits.h"
#include "core/files/internal/TiffFormat.h"

#include "core/EException.h"
#include "core/engine/Checks.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Veltrane::Ambrix::CommonFormats
{
namespace
{

// BMP ------------------------------------------------------------------------------------------------------------

constexpr uint32_t kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3;

/// Whether the runs of an RLE8 or RLE4 BMP write every pixel: a file that ends early, or that skips pixels by a jump,
/// an early end of line or an early end of the picture, would leave them to be made up.
bool RunsWriteEveryPixel(ByteSource& file, uint64_t offset, int64_t width, int64_t height, bool fourBits,
                         std::optional<uint64_t>* lastLineEnd = nullptr)
{
    ForwardReader runs(file, offset, file.Length());
    const auto complete = [&](int64_t x, int64_t y) { return y >= height || (y == height - 1 && x >= width); };
    int64_t x = 0, y = 0;
    for (uint8_t count = 0, value = 0; runs.Next(count) && runs.Next(value);)
    {
        if (count != 0)
        {
            x += count;
            continue;
        }
        switch (value)
        {
        case 0: // end of line
            if (x < width)
                return false;
            x = 0;
            if (++y == height)
            {
                if (lastLineEnd)
                    *lastLineEnd = runs.Position() - 2;
                return true;
            }
            break;
        case 1: return complete(x, y); // end of the picture
        case 2: return false;          // a jump over pixels
        default: {
            const uint64_t bytes = fourBits ? (value + 1u) / 2 : value;
            if (!runs.Skip((bytes + 1) / 2 * 2))
                return false;
            x += value;
        }
        }
    }
    return complete(x, y);
}

/// The fields of a BMP header that the checks need.
struct BmpHeader
{
    uint32_t offset = 0;
    int64_t width = 0, height = 0;
    int bits = 0;
    uint32_t compression = kBmpRgb;
};

BmpHeader ReadBmpHeader(const Fields& fields)
{
    constexpr uint64_t kOffsetField = 10, kHeaderSizeField = 14, kCoreHeaderSize = 12;
    BmpHeader header;
    header.offset = fields.Little(kOffsetField, 4);
    if (fields.Little(kHeaderSizeField, 4) == kCoreHeaderSize)
    {
        header.width = fields.Little(18, 2);
        header.height = fields.Little(20, 2);
        header.bits = static_cast<int>(fields.Little(24, 2));
    }
    else
    {
        header.width = std::abs(int64_t{static_cast<int32_t>(fields.Little(18, 4))});
        header.height = std::abs(int64_t{static_cast<int32_t>(fields.Little(22, 4))});
        header.bits = static_cast<int>(fields.Little(28, 2));
        header.compression = fields.Little(30, 4);
    }
    return header;
}

void CheckBmp(const Fields& fields, int wantedBits)
{
    const auto [offset, width, height, bits, compression] = ReadBmpHeader(fields);
    if (bits <= 0 || bits > 32)
        Lacking();
    CheckWithinLimit(width, height, bits, wantedBits);

    if (compression == kBmpRgb || compression == kBmpBitFields)
    {
        const int64_t rows = RowsBytes(width, height, bits, kBitmapRowAlignment);
        if (uint64_t{offset} + static_cast<uint64_t>(rows) > fields.Length())
            Lacking();
    }
    else if ((compression == kBmpRle8 || compression == kBmpRle4) &&
             !RunsWriteEveryPixel(fields.File(), offset, width, height, compression == kBmpRle4))
    {
        Lacking();
    }
}

// PNG ------------------------------------------------------------------------------------------------------------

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

// JPEG -----------------------------------------------------------------------------------------------------------

/// Whether the segments and scans after a frame header, walked by their lengths and their markers, reach the end of the
/// picture, and each component has the first coefficient of its blocks coded. The picture ends at the first end
/// marker that the walk meets: what follows, such as the video that a phone appends to a motion photo, is not the
/// picture. Without the end marker the file was cut short, and the decoder would make up the rest without a word. A
/// progressive file need not code every bit of every coefficient: its last scans add detail, and one that stops before
/// them is complete at its own precision. Without a scan of a component's first coefficients, though, the component
/// would load as a flat grey that the file does not hold.
bool ScansReachTheEnd(ByteSource& file, uint64_t position, const std::vector<uint8_t>& components)
{
    std::vector<bool> firstCoded(components.size(), false);
    ForwardReader data(file, position, file.Length());
    // The code after the next 0xFF byte and its fill bytes, or nothing at the file's end.
    const auto nextCode = [&]() -> std::optional<uint8_t> {
        uint8_t code = 0xFF;
        if (!data.SkipPast(0xFF))
            return std::nullopt;
        while (code == 0xFF)
            if (!data.Next(code))
                return std::nullopt;
        return code;
    };
    // A code of 0 makes a 0xFF byte of coded data, and a restart's stands within a scan.
    const auto standsWithinScan = [](uint8_t code) {
        return code == 0x00 || (code >= 0xD0 && code <= 0xD7) || code == 0x01;
    };
    for (;;)
    {
        std::optional<uint8_t> code;
        do
            code = nextCode();
        while (code && standsWithinScan(*code));
        if (!code)
            return false; // cut short
        if (*code == 0xD9)
            return std::ranges::all_of(firstCoded, std::identity());
        uint8_t high = 0, low = 0;
        if (!data.Next(high) || !data.Next(low))
            return false;
        const uint32_t length = uint32_t{high} << 8 | low;
        if (length < 2)
            return false;
        if (*code != 0xDA)
        {
            if (!data.Skip(length - 2))
                return false;
            continue;
        }

        std::vector<uint8_t> header(length - 2);
        for (uint8_t& byte : header)
            if (!data.Next(byte))
                return false;
        const size_t count = header.empty() ? 0 : header[0];
        if (header.size() < 1 + 2 * count + 3)
            return false;
        if (header[1 + 2 * count] != 0) // the scan's first coefficient
            continue;
        for (size_t k = 0; k < count; ++k)
            if (const auto component = std::ranges::find(components, header[1 + 2 * k]); component != components.end())
                firstCoded[size_t(component - components.begin())] = true;
    }
}

void CheckJpeg(const Fields& fields, int wantedBits)
{
    // Up to the frame header: every segment before it has a length; no scan comes before it.
    for (uint64_t position = 2;;)
    {
        uint8_t marker = 0;
        do
            fields.Read(position++, &marker, 1);
        while (marker != 0xFF);
        do
            fields.Read(position++, &marker, 1);
        while (marker == 0xFF);

        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        const bool standalone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9);
        if (marker == 0xDA || marker == 0xD9)
            Lacking(); // a scan or the end before any frame
        if (standalone)
            continue;
        const uint32_t length = fields.Big(position, 2);
        if (!frame)
        {
            position += length;
            continue;
        }

        // What the decoder has no code for, and would call damaged.
        constexpr std::array<uint8_t, 4> kLossless = {0xC3, 0xC7, 0xCB, 0xCF};
        constexpr std::array<uint8_t, 6> kHierarchical = {0xC5, 0xC6, 0xC7, 0xCD, 0xCE, 0xCF};
        if (std::ranges::find(kLossless, marker) != kLossless.end())
            throw EException(EError_UnknownFileFormat, "A lossless JPEG file cannot be read - Store it as PNG or TIFF");
        if (std::ranges::find(kHierarchical, marker) != kHierarchical.end())
            throw EException(EError_UnknownFileFormat,
                             "A hierarchical JPEG file cannot be read - Store it as a baseline or progressive JPEG");
        if (const uint32_t precision = fields.Big(position + 2, 1); precision != 8)
            throw EException(EError_UnknownFileFormat, "A JPEG file of " + std::to_string(precision) +
                                                           "-bit samples cannot be read - Store it as PNG or TIFF");

        const uint32_t height = fields.Big(position + 3, 2), width = fields.Big(position + 5, 2);
        const uint32_t components = fields.Big(position + 7, 1);
        if (components == 0 || components > 4)
            Lacking();
        std::vector<uint8_t> ids(components);
        for (uint32_t c = 0; c < components; ++c)
            ids[c] = static_cast<uint8_t>(fields.Big(position + 8 + 3 * c, 1));
        const auto checkScans = [&] {
            if (!ScansReachTheEnd(fields.File(), position + length, ids))
                Lacking();
        };
        if (height == 0)
            return checkScans(); // the height comes after the first scan; only decoding tells
        CheckWithinLimit(width, height, components == 1 ? 8 : components <= 3 ? 24 : 32, wantedBits);

        std::array<uint32_t, 4> horizontal{}, vertical{};
        for (uint32_t c = 0; c < components; ++c)
        {
            const uint32_t sampling = fields.Big(position + 9 + 3 * c, 1);
            horizontal[c] = std::max(sampling >> 4, 1u);
            vertical[c] = std::max(sampling & 15, 1u);
        }
        const uint32_t mostHorizontal = *std::max_element(horizontal.begin(), horizontal.end());
        const uint32_t mostVertical = *std::max_element(vertical.begin(), vertical.end());
        uint64_t blocks = 0;
        for (uint32_t c = 0; c < components; ++c)
        {
            const uint64_t columns = (uint64_t{width} * horizontal[c] + mostHorizontal - 1) / mostHorizontal;
            const uint64_t rows = (uint64_t{height} * vertical[c] + mostVertical - 1) / mostVertical;
            blocks += (columns + 7) / 8 * ((rows + 7) / 8);
        }
        // Arithmetic coding, of frames from 0xC9 on, may take far less than a bit for a block: a long run of flat
        // blocks codes to zero bytes, which the encoder leaves out and the decoder puts back, so that a frame patched
        // to claim far more rows than the file codes decodes without a word, as a flat picture of any size would.
        // It is held to a byte for every 512 blocks, 1/64 of a bit a block: a photograph takes hundreds of times more.
        const bool huffman = marker < 0xC9;
        if (!CanHold(fields.Length(), blocks * 64, huffman ? kJpegSamplesPerByte : kArithmeticSamplesPerByte))
            Lacking();
        return checkScans();
    }
}

// JPEG 2000 ------------------------------------------------------------------------------------------------------

constexpr uint32_t kCodeStreamBox = 0x6A703263; // "jp2c"

/// Where the code stream lies in the boxes of a JP2 file.
std::pair<uint64_t, uint64_t> FindCodeStream(const Fields& fields)
{
    for (uint64_t position = 0; position + 8 <= fields.Length();)
    {
        uint64_t length = fields.Big(position, 4), header = 8;
        const uint32_t type = fields.Big(position + 4, 4);
        if (length == 1)
        {
            length = uint64_t{fields.Big(position + 8, 4)} << 32 | fields.Big(position + 12, 4);
            header = 16;
        }
        else if (length == 0)
        {
            length = fields.Length() - position;
        }
        if (length < header || length > fields.Length() - position)
            Lacking();
        if (type == kCodeStreamBox)
            return {position + header, position + length};
        position += length;
    }
    Lacking();
}

/// The fewest packets that a tile of a code stream can be coded in, from the fewest decomposition levels and quality
/// layers that its coding styles give: one a layer for each resolution of each component that has a sample there.
/// Every packet takes a byte at least.
class PacketCount
{
public:
    /// Takes the levels and layers of a coding style, for all components or for one.
    void Take(const Fields& fields, uint64_t position, uint32_t components)
    {
        constexpr uint32_t kStyle = 0xFF52, kComponentStyle = 0xFF53;
        const uint32_t marker = fields.Big(position, 2);
        if (marker == kStyle)
        {
            m_layers = std::min<uint64_t>(m_layers, fields.Big(position + 6, 2));
            m_levels = std::min<uint64_t>(m_levels, fields.Big(position + 9, 1));
        }
        if (marker == kComponentStyle)
            m_levels = std::min<uint64_t>(m_levels, fields.Big(position + (components < 257 ? 6 : 7), 1));
    }

    uint64_t LeastIn(uint64_t left, uint64_t right, uint64_t top, uint64_t bottom,
                     const std::vector<std::pair<uint64_t, uint64_t>>& sampling) const
    {
        const uint64_t levels = m_levels == kUnknown ? 0 : m_levels, layers = m_layers == kUnknown ? 1 : m_layers;
        const auto span = [](uint64_t from, uint64_t to, uint64_t step) {
            return (to + step - 1) / step - (from + step - 1) / step;
        };
        uint64_t least = 0;
        for (const auto& [across, down] : sampling)
        {
            const uint64_t x0 = (left + across - 1) / across, x1 = (right + across - 1) / across;
            const uint64_t y0 = (top + down - 1) / down, y1 = (bottom + down - 1) / down;
            for (uint64_t level = 0; level <= std::min<uint64_t>(levels, 32); ++level)
                least += span(x0, x1, uint64_t{1} << level) > 0 && span(y0, y1, uint64_t{1} << level) > 0 ? layers : 0;
        }
        return least;
    }

private:
    static constexpr uint64_t kUnknown = ~uint64_t{0};
    uint64_t m_levels = kUnknown, m_layers = kUnknown;
};

void CheckJpeg2000(const Fields& fields, bool boxed, int wantedBits)
{
    const auto [begin, end] = boxed ? FindCodeStream(fields) : std::pair<uint64_t, uint64_t>{0, fields.Length()};
    constexpr uint32_t kStart = 0xFF4F, kSize = 0xFF51, kTilePart = 0xFF90, kData = 0xFF93;
    if (fields.Big(begin, 2) != kStart || fields.Big(begin + 2, 2) != kSize)
        Lacking();
    const uint64_t size = begin + 4;
    const uint64_t right = fields.Big(size + 4, 4), bottom = fields.Big(size + 8, 4);
    const uint64_t left = fields.Big(size + 12, 4), top = fields.Big(size + 16, 4);
    const uint64_t tileWidth = fields.Big(size + 20, 4), tileHeight = fields.Big(size + 24, 4);
    const uint64_t tileLeft = fields.Big(size + 28, 4), tileTop = fields.Big(size + 32, 4);
    const uint32_t components = fields.Big(size + 36, 2);
    if (right <= left || bottom <= top || tileWidth == 0 || tileHeight == 0 || tileLeft > left || tileTop > top ||
        components == 0)
        Lacking();
    // The decoder holds each sample of every component of the whole picture in 32 bits before the bitmap is made of
    // them, however few of the components the bitmap takes.
    constexpr int kDecodedSampleBits = 32;
    CheckWithinLimit(static_cast<int64_t>(right - left), static_cast<int64_t>(bottom - top),
                     kDecodedSampleBits * static_cast<int>(components), wantedBits);
    std::vector<std::pair<uint64_t, uint64_t>> sampling(components);
    for (uint32_t c = 0; c < components; ++c)
    {
        sampling[c] = {fields.Big(size + 39 + 3 * c, 1), fields.Big(size + 40 + 3 * c, 1)};
        if (sampling[c].first == 0 || sampling[c].second == 0)
            Lacking();
    }

    const uint64_t tiles =
        ((right - tileLeft + tileWidth - 1) / tileWidth) * ((bottom - tileTop + tileHeight - 1) / tileHeight);
    constexpr uint64_t kMostTiles = 65535;
    if (tiles > kMostTiles)
        Lacking();
    std::vector<bool> carried(tiles, false); // whether each tile has a tile-part

    // The main header's segments, then each tile-part: its header up to the start of its data, which runs to the
    // length that the tile-part gives, or to the end of the stream for a length of 0. Every packet takes a byte at
    // least, in its tile-part or in the main header's packed packet headers, and each component that has samples has
    // a packet for each quality layer at least: a hundred components with the packets of one lack the others' data.
    constexpr uint32_t kPackedHeaders = 0xFF60, kTilePackedHeaders = 0xFF61;
    PacketCount packets;
    uint64_t position = begin + 2, packetBytes = 0;
    while (fields.Big(position, 2) != kTilePart)
    {
        const uint32_t marker = fields.Big(position, 2), length = fields.Big(position + 2, 2);
        if ((marker & 0xFF00) != 0xFF00)
            Lacking();
        packets.Take(fields, position, components);
        if (marker == kPackedHeaders)
            packetBytes += length;
        position += 2 + length;
    }
    while (position + 2 <= end && fields.Big(position, 2) == kTilePart)
    {
        const uint32_t tile = fields.Big(position + 4, 2);
        const uint64_t length = fields.Big(position + 6, 4);
        const uint64_t partEnd = length == 0 ? end : position + length;
        if (tile >= tiles || partEnd > end || (length != 0 && length < 14))
            Lacking();
        uint64_t marker = position + 12;
        while (fields.Big(marker, 2) != kData)
        {
            if (marker + 4 > partEnd || (fields.Big(marker, 2) & 0xFF00) != 0xFF00)
                Lacking();
            if (fields.Big(marker, 2) == kTilePackedHeaders)
                packetBytes += fields.Big(marker + 2, 2);
            packets.Take(fields, marker, components);
            marker += 2 + fields.Big(marker + 2, 2);
        }
        // A tile may be coded in empty packets, each a single zero bit: a flat tile at the level shift is.
        carried[tile] = true;
        packetBytes += partEnd - (marker + 2);
        if (length == 0)
            break;
        position = partEnd;
    }
    // The first tile, clipped to the picture.
    const uint64_t tileRight = std::min(tileLeft + tileWidth, right),
                   tileBottom = std::min(tileTop + tileHeight, bottom);
    const uint64_t least =
        packets.LeastIn(std::max(tileLeft, left), tileRight, std::max(tileTop, top), tileBottom, sampling);
    if (std::find(carried.begin(), carried.end(), false) != carried.end() || packetBytes < least)
        Lacking();
}

} // namespace

std::optional<uint64_t> BmpLastLineEnd(ByteSource& file)
{
    const Fields fields(file);
    const BmpHeader header = ReadBmpHeader(fields);
    if (header.compression != kBmpRle8 && header.compression != kBmpRle4)
        return std::nullopt;
    std::optional<uint64_t> lastLineEnd;
    RunsWriteEveryPixel(file, header.offset, header.width, header.height, header.compression == kBmpRle4, &lastLineEnd);
    return lastLineEnd;
}

void CheckClaim(ClaimedFormat format, ByteSource& file, int wantedBitsPerPixel)
{
    const Fields fields(file);
    switch (format)
    {
    case ClaimedFormat::Bmp: return CheckBmp(fields, wantedBitsPerPixel);
    case ClaimedFormat::Jpeg: return CheckJpeg(fields, wantedBitsPerPixel);
    case ClaimedFormat::Jpeg2000Stream: return CheckJpeg2000(fields, false, wantedBitsPerPixel);
    case ClaimedFormat::Jpeg2000Box: return CheckJpeg2000(fields, true, wantedBitsPerPixel);
    case ClaimedFormat::Png: return CheckPng(fields, wantedBitsPerPixel);
    case ClaimedFormat::Tiff: return CheckTiff(file, wantedBitsPerPixel);
    }
}

} // namespace Veltrane::Ambrix::CommonFormats

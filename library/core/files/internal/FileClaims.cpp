#include "core/files/internal/FileClaims.h"

#include "core/EException.h"
#include "core/engine/Checks.h"

#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Veltrane::Ambrix::CommonFormats
{
namespace
{

/// What an image holds at most, as ImageBuffer allows it: offsets into it fit an int.
constexpr int64_t kLargestImageBytes = std::numeric_limits<int>::max();
constexpr int64_t kImageRowAlignment = 32;
constexpr int64_t kBitmapRowAlignment = 4;

/// The most bytes that each byte of a compressed stream can decode to. Deflate codes a match of 258 bytes in as few
/// as two bits; PackBits repeats a byte up to 128 times after a one-byte header; an LZW code takes at least 9 bits and
/// stands for at most 4096 bytes; a JPEG block of 64 samples takes at least one bit, its DC difference.
constexpr uint64_t kDeflateExpansion = 258 * 8 / 2;
constexpr uint64_t kPackBitsExpansion = 128 / 2;
constexpr uint64_t kLzwExpansion = 4096 * 8 / 9 + 1;
constexpr uint64_t kJpegSamplesPerByte = 64 * 8;
constexpr uint64_t kArithmeticSamplesPerByte = 64 * 512;
/// What a stream may add around its compressed data: the header and sum of zlib, a JPEG's tables.
constexpr uint64_t kStreamSlack = 64;

constexpr size_t kPiece = size_t{1} << 20;

[[noreturn]] void Lacking()
{
    Throw(EError_FileErrorWhileReading);
}

/// Fields of a file at their places, a byte order and a count of bytes that are known to be there.
class Fields
{
public:
    explicit Fields(ByteSource& file) : m_file(file) {}

    uint64_t Length() const { return m_file.Length(); }

    /// The bytes at a place, or a throw where the file ends before them.
    void Read(uint64_t position, void* bytes, size_t count) const
    {
        if (m_file.ReadAt(position, bytes, count) != count)
            Lacking();
    }

    uint32_t Big(uint64_t position, int size) const
    {
        std::array<uint8_t, 4> bytes{};
        Read(position, bytes.data(), static_cast<size_t>(size));
        uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | bytes[i];
        return value;
    }

    uint32_t Little(uint64_t position, int size) const
    {
        std::array<uint8_t, 4> bytes{};
        Read(position, bytes.data(), static_cast<size_t>(size));
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | bytes[i];
        return value;
    }

    ByteSource& File() const { return m_file; }

private:
    ByteSource& m_file;
};

/// Reads a file forward from a place, a piece at a time, so that neither a long file nor a far seek is held.
class ForwardReader
{
public:
    ForwardReader(ByteSource& file, uint64_t position, uint64_t end)
        : m_file(file), m_position(position), m_end(std::min(end, file.Length()))
    {
    }

    uint64_t Position() const { return m_position - (m_filled - m_next); }

    /// The next byte, or false at the end.
    bool Next(uint8_t& byte)
    {
        if (m_next == m_filled && !Fill())
            return false;
        byte = m_piece[m_next++];
        return true;
    }

    /// Skips past the next byte of a value; false if the end comes first.
    bool SkipPast(uint8_t value)
    {
        for (;;)
        {
            if (m_next == m_filled && !Fill())
                return false;
            const uint8_t* begin = m_piece.data() + m_next;
            if (const void* found = std::memchr(begin, value, m_filled - m_next))
            {
                m_next += static_cast<const uint8_t*>(found) - begin + 1;
                return true;
            }
            m_next = m_filled;
        }
    }

    /// Skips a count of bytes; false if the end comes first.
    bool Skip(uint64_t count)
    {
        const uint64_t buffered = m_filled - m_next;
        if (count <= buffered)
        {
            m_next += count;
            return true;
        }
        m_position += count - buffered;
        m_next = m_filled = 0;
        return m_position <= m_end;
    }

private:
    bool Fill()
    {
        if (m_position >= m_end)
            return false;
        m_piece.resize(kPiece);
        m_filled = m_file.ReadAt(m_position, m_piece.data(), std::min<uint64_t>(kPiece, m_end - m_position));
        m_position += m_filled;
        m_next = 0;
        return m_filled != 0;
    }

    ByteSource& m_file;
    uint64_t m_position, m_end;
    std::vector<uint8_t> m_piece;
    size_t m_next = 0, m_filled = 0;
};

/// The bytes of rows of a width at some bits per pixel, aligned; or more than any limit where they overflow.
int64_t RowsBytes(int64_t width, int64_t height, int bitsPerPixel, int64_t alignment)
{
    const int64_t rowBytes = (width * bitsPerPixel + 7) / 8;
    const int64_t pitch = (rowBytes + alignment - 1) / alignment * alignment;
    return pitch > kLargestImageBytes / height ? std::numeric_limits<int64_t>::max() : pitch * height;
}

/// The picture that a header claims, refused where the library could not hold it.
void CheckWithinLimit(int64_t width, int64_t height, int bitmapBits, int wantedBits)
{
    if (width <= 0 || height <= 0)
        Lacking();
    Check(width <= std::numeric_limits<int>::max() && height <= std::numeric_limits<int>::max(), EError_ImageTooLarge);
    Check(RowsBytes(width, height, bitmapBits, kBitmapRowAlignment) <= kLargestImageBytes, EError_ImageTooLarge);
    Check(wantedBits == 0 || RowsBytes(width, height, wantedBits, kImageRowAlignment) <= kLargestImageBytes,
          EError_ImageTooLarge);
}

/// Whether compressed bytes can decode to a count of bytes, at most expanding so much each.
bool CanHold(uint64_t compressed, uint64_t decoded, uint64_t expansion)
{
    return compressed * expansion + kStreamSlack >= decoded;
}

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

// TIFF -----------------------------------------------------------------------------------------------------------

/// libtiff's view of a file, through its client calls.
struct TiffClient
{
    ByteSource& file;
    uint64_t position = 0;

    static TiffClient& Of(thandle_t handle) { return *static_cast<TiffClient*>(handle); }

    static tmsize_t Read(thandle_t handle, void* buffer, tmsize_t count)
    {
        TiffClient& client = Of(handle);
        const size_t read = client.file.ReadAt(client.position, buffer, static_cast<size_t>(count));
        client.position += read;
        return static_cast<tmsize_t>(read);
    }
    static tmsize_t Write(thandle_t, void*, tmsize_t) { return 0; }
    static toff_t Seek(thandle_t handle, toff_t offset, int origin)
    {
        TiffClient& client = Of(handle);
        const uint64_t base = origin == SEEK_CUR ? client.position : origin == SEEK_END ? client.file.Length() : 0;
        client.position = base + offset;
        return client.position;
    }
    static int Close(thandle_t) { return 0; }
    static toff_t Size(thandle_t handle) { return Of(handle).file.Length(); }
    static int Map(thandle_t, void**, toff_t*) { return 0; }
    static void Unmap(thandle_t, void*, toff_t) {}
};

/// The most bytes that one byte of a strip or tile can decode to, by its compression; 0 where nothing bounds it.
uint64_t TiffExpansion(uint16_t compression, uint16_t bitsPerSample)
{
    switch (compression)
    {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return kPackBitsExpansion;
    case COMPRESSION_LZW: return kLzwExpansion;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return kDeflateExpansion;
    case COMPRESSION_JPEG: return kJpegSamplesPerByte * std::max<uint16_t>(bitsPerSample, 8) / 8;
    default: return 0;
    }
}

/// libtiff's fax decoder only warns where a strip or a tile ends before its rows do, and makes up white rows for the
/// rest: a few hundred bytes could claim a picture of gigabytes. The checks decode such a strip row by row, in a row's
/// memory, and stop at the first warning or error. The caller holds the image-file lock, which guards the handlers.
class FaxReportsPelk
{
public:
    FaxReportsPelk() { s_reported = false; }
    FaxReportsPelk(const FaxReportsPelk&) = delete;
    FaxReportsPelk& operator=(const FaxReportsPelk&) = delete;
    ~FaxReportsPelk()
    {
        TIFFSetErrorHandler(m_error);
        TIFFSetWarningHandler(m_warning);
    }

    static bool Reported() { return s_reported; }

private:
    static void Report(const char* module, const char*, va_list)
    {
        if (!module || std::string_view(module) != "TIFFFieldWithTag")
            s_reported = true;
    }

    static inline bool s_reported = false;
    TIFFErrorHandler m_error = TIFFSetErrorHandler(&Report);
    TIFFErrorHandler m_warning = TIFFSetWarningHandler(&Report);
};

/// Whether the fax codes of every strip or tile decode to all of its rows.
bool FaxCodesEveryRow(TIFF* tiff, uint32_t height)
{
    const FaxReportsPelk reports;
    if (TIFFIsTiled(tiff))
    {
        std::vector<uint8_t> tile(static_cast<size_t>(TIFFTileSize64(tiff)));
        for (uint32_t index = 0, count = TIFFNumberOfTiles(tiff); index < count; ++index)
            if (TIFFReadEncodedTile(tiff, index, tile.data(), static_cast<tmsize_t>(tile.size())) < 0 ||
                FaxReportsPelk::Reported())
                return false;
        return true;
    }
    std::vector<uint8_t> row(static_cast<size_t>(TIFFScanlineSize64(tiff)));
    for (uint32_t y = 0; y < height; ++y)
        if (TIFFReadScanline(tiff, row.data(), y) < 0 || FaxReportsPelk::Reported())
            return false;
    return true;
}

uint32_t TileWidth(TIFF* tiff)
{
    uint32_t side = 0;
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &side);
    return side;
}

uint32_t TileLength(TIFF* tiff)
{
    uint32_t side = 0;
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &side);
    return side;
}

/// Whether libtiff turns the bits of each byte of a JBIG strip around before it decodes it: where the fill order is
/// the one that it takes as its own.
bool JbigBitsReversed(TIFF* tiff)
{
    uint16_t fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_FILLORDER, &fillOrder);
    return fillOrder == FILLORDER_MSB2LSB;
}

/// The JBIG decoder allocates the picture that its stream's own header claims, and stops the process where that
/// fails: the header of each strip or tile must claim the bilevel picture of the TIFF's own fields, in one plane. Its
/// fields: the lowest and the number of resolution layers, the planes, a byte, the width and the height, the rows of a
/// stripe, the adaptive template's reach, its order and its options.
void CheckJbigHeader(const Fields& fields, uint64_t offset, uint64_t bytes, bool reversed, uint32_t width,
                     uint32_t height)
{
    constexpr size_t kHeaderBytes = 20;
    constexpr uint32_t kMostLayers = 31, kMostReach = 127;
    if (bytes < kHeaderBytes)
        Lacking();
    std::array<uint8_t, kHeaderBytes> header{};
    fields.Read(offset, header.data(), header.size());
    if (reversed)
        for (uint8_t& byte : header)
            byte = static_cast<uint8_t>((byte * 0x0202020202ULL & 0x010884422010ULL) % 1023); // its bits in turn
    const auto big = [&header](size_t at) {
        return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 | uint32_t{header[at + 2]} << 8 |
               header[at + 3];
    };
    const uint32_t lowest = header[0], layers = header[1], planes = header[2];
    const uint32_t claimedWidth = big(4), claimedHeight = big(8), stripeRows = big(12);
    const uint32_t reachX = header[16], reachY = header[17];
    if (lowest != 0 || layers > kMostLayers || planes != 1 || claimedWidth != width || claimedHeight != height ||
        stripeRows == 0 || reachX > kMostReach || reachY != 0)
        Lacking();
}

bool IsFaxCoding(uint16_t compression)
{
    return compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW ||
           compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4;
}

void CheckTiff(ByteSource& file, int wantedBits)
{
    TiffClient client{file};
    using Tiff = std::unique_ptr<TIFF, decltype([](TIFF* tiff) { TIFFClose(tiff); })>;
    const Tiff tiff(TIFFClientOpen("image", "rm", &client, &TiffClient::Read, &TiffClient::Write, &TiffClient::Seek,
                                   &TiffClient::Close, &TiffClient::Size, &TiffClient::Map, &TiffClient::Unmap));
    if (!tiff)
        Lacking();
    TIFF* const t = tiff.get();

    uint32_t width = 0, height = 0;
    uint16_t bitsPerSample = 1, samples = 1, compression = COMPRESSION_NONE;
    if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height))
        Lacking();
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    if (samples == 0 || bitsPerSample == 0)
        Lacking();
    // The layouts that the decoder behind the loader reads within its bitmap: samples of fewer than 8 bits only one a
    // pixel and in one plane, and of 8 bits or more at most four, as the inks of CMYK are; a palette's indices
    // one a pixel; samples that are signed or floating only of grey or RGB. Others, such as bilevel pixels of eight
    // samples or in planes of their own, or floating CMYK, wrote beyond it or stopped the process.
    uint16_t planes = PLANARCONFIG_CONTIG, photometric = PHOTOMETRIC_MINISBLACK, format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planes);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
    constexpr uint16_t kMostSamples = 4;
    const bool greyOrRgb = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE ||
                           photometric == PHOTOMETRIC_RGB;
    if ((bitsPerSample < 8 ? samples != 1 || planes != PLANARCONFIG_CONTIG : samples > kMostSamples) ||
        (photometric == PHOTOMETRIC_PALETTE && samples != 1) || (format != SAMPLEFORMAT_UINT && !greyOrRgb))
        Lacking();
    // Two layouts that the decoder reads wrong without a word: the inks of tiled CMYK come out as red, green and blue
    // without the black, and JPEG-compressed colours with associated alpha come out multiplied by it again.
    if (photometric == PHOTOMETRIC_SEPARATED && TIFFIsTiled(t))
        throw EException(EError_UnknownFileFormat,
                         "A tiled CMYK TIFF file cannot be read - Store the image in strips, or convert it to RGB");
    uint16_t extraCount = 0;
    const uint16_t* extra = nullptr;
    if (compression == COMPRESSION_JPEG && TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) &&
        std::find(extra, extra + extraCount, EXTRASAMPLE_ASSOCALPHA) != extra + extraCount)
        throw EException(EError_UnknownFileFormat, "A JPEG-compressed TIFF file with associated alpha cannot be read "
                                                   "- Store the alpha unassociated, or use another compression");
    const int bitmapBits =
        samples == 1 && bitsPerSample < 8 ? bitsPerSample : (bitsPerSample + 7) / 8 * 8 * std::min<int>(samples, 4);
    CheckWithinLimit(width, height, bitmapBits, wantedBits);

    const bool tiled = TIFFIsTiled(t) != 0;
    const uint32_t parts = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
    uint32_t rowsPerStrip = height;
    if (!tiled)
        TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    rowsPerStrip = std::clamp(rowsPerStrip, 1u, height);
    const uint32_t stripsPerPlane = (height + rowsPerStrip - 1) / rowsPerStrip;
    const uint64_t expansion = TiffExpansion(compression, bitsPerSample);
    if (parts == 0)
        Lacking();
    uint64_t dataBytes = 0;
    for (uint32_t part = 0; part < parts; ++part)
    {
        int failed = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(t, part, &failed);
        const uint64_t bytes = TIFFGetStrileByteCountWithErr(t, part, &failed);
        if (failed || bytes == 0 || offset > file.Length() || bytes > file.Length() - offset)
            Lacking();
        dataBytes += bytes;
        const uint32_t firstRow = part % stripsPerPlane * rowsPerStrip;
        if (compression == COMPRESSION_JBIG)
            CheckJbigHeader(Fields(file), offset, bytes, JbigBitsReversed(t), tiled ? TileWidth(t) : width,
                            tiled ? TileLength(t) : std::min(rowsPerStrip, height - firstRow));
        if (expansion == 0)
            continue;
        const uint64_t decoded =
            tiled ? TIFFTileSize64(t) : TIFFVStripSize64(t, std::min(rowsPerStrip, height - firstRow));
        if (!CanHold(bytes, decoded, expansion))
            Lacking();
    }
    // Fax codes of few bytes for many pixels are decoded here first, so that a small file that claims a huge picture
    // is refused before the picture is made; a page of blank rows costs little to decode twice. Denser codes, such as
    // a dithered photograph's, are decoded once, by the decoder, whose warnings then tell of rows that they lack.
    constexpr uint64_t kDensePixelsPerByte = 64;
    if (IsFaxCoding(compression) && uint64_t{width} * height > kDensePixelsPerByte * dataBytes &&
        !FaxCodesEveryRow(t, height))
        Lacking();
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

#include "core/files/internal/BmpFormat.h"

#include "core/files/internal/FileFields.h"

#include <bit>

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

constexpr size_t kPixelOffsetField = 10, kHeaderSizeField = 14, kCompressionField = 30;

/// A field of a BMP head; the bytes that the head lacks read as 0.
uint32_t BmpField(const std::string& head, size_t position)
{
    std::array<uint8_t, 4> bytes{};
    head.copy(reinterpret_cast<char*>(bytes.data()), bytes.size(), std::min(position, head.size()));
    return LittleEndian(bytes.data(), 4);
}

/// The levels that the masks of a BMP take from a pixel's word, each scaled to 8 bits.
class MaskedLevels
{
public:
    explicit MaskedLevels(const std::array<uint32_t, 3>& masks)
    {
        for (size_t i = 0; i < masks.size(); ++i)
        {
            const uint32_t mask = masks[i];
            const int shift = mask == 0 ? 0 : std::countr_zero(mask);
            m_channels[i] = {mask, shift, mask >> shift};
            m_covered |= mask;
        }
    }

    /// Red, green and blue counted from 0.
    uint8_t Level(uint32_t word, size_t channel) const
    {
        const Channel& own = m_channels[channel];
        if (own.largest == 0)
            return 0;
        const uint64_t value = (word & own.mask) >> own.shift;
        return static_cast<uint8_t>((value * 255 + own.largest / 2) / own.largest);
    }

    bool Covers(uint32_t bits) const { return (m_covered & bits) != 0; }

private:
    struct Channel
    {
        uint32_t mask;
        int shift;
        uint32_t largest;
    };
    std::array<Channel, 3> m_channels{};
    uint32_t m_covered = 0;
};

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

} // namespace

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

/// The BMP decoder reads the headers of 12 and of 40 bytes alone. The others become the latter before it reads them:
/// those of versions 4 and 5 only add colour management, and Windows' headers of 52 and 56 bytes hold the masks that
/// follow one of 40 bytes; the OS/2 2.x header, of 64 bytes or shortened to 16 or more, has the same fields in its
/// first 40, the fields that it lacks being 0, and after them only units and halftoning, which concern no picture.
/// Bit fields with a mask of alpha as well become bit fields, and the alpha goes, as an image here has none. The masks
/// and the palette move up behind the new header, and the pixels follow as they lie: the codec reads the new head from
/// memory, and the rest from the file.
std::optional<BmpHead> NormalBmpHead(ByteSource& stream, const std::string& head)
{
    constexpr uint32_t kVersion3Size = 40, kOs2Smallest = 16, kOs2Largest = 64;
    constexpr std::array<uint32_t, 5> kWindowsSizes = {40, 52, 56, 108, 124};
    constexpr uint32_t kBitFields = 3, kAlphaBitFields = 6, kOs2Huffman = 3, kOs2Rle24 = 4;
    constexpr size_t kInfoCompressionField = 16, kMasksSize = 12, kAlphaMaskSize = 4;
    const uint32_t size = BmpField(head, kHeaderSizeField), pixels = BmpField(head, kPixelOffsetField);
    const bool windows = std::ranges::find(kWindowsSizes, size) != kWindowsSizes.end();
    const bool os2 = !windows && size >= kOs2Smallest && size <= kOs2Largest;
    const uint64_t end = kHeaderSizeField + uint64_t{size};
    if (!head.starts_with("BM") || !(windows || os2) || pixels < end || pixels > stream.Length() ||
        (size == kVersion3Size && BmpField(head, kCompressionField) != kAlphaBitFields))
        return std::nullopt;

    const std::string bytes = ReadHead(stream, pixels);
    std::string info = bytes.substr(kHeaderSizeField, std::min(size, kVersion3Size));
    info.resize(kVersion3Size, '\0');
    info[0] = static_cast<char>(kVersion3Size);
    const uint32_t compression = BmpField(info, kInfoCompressionField);
    std::string masks;
    uint64_t palette = end;
    if (os2 && (compression == kOs2Huffman || compression == kOs2Rle24))
        throw EException(EError_UnknownFileFormat, "An OS/2 BMP file coded in Huffman 1D or RLE24 cannot be read - "
                                                   "Store it uncompressed, or in RLE4 or RLE8");
    if (!os2 && (compression == kBitFields || compression == kAlphaBitFields))
    {
        // Behind a header of 40 bytes, or within a longer one, where they lie at the same place.
        const uint64_t at = kHeaderSizeField + kVersion3Size;
        if (at + kMasksSize > pixels)
            return std::nullopt; // the decoder refuses the file
        masks = bytes.substr(at, kMasksSize);
        if (size == kVersion3Size)
            palette =
                std::min<uint64_t>(end + kMasksSize + (compression == kAlphaBitFields ? kAlphaMaskSize : 0), pixels);
        info[kInfoCompressionField] = static_cast<char>(kBitFields);
    }
    std::string normal = bytes.substr(0, kHeaderSizeField) + info + masks + bytes.substr(palette);
    const auto offset = static_cast<uint32_t>(normal.size());
    for (size_t i = 0; i < sizeof offset; ++i)
        normal[kPixelOffsetField + i] = static_cast<char>(offset >> 8 * i);
    return BmpHead{std::move(normal), pixels};
}

/// The masks of a 16- or 32-bit BMP's red, green and blue, where they differ from the decoder's own layouts, which it
/// takes whatever the file says: a file with red in its lowest byte loaded with red and blue swapped, one of 4 bits a
/// colour with wrong colours.
std::optional<std::array<uint32_t, 3>> BmpOwnMasks(ByteSource& stream)
{
    constexpr size_t kBitsField = 28, kMasksPlace = 54;
    constexpr uint32_t kBitFields = 3;
    const std::array<std::array<uint32_t, 3>, 2> kDecoderLayouts16 = {{{0xF800, 0x7E0, 0x1F}, {0x7C00, 0x3E0, 0x1F}}};
    constexpr std::array<uint32_t, 3> kDecoderLayout32 = {0xFF0000, 0xFF00, 0xFF};
    const std::string head = ReadHead(stream, kMasksPlace);
    const uint32_t bits = BmpField(head, kBitsField) & 0xFFFF;
    if (!head.starts_with("BM") || BmpField(head, kHeaderSizeField) < 40 || (bits != 16 && bits != 32) ||
        BmpField(head, kCompressionField) != kBitFields)
        return std::nullopt;
    std::array<uint32_t, 3> masks{};
    std::array<uint8_t, 12> bytes{};
    if (stream.ReadAt(kMasksPlace, bytes.data(), bytes.size()) != bytes.size())
        return std::nullopt;
    for (size_t i = 0; i < masks.size(); ++i)
        masks[i] = LittleEndian(bytes.data() + 4 * i, 4);
    if (bits == 32 ? masks == kDecoderLayout32 : std::ranges::find(kDecoderLayouts16, masks) != kDecoderLayouts16.end())
        return std::nullopt;
    return masks;
}

/// Takes red, green and blue from each pixel's word of a 32-bit bitmap by the file's masks; the fourth byte stays as
/// the decoder read it unless a mask covers it.
void ApplyMasks(FIBITMAP* bitmap, const std::array<uint32_t, 3>& masks)
{
    const MaskedLevels levels(masks);
    const bool keepsFourth = !levels.Covers(0xFF000000);
    const unsigned width = FreeImage_GetWidth(bitmap), height = FreeImage_GetHeight(bitmap);
    for (unsigned y = 0; y < height; ++y)
    {
        uint8_t* pixel = FreeImage_GetScanLine(bitmap, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, pixel += 4)
        {
            uint32_t word = 0;
            std::memcpy(&word, pixel, sizeof word); // as the file holds it: files and host are little-endian
            pixel[FI_RGBA_RED] = levels.Level(word, 0);
            pixel[FI_RGBA_GREEN] = levels.Level(word, 1);
            pixel[FI_RGBA_BLUE] = levels.Level(word, 2);
            if (!keepsFourth)
                pixel[FI_RGBA_ALPHA] = 0xFF;
        }
    }
}

/// A 16-bit bitmap, whose words the decoder keeps as the file holds them, as colours of 8 bits by the file's masks.
FIBITMAP* ExpandMaskedWords(FIBITMAP* words, const std::array<uint32_t, 3>& masks)
{
    const MaskedLevels levels(masks);
    const unsigned width = FreeImage_GetWidth(words), height = FreeImage_GetHeight(words);
    FIBITMAP* colours = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24);
    if (!colours)
        return nullptr;
    for (unsigned y = 0; y < height; ++y)
    {
        const uint8_t* word = FreeImage_GetScanLine(words, static_cast<int>(y));
        uint8_t* pixel = FreeImage_GetScanLine(colours, static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, word += 2, pixel += 3)
        {
            const uint32_t value = uint32_t{word[0]} | uint32_t{word[1]} << 8;
            pixel[FI_RGBA_RED] = levels.Level(value, 0);
            pixel[FI_RGBA_GREEN] = levels.Level(value, 1);
            pixel[FI_RGBA_BLUE] = levels.Level(value, 2);
        }
    }
    return colours;
}

} // namespace Veltrane::Ambrix::CommonFormats

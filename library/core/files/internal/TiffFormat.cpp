#include "core/files/internal/TiffFormat.h"

#include "core/files/internal/FileFields.h"

#include "core/EImage.h"
#include "core/engine/PixelConversion.h"

#include <tiffio.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Veltrane::Ambrix::CommonFormats
{
namespace
{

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

using TiffHandle = std::unique_ptr<TIFF, decltype([](TIFF* tiff) { TIFFClose(tiff); })>;

TiffHandle OpenTiff(TiffClient& client)
{
    TiffHandle tiff(TIFFClientOpen("image", "rm", &client, &TiffClient::Read, &TiffClient::Write, &TiffClient::Seek,
                                   &TiffClient::Close, &TiffClient::Size, &TiffClient::Map, &TiffClient::Unmap));
    if (!tiff)
        Lacking();
    return tiff;
}

/// A zstd block regenerates at most 128 kB, and a block of one byte repeated takes four: a header of three and the
/// byte.
constexpr uint64_t kZstdExpansion = (128 << 10) / 4;
/// LZMA's range coder costs a decision whose probability it has learnt as nearly certain at least 0.022 bits (its
/// probabilities have 11 bits and move by a 32nd of what is left), and its longest match, of 273 bytes, takes 14 such
/// decisions: 7,100 bytes a byte, of which zeros reach 6,800. Twice that is the bound.
constexpr uint64_t kLzmaExpansion = 16384;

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
    case COMPRESSION_ZSTD: return kZstdExpansion;
    case COMPRESSION_LZMA: return kLzmaExpansion;
    default: return 0;
    }
}

/// The first row of a tile, by its index: tiles go across, then down, then plane by plane.
uint32_t TiffTileTop(TIFF* tiff, uint32_t index)
{
    uint32_t width = 0, height = 0, tileWidth = 0, tileLength = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength);
    const uint64_t across = (uint64_t{width} + tileWidth - 1) / tileWidth,
                   down = (height + uint64_t{tileLength} - 1) / tileLength;
    return static_cast<uint32_t>(index / across % down * tileLength);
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

/// Whether the codes of every strip or tile decode to all of its rows, in the memory of a row or of the rows of a tile
/// that the picture holds.
bool CodesEveryRow(TIFF* tiff, uint32_t height)
{
    const FaxReportsPelk reports;
    if (TIFFIsTiled(tiff))
    {
        uint32_t tileLength = 0;
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength);
        const uint64_t rowBytes = TIFFTileRowSize64(tiff);
        std::vector<uint8_t> tile(static_cast<size_t>(rowBytes * std::min(tileLength, height)));
        for (uint32_t index = 0, count = TIFFNumberOfTiles(tiff); index < count; ++index)
        {
            const uint32_t top = TiffTileTop(tiff, index);
            const auto bytes = static_cast<tmsize_t>(rowBytes * std::min(tileLength, height - top));
            if (TIFFReadEncodedTile(tiff, index, tile.data(), bytes) < 0 || FaxReportsPelk::Reported())
                return false;
        }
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

uint32_t RowsPerStrip(TIFF* tiff)
{
    uint32_t rows = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    return rows;
}

/// The bytes that ranges of a file cover, each counted once where they overlap.
uint64_t DistinctBytes(std::vector<std::pair<uint64_t, uint64_t>> ranges)
{
    std::sort(ranges.begin(), ranges.end());
    uint64_t covered = 0, reached = 0;
    for (const auto& [from, to] : ranges)
    {
        if (to > reached)
            covered += to - std::max(from, reached);
        reached = std::max(reached, to);
    }
    return covered;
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
    const auto big = [&header](size_t at) { return BigEndian(header.data() + at, 4); };
    const uint32_t lowest = header[0], layers = header[1], planes = header[2];
    const uint32_t claimedWidth = big(4), claimedHeight = big(8), stripeRows = big(12);
    const uint32_t reachX = header[16], reachY = header[17];
    if (lowest != 0 || layers > kMostLayers || planes != 1 || claimedWidth != width || claimedHeight != height ||
        stripeRows == 0 || reachX > kMostReach || reachY != 0)
        Lacking();
}

/// The fields of a TIFF that tell its layout.
struct TiffLayout
{
    uint32_t width = 0, height = 0;
    uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, planes = PLANARCONFIG_CONTIG;
    uint16_t compression = COMPRESSION_NONE, format = SAMPLEFORMAT_UINT;
    bool tiled = false;
    uint32_t tileWidth = 0, tileLength = 0;

    explicit TiffLayout(TIFF* tiff)
    {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength);
        TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planes);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
        TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
        tiled = TIFFIsTiled(tiff) != 0;
    }

    bool Separate() const { return planes == PLANARCONFIG_SEPARATE && samples > 1; }
    bool Grey() const { return photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE; }
    bool LogLuminance() const { return photometric == PHOTOMETRIC_LOGL || photometric == PHOTOMETRIC_LOGLUV; }
    /// Floating grey or RGB, with an alpha or not, of half, single or double floats.
    bool Floating() const
    {
        const bool greyOrRgb = Grey() ? samples <= 2 : photometric == PHOTOMETRIC_RGB && samples >= 3 && samples <= 4;
        return format == SAMPLEFORMAT_IEEEFP && greyOrRgb && (bits == 16 || bits == 32 || bits == 64);
    }
    bool WideGrey() const
    {
        return format == SAMPLEFORMAT_UINT && bits == 32 && photometric == PHOTOMETRIC_MINISBLACK && samples == 1;
    }
    bool SignedWideRgb() const
    {
        return format == SAMPLEFORMAT_INT && bits == 16 && photometric == PHOTOMETRIC_RGB && samples >= 3;
    }

    /// The layouts that libtiff reads here, those of ReadTiffImage, and samples in planes of their own that lie in
    /// tiles or are JPEG-compressed, which the decoder reads wrong and which are refused here by name where they are
    /// not read.
    bool ReadHere() const
    {
        if (planes == PLANARCONFIG_SEPARATE && (tiled || compression == COMPRESSION_JPEG))
            return true;
        if (compression == COMPRESSION_OJPEG)
            return false;
        if (photometric == PHOTOMETRIC_YCBCR)
            return compression == COMPRESSION_JPEG && samples == 3 && bits == 8 && !Separate();
        if (LogLuminance() || Floating() || SignedWideRgb() || WideGrey())
            return true;
        if (!((format == SAMPLEFORMAT_UINT && bits <= 16) || (format == SAMPLEFORMAT_INT && bits == 8)))
            return false;
        if (photometric == PHOTOMETRIC_PALETTE)
            return samples == 1 && format == SAMPLEFORMAT_UINT;
        if (Grey())
            return samples <= 2;
        return photometric == PHOTOMETRIC_RGB && (samples == 3 || samples == 4);
    }

    /// What libtiff gives once it is told to turn logarithmic luminance into bytes, grey or RGB, and JPEG's YCbCr into
    /// RGB, as the JPEG decoder does.
    void TakeLuminanceAsBytes(TIFF* tiff)
    {
        if (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG)
        {
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
            photometric = PHOTOMETRIC_RGB;
            return;
        }
        if (!LogLuminance())
            return;
        TIFFSetField(tiff, TIFFTAG_SGILOGDATAFMT, SGILOGDATAFMT_8BIT);
        photometric = photometric == PHOTOMETRIC_LOGLUV ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
        bits = 8;
        samples = photometric == PHOTOMETRIC_RGB ? 3 : 1;
        format = SAMPLEFORMAT_UINT;
    }
};

bool IsFaxCoding(uint16_t compression)
{
    return compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW ||
           compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4;
}

} // namespace

/// A TIFF that libtiff reads here, open from its check on.
class TiffReading
{
public:
    explicit TiffReading(ByteSource& file) : m_client{file}, m_tiff(OpenTiff(m_client)) {}
    TiffReading(const TiffReading&) = delete;
    TiffReading& operator=(const TiffReading&) = delete;

    TIFF* Get() const { return m_tiff.get(); }

private:
    TiffClient m_client;
    TiffHandle m_tiff;
};

void TiffReadingEnd::operator()(TiffReading* tiff) const
{
    delete tiff;
}

TiffReadingPtr CheckTiff(ByteSource& file, int wantedBits)
{
    TiffReadingPtr tiff(new TiffReading(file));
    TIFF* const t = tiff->Get();

    uint32_t width = 0, height = 0;
    uint16_t bitsPerSample = 1, samples = 1, compression = COMPRESSION_NONE;
    if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height))
        Lacking();
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
    if (samples == 0 || bitsPerSample == 0)
        Lacking();
    // The decoder behind the loader writes beyond its bitmap, or stops the process, for samples of fewer than 8 bits
    // more than one a pixel or in planes of their own, for a palette's indices more than one a pixel, and for signed or
    // floating samples of other colours than grey and RGB. Those are read here, or refused by name.
    uint16_t planes = PLANARCONFIG_CONTIG, photometric = PHOTOMETRIC_MINISBLACK, format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planes);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
    constexpr uint16_t kMostSamples = 4;
    // The logarithmic luminance of LogL and LogLuv is stored as signed samples, which libtiff turns into bytes here.
    const bool greyOrRgb = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE ||
                           photometric == PHOTOMETRIC_RGB || photometric == PHOTOMETRIC_LOGL ||
                           photometric == PHOTOMETRIC_LOGLUV;
    if (bitsPerSample >= 8 && samples > kMostSamples)
        throw EException(EError_UnknownFileFormat, "A TIFF file of " + std::to_string(samples) +
                                                       " samples a pixel cannot be read - Store at most four");
    const TiffLayout layout(t);
    const bool unread = (bitsPerSample < 8 && !layout.ReadHere()) ||
                        (photometric == PHOTOMETRIC_PALETTE && samples != 1) ||
                        (format != SAMPLEFORMAT_UINT && !greyOrRgb); // refused by name once the claims are weighed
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
    // The picture as a bitmap of its samples would hold it, those of 2 bits as bytes.
    const int bitmapBits = samples == 1 && bitsPerSample < 8 && bitsPerSample != 2
                               ? bitsPerSample
                               : (bitsPerSample + 7) / 8 * 8 * std::min<int>(samples, 4);
    CheckWithinLimit(width, height, bitmapBits, wantedBits);

    // A codec that libtiff lacks is named before anything is made for the picture.
    if (!TIFFIsCODECConfigured(compression))
    {
        const TIFFCodec* codec = TIFFFindCODEC(compression);
        throw EException(EError_UnknownFileFormat,
                         "A TIFF file compressed with " +
                             (codec ? std::string(codec->name) : "compression " + std::to_string(compression)) +
                             " cannot be read - Store it uncompressed, or with LZW or Deflate");
    }

    const bool tiled = TIFFIsTiled(t) != 0;
    const uint32_t parts = tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
    const uint32_t partLength = std::clamp(tiled ? TileLength(t) : RowsPerStrip(t), 1u, height);
    const uint32_t partsDown = (height + partLength - 1) / partLength;
    const uint32_t partsAcross = tiled ? (width + std::max(TileWidth(t), 1u) - 1) / std::max(TileWidth(t), 1u) : 1;
    const uint64_t expansion = TiffExpansion(compression, bitsPerSample);
    if (parts == 0 || (tiled && (TileWidth(t) == 0 || TileLength(t) == 0)))
        Lacking();
    std::vector<std::pair<uint64_t, uint64_t>> ranges; // of the parts' bytes, from and to
    ranges.reserve(parts);
    uint64_t decodedBytes = 0;
    for (uint32_t part = 0; part < parts; ++part)
    {
        int failed = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(t, part, &failed);
        const uint64_t bytes = TIFFGetStrileByteCountWithErr(t, part, &failed);
        if (failed || bytes == 0 || offset > file.Length() || bytes > file.Length() - offset)
            Lacking();
        ranges.emplace_back(offset, offset + bytes);
        // A part is decoded only as far as the rows of the picture that it holds: a tile beyond the picture's foot is
        // decoded in part.
        const uint32_t firstRow = part / partsAcross % partsDown * partLength;
        const uint32_t rows = std::min(partLength, height - firstRow);
        const uint64_t decoded = tiled ? TIFFTileRowSize64(t) * rows : TIFFVStripSize64(t, rows);
        decodedBytes += decoded;
        if (compression == COMPRESSION_JBIG)
            CheckJbigHeader(Fields(file), offset, bytes, JbigBitsReversed(t), tiled ? TileWidth(t) : width,
                            tiled ? TileLength(t) : rows);
        if (expansion != 0 && !CanHold(bytes, decoded, expansion))
            Lacking();
    }
    // Parts may share their bytes, as a writer stores one blank strip for many: what the file holds is its distinct
    // bytes, each of which may stand for the most that its compression expands to, and at the least for as many bytes
    // as the densest codes are decoded for below.
    constexpr uint64_t kDensePixelsPerByte = 64;
    const uint64_t dataBytes = DistinctBytes(std::move(ranges));
    if (expansion != 0 && !CanHold(dataBytes, decodedBytes, std::max(expansion, kDensePixelsPerByte)))
        Lacking();
    // Fax codes of few bytes for many pixels, and those of the codecs whose bytes may stand for any number of samples,
    // are decoded here first, so that a small file that claims a huge picture is refused before the picture is made;
    // a page of blank rows costs little to decode twice. Denser codes, such as a dithered photograph's, are decoded
    // once, by the loading, which refuses a part that lacks rows.
    const uint64_t pixelBytes = uint64_t{width} * height * std::max<uint64_t>(bitmapBits / 8, 1);
    const bool unbounded = expansion == 0 && compression != COMPRESSION_JBIG;
    if ((IsFaxCoding(compression) || unbounded) && pixelBytes > kDensePixelsPerByte * dataBytes &&
        !CodesEveryRow(t, height))
        Lacking();
    if (unread || layout.ReadHere())
        return tiff;
    // The decoder decodes a tile whole: one larger than the picture, beyond the least that a writer pads a small one
    // to, would be decoded for nothing.
    constexpr uint32_t kPaddedTileSide = 1024;
    if (tiled && (TileWidth(t) > std::max(width, kPaddedTileSide) || TileLength(t) > std::max(height, kPaddedTileSide)))
        Lacking();
    tiff.reset();
    return tiff;
}

namespace
{

[[noreturn]] void Unreadable(const std::string& layout)
{
    throw EException(EError_UnknownFileFormat,
                     "A TIFF file of " + layout + " cannot be read - Store it in another layout");
}

/// The 16-bit level of a colour map as the nearest 8-bit one.
uint8_t NearestLevel(uint16_t level)
{
    return static_cast<uint8_t>((level + 128) / 257);
}

/// A sample of a row of a decoded strip or tile, as libtiff gives it: packed from the highest bit where it is not a
/// byte, in the host's order at 16 and 32. A row is read up to two bytes past its last sample, which the buffer holds.
uint32_t SampleAt(const uint8_t* row, size_t index, int bits)
{
    if (bits == 8)
        return row[index];
    if (bits == 16)
    {
        uint16_t value = 0;
        std::memcpy(&value, row + index * 2, sizeof value);
        return value;
    }
    if (bits == 32)
    {
        uint32_t value = 0;
        std::memcpy(&value, row + index * 4, sizeof value);
        return value;
    }
    const size_t bit = index * static_cast<size_t>(bits), at = bit / 8;
    const uint32_t window = uint32_t{row[at]} << 16 | uint32_t{row[at + 1]} << 8 | row[at + 2];
    return (window >> (24 - bits - bit % 8)) & ((1u << bits) - 1);
}

/// A half float's value.
float FromHalf(uint16_t half)
{
    const uint32_t bits = half, sign = bits >> 15 << 31, exponent = bits >> 10 & 0x1F, fraction = bits & 0x3FF;
    if (exponent == 0x1F)
        return std::bit_cast<float>(sign | 0x7F800000u | fraction << 13);
    if (exponent != 0)
        return std::bit_cast<float>(sign | (exponent + 112) << 23 | fraction << 13);
    const float magnitude = std::ldexp(static_cast<float>(fraction), -24); // below the least normal half
    return sign ? -magnitude : magnitude;
}

/// A floating sample of a row, as libtiff gives it in the host's order: a half, single or double float.
double FloatAt(const uint8_t* row, size_t index, int bits)
{
    if (bits == 16)
    {
        uint16_t half = 0;
        std::memcpy(&half, row + index * 2, sizeof half);
        return FromHalf(half);
    }
    if (bits == 32)
    {
        float value = 0;
        std::memcpy(&value, row + index * 4, sizeof value);
        return value;
    }
    double value = 0;
    std::memcpy(&value, row + index * 8, sizeof value);
    return value;
}

/// Where each channel of a colour pixel lies in the image's memory: blue, green, red and alpha.
constexpr std::array<size_t, 4> kColourPlaces = {2, 1, 0, 3};

/// The rows of the image that a file is read into, each row as the layout's own pixel type gives it. Where the image
/// is of another type, the rows of a strip or a row of tiles are read into a band of the layout's type, which is then
/// converted into the image: the picture is never held in both types.
class Rows
{
public:
    Rows(EBaseROI& image, EImageType own, uint32_t bandRows) : m_image(image)
    {
        if (own == image.GetType())
            return;
        m_band = MakeImageOfType(own);
        m_band->SetSize(image.GetWidth(), static_cast<int>(bandRows));
        m_converted = MakeImageOfType(image.GetType());
        m_converted->SetSize(image.GetWidth(), static_cast<int>(bandRows));
    }

    /// The band starts at a row of the picture.
    void Begin(uint32_t top) { m_top = top; }

    uint8_t* Row(uint32_t y) const
    {
        return m_band ? m_band->PixelAt(0, static_cast<int>(y - m_top)) : m_image.PixelAt(0, static_cast<int>(y));
    }

    /// The band's first rows are read: they go into the image.
    void End(uint32_t rows)
    {
        if (!m_band)
            return;
        ConvertPixels(*m_band, *m_converted);
        const size_t rowBytes = PixelView(m_image).RowBytes();
        for (uint32_t y = 0; y < rows; ++y)
            std::memcpy(m_image.PixelAt(0, static_cast<int>(m_top + y)), m_converted->PixelAt(0, static_cast<int>(y)),
                        rowBytes);
    }

private:
    EBaseROI& m_image;
    std::unique_ptr<EBaseROI> m_band, m_converted;
    uint32_t m_top = 0;
};

/// Integer samples as the levels of the layout's own pixel type, each through a table of what every value of its bits
/// stands for: grey and colour levels out of 255 for samples of up to 8 bits, out of 65535 for deeper ones (white at 0
/// turned over, a signed byte counted from the least of its range), a palette's colours, or 32-bit grey as it is.
/// Samples beyond the pixel type's channels, such as an alpha beside grey, go.
class SamplePlacer
{
public:
    /// `levels` holds a level for each value of a sample; a palette holds its colours, red, green and blue in turn.
    SamplePlacer(int bits, int channels, int levelBytes, std::vector<uint16_t> levels, bool palette)
        : m_bits(bits), m_channels(channels), m_levelBytes(levelBytes), m_levels(std::move(levels)), m_palette(palette)
    {
    }

    static constexpr bool kMeasures = false;
    bool Placing() const { return true; }

    /// Whether a row of samples is already a row of the pixel type, as 8, 16 and 32-bit grey as it is.
    bool SameAsRow(int perPixel) const
    {
        return perPixel == 1 && !m_palette && m_channels == 1 && m_bits == m_levelBytes * 8 &&
               (m_bits == 32 || IsIdentity());
    }

    /// A row of a strip or a tile, from a column of the picture on: each pixel's samples, the channels from `first`
    /// on.
    void PlaceRow(uint8_t* row, uint32_t left, uint32_t columns, const uint8_t* samples, int perPixel, int first) const
    {
        const auto step = static_cast<size_t>(perPixel);
        if (m_palette)
        {
            const size_t entries = m_levels.size() / 3;
            for (uint32_t x = 0; x < columns; ++x)
            {
                const uint32_t index = std::min<size_t>(SampleAt(samples, x * step, m_bits), entries - 1);
                uint8_t* pixel = row + (size_t{left} + x) * 3;
                for (size_t c = 0; c < 3; ++c)
                    pixel[kColourPlaces[c]] = static_cast<uint8_t>(m_levels[c * entries + index]);
            }
            return;
        }
        const auto channels = static_cast<size_t>(m_channels);
        for (int s = 0; s < perPixel && first + s < m_channels; ++s)
        {
            const auto channel = static_cast<size_t>(first + s);
            const size_t place = m_channels == 1 ? 0 : kColourPlaces[channel];
            if (m_levelBytes == 1)
            {
                uint8_t* out = row + size_t{left} * channels + place;
                if (m_bits == 8)
                    for (uint32_t x = 0; x < columns; ++x)
                        out[x * channels] = static_cast<uint8_t>(m_levels[samples[x * step + static_cast<size_t>(s)]]);
                else
                    for (uint32_t x = 0; x < columns; ++x)
                        out[x * channels] = static_cast<uint8_t>(
                            m_levels[SampleAt(samples, x * step + static_cast<size_t>(s), m_bits)]);
            }
            else if (m_levelBytes == 2)
            {
                uint8_t* out = row + (size_t{left} * channels + place) * 2;
                for (uint32_t x = 0; x < columns; ++x)
                {
                    const uint16_t level = m_levels[SampleAt(samples, x * step + static_cast<size_t>(s), m_bits)];
                    std::memcpy(out + x * channels * 2, &level, 2);
                }
            }
            else
                std::memcpy(row + size_t{left} * 4, samples, size_t{columns} * 4); // 32-bit grey, one sample a pixel
        }
    }

private:
    bool IsIdentity() const
    {
        for (size_t value = 0; value < m_levels.size(); ++value)
            if (m_levels[value] != value)
                return false;
        return true;
    }

    int m_bits, m_channels, m_levelBytes;
    std::vector<uint16_t> m_levels;
    bool m_palette;
};

/// Floating samples as 8-bit levels, stretched from their least to their greatest finite value, of grey or of any of
/// the three colours, as the loader stretches the floats of other formats. Two readings of the parts: the first finds
/// the range, the second places the levels, so that the floats are never held whole. Grey of one value keeps it as
/// its level and colours of one value are black; NaN is black, an infinity black or white. An alpha goes.
class FloatLevels
{
public:
    FloatLevels(const TiffLayout& layout)
        : m_bits(layout.bits), m_channels(layout.photometric == PHOTOMETRIC_RGB ? 3 : 1)
    {
    }

    static constexpr bool kMeasures = true;
    bool SameAsRow(int) const { return false; }

    /// The range is found: the next reading places the levels.
    void Measured()
    {
        m_placing = true;
        if (m_greatest > m_least)
            m_scale = 255 / (m_greatest -
                             m_least); // 0 for a range wider than a double holds, infinite for one of a few steps
        else if (m_channels == 1)
            m_least = 0, m_scale = 1; // a flat picture's values are its levels
        else
            m_scale = 0;
    }
    bool Placing() const { return m_placing; }

    void PlaceRow(uint8_t* row, uint32_t left, uint32_t columns, const uint8_t* samples, int perPixel, int first)
    {
        const auto step = static_cast<size_t>(perPixel), channels = static_cast<size_t>(m_channels);
        for (int s = 0; s < perPixel && first + s < m_channels; ++s)
        {
            const size_t place = m_channels == 1 ? 0 : kColourPlaces[static_cast<size_t>(first + s)];
            for (uint32_t x = 0; x < columns; ++x)
            {
                const double value = FloatAt(samples, x * step + static_cast<size_t>(s), m_bits);
                if (!m_placing)
                {
                    if (std::isfinite(value))
                        m_least = std::min(m_least, value), m_greatest = std::max(m_greatest, value);
                    continue;
                }
                row[(size_t{left} + x) * channels + place] = static_cast<uint8_t>(std::clamp(Level(value), 0.0, 255.0));
            }
        }
    }

private:
    double Level(double value) const
    {
        if (!std::isfinite(value))
            return value > 0 ? 255 : 0;
        const double level = m_scale * (value - m_least) + 0.5;
        if (std::isfinite(level) && (m_scale != 0 || m_greatest <= m_least))
            return level;
        // A range wider than a double holds, or so narrow that its scale is infinite: the ratio of the halves.
        const double ratio = (value / 2 - m_least / 2) / (m_greatest / 2 - m_least / 2);
        return std::isnan(ratio) ? (value > m_least ? 255 : 0) : 255 * ratio + 0.5;
    }

    int m_bits;
    int m_channels;
    bool m_placing = false;
    double m_least = std::numeric_limits<double>::infinity(), m_greatest = -m_least, m_scale = 1;
};

/// Signed 16-bit colours as 8-bit ones, stretched from the least to the greatest value of any colour, the nearest
/// level, as floating colours of other formats are; a picture of one value is black. Two readings, as for floats: the
/// second looks each value's level up in a table made once the range is known.
class SignedColourLevels
{
public:
    static constexpr bool kMeasures = true;
    bool SameAsRow(int) const { return false; }

    void Measured()
    {
        m_placing = true;
        const double scale = m_greatest > m_least ? 255.0 / (static_cast<double>(m_greatest) - m_least) : 0;
        m_levels.resize(65536);
        for (int value = m_least; value <= m_greatest; ++value)
        {
            const double level = (static_cast<float>(value) - static_cast<float>(m_least)) * scale;
            m_levels[static_cast<uint16_t>(value)] = static_cast<uint8_t>(std::lround(std::clamp(level, 0.0, 255.0)));
        }
    }
    bool Placing() const { return m_placing; }

    void PlaceRow(uint8_t* row, uint32_t left, uint32_t columns, const uint8_t* samples, int perPixel, int first)
    {
        const auto step = static_cast<size_t>(perPixel);
        for (int s = 0; s < perPixel && first + s < 3; ++s)
        {
            const size_t place = kColourPlaces[static_cast<size_t>(first + s)];
            const uint8_t* sample = samples + static_cast<size_t>(s) * 2;
            if (!m_placing)
            {
                int least = m_least, greatest = m_greatest;
                for (uint32_t x = 0; x < columns; ++x, sample += step * 2)
                {
                    int16_t value = 0;
                    std::memcpy(&value, sample, sizeof value);
                    least = std::min<int>(least, value), greatest = std::max<int>(greatest, value);
                }
                m_least = least, m_greatest = greatest;
                continue;
            }
            uint8_t* out = row + size_t{left} * 3 + place;
            for (uint32_t x = 0; x < columns; ++x, sample += step * 2, out += 3)
            {
                uint16_t value = 0;
                std::memcpy(&value, sample, sizeof value);
                *out = m_levels[value];
            }
        }
    }

private:
    bool m_placing = false;
    int m_least = std::numeric_limits<int>::max(), m_greatest = std::numeric_limits<int>::min();
    std::vector<uint8_t> m_levels;
};

/// The rows converted at a time where a strip is read a row at a time into an image of another type than the layout's.
constexpr uint32_t kRowsBand = 16;

/// Whether libtiff decodes a strip of the compression a row at a time, in the memory of a row; the others, such as
/// JBIG's, decode a strip whole.
bool DecodesRows(uint16_t compression)
{
    switch (compression)
    {
    case COMPRESSION_NONE:
    case COMPRESSION_LZW:
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
    case COMPRESSION_PACKBITS:
    case COMPRESSION_ZSTD:
    case COMPRESSION_LZMA:
    case COMPRESSION_CCITTRLE:
    case COMPRESSION_CCITTRLEW:
    case COMPRESSION_CCITTFAX3:
    case COMPRESSION_CCITTFAX4: return true;
    default: return false;
    }
}

/// Whether the strips are read a row at a time: strips of one plane, larger than a strip of a few megabytes, in a
/// compression that libtiff decodes a row at a time. Smaller ones are decoded whole, at less cost a row.
bool ReadsRows(TIFF* tiff, const TiffLayout& layout)
{
    constexpr uint64_t kLargestWholeStrip = 4 << 20;
    return !layout.tiled && !layout.Separate() && DecodesRows(layout.compression) &&
           TIFFStripSize64(tiff) > kLargestWholeStrip;
}

/// Reads every strip or tile once, in bands of the picture's rows, and hands each row of samples to the placer.
/// Strips of one plane are read a row at a time, in the memory of a row; tiles, and strips in planes of their own,
/// a part at a time, a tile only as far as the rows of the picture that it holds.
template <class Placer>
void ReadParts(TIFF* tiff, const TiffLayout& layout, Rows& rows, Placer& placer)
{
    constexpr size_t kReadPast = 2; // for the samples that SampleAt reads across bytes
    const bool separate = layout.Separate();
    const int planes = separate ? layout.samples : 1, perPixel = separate ? 1 : layout.samples;
    const bool placing = !Placer::kMeasures || placer.Placing();
    if (ReadsRows(tiff, layout))
    {
        const tmsize_t rowBytes = TIFFScanlineSize(tiff);
        if (rowBytes <= 0 || static_cast<uint64_t>(rowBytes) * 8 < uint64_t{layout.width} * perPixel * layout.bits)
            Lacking();
        std::vector<uint8_t> samples(static_cast<size_t>(rowBytes) + kReadPast);
        const bool direct = placer.SameAsRow(perPixel);
        for (uint32_t top = 0; top < layout.height; top += kRowsBand)
        {
            const uint32_t count = std::min(kRowsBand, layout.height - top);
            rows.Begin(top);
            for (uint32_t y = top; y < top + count; ++y)
            {
                uint8_t* const row = placing ? rows.Row(y) : nullptr;
                if (TIFFReadScanline(tiff, direct && placing ? row : samples.data(), y, 0) < 0)
                    Lacking();
                if (!direct || !placing)
                    placer.PlaceRow(row, 0, layout.width, samples.data(), perPixel, 0);
            }
            if (placing)
                rows.End(count);
        }
        return;
    }
    uint32_t partWidth = layout.width, partHeight = layout.height;
    if (layout.tiled)
        partWidth = layout.tileWidth, partHeight = layout.tileLength;
    else
        partHeight = std::clamp(RowsPerStrip(tiff), 1u, layout.height);
    if (partWidth == 0 || partHeight == 0)
        Lacking();
    const size_t rowBytes = (size_t{partWidth} * static_cast<size_t>(perPixel) * layout.bits + 7) / 8;
    const uint32_t partRows = std::min(partHeight, layout.height);
    const tmsize_t partBytes =
        layout.tiled ? TIFFTileRowSize(tiff) * static_cast<tmsize_t>(partRows) : TIFFStripSize(tiff);
    if (partBytes <= 0 || static_cast<size_t>(partBytes) < rowBytes * partRows)
        Lacking();
    std::vector<uint8_t> part(static_cast<size_t>(partBytes) + kReadPast);
    for (uint32_t top = 0; top < layout.height; top += partHeight)
    {
        const uint32_t count = std::min(partHeight, layout.height - top);
        rows.Begin(top);
        for (int plane = 0; plane < planes; ++plane)
            for (uint32_t left = 0; left < layout.width; left += partWidth)
            {
                const auto sample = static_cast<uint16_t>(plane);
                // The last strip holds only the rows that remain; a codec asked for more says that it lacks them.
                const tmsize_t read =
                    layout.tiled ? TIFFReadEncodedTile(tiff, TIFFComputeTile(tiff, left, top, 0, sample), part.data(),
                                                       TIFFTileRowSize(tiff) * static_cast<tmsize_t>(count))
                                 : TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, top, sample), part.data(),
                                                        TIFFVStripSize(tiff, count));
                if (read < 0)
                    Lacking();
                const uint32_t columns = std::min(partWidth, layout.width - left);
                for (uint32_t y = 0; y < count; ++y)
                    placer.PlaceRow(placing ? rows.Row(top + y) : nullptr, left, columns, part.data() + y * rowBytes,
                                    perPixel, separate ? plane : 0);
            }
        if (placing)
            rows.End(count);
    }
}

/// What each value of an integer sample stands for in the layout's own pixel type; see SamplePlacer.
std::vector<uint16_t> LevelsOf(TIFF* tiff, const TiffLayout& layout, bool& greyPalette)
{
    greyPalette = false;
    const size_t values = size_t{1} << std::min<int>(layout.bits, 16);
    std::vector<uint16_t> levels(values);
    if (layout.photometric == PHOTOMETRIC_PALETTE)
    {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
            Lacking();
        // A map of 1, 4 or 8 bits in one plane of strips whose entries all lie below 256 holds 8-bit levels, as some
        // writers store them; others of those are scaled down, rounding down, as the loader has always read them. The
        // maps of other sizes and of tiled planes take the nearest level.
        const bool nearest =
            (layout.bits != 1 && layout.bits != 4 && layout.bits != 8) ||
            (layout.planes == PLANARCONFIG_SEPARATE && (layout.tiled || layout.compression == COMPRESSION_JPEG));
        const bool eightBit = !nearest && std::all_of(red, red + values, [](uint16_t v) { return v < 256; }) &&
                              std::all_of(green, green + values, [](uint16_t v) { return v < 256; }) &&
                              std::all_of(blue, blue + values, [](uint16_t v) { return v < 256; });
        const auto level = [&](uint16_t value) -> uint16_t {
            return eightBit ? value : nearest ? NearestLevel(value) : static_cast<uint16_t>(value * 255u / 65535u);
        };
        levels.resize(3 * values);
        greyPalette = true;
        for (size_t index = 0; index < values; ++index)
        {
            levels[index] = level(red[index]);
            levels[values + index] = level(green[index]);
            levels[2 * values + index] = level(blue[index]);
            greyPalette =
                greyPalette && levels[index] == levels[values + index] && levels[index] == levels[2 * values + index];
        }
        if (greyPalette)
            levels.resize(values);
        return levels;
    }
    const bool whiteAtZero = layout.photometric == PHOTOMETRIC_MINISWHITE;
    const bool signedByte = layout.format == SAMPLEFORMAT_INT;
    const uint32_t most = static_cast<uint32_t>(values - 1);
    for (uint32_t value = 0; value < values; ++value)
    {
        const uint32_t raw = signedByte ? value ^ 0x80 : value;
        if (layout.bits <= 8)
        {
            const uint32_t level = raw * 255 / most;
            levels[value] =
                static_cast<uint16_t>(whiteAtZero && layout.photometric != PHOTOMETRIC_RGB ? 255 - level : level);
        }
        else
        {
            const uint32_t level = layout.bits == 16 ? raw : (raw * 0xFFFFu + most / 2) / most;
            levels[value] = static_cast<uint16_t>(whiteAtZero ? 0xFFFF - level : level);
        }
    }
    return levels;
}

/// How libtiff reads a layout here: the pixel type of its own, and what its samples are.
struct Reading
{
    EImageType own = EImageType_BW8;
    enum class Kind
    {
        Levels,
        Floats,
        SignedColours
    } kind = Kind::Levels;
};

/// The layouts read here, and the pixel type of each, or a text that names the layout for one that is not read.
std::optional<Reading> ReadingOf(const TiffLayout& layout, bool greyPalette)
{
    const bool grey = layout.Grey();
    if (layout.Floating())
        return Reading{grey ? EImageType_BW8 : EImageType_C24, Reading::Kind::Floats};
    if (layout.SignedWideRgb())
        return Reading{EImageType_C24, Reading::Kind::SignedColours};
    const bool integer = (layout.format == SAMPLEFORMAT_UINT && layout.bits <= 16) ||
                         (layout.format == SAMPLEFORMAT_INT && layout.bits == 8) || layout.WideGrey();
    if (!integer)
        return std::nullopt;
    if (layout.photometric == PHOTOMETRIC_PALETTE)
    {
        if (layout.samples != 1 || layout.format != SAMPLEFORMAT_UINT)
            return std::nullopt;
        return Reading{greyPalette ? EImageType_BW8 : EImageType_C24};
    }
    if (grey && layout.samples <= 2)
        return Reading{layout.bits <= 8 ? EImageType_BW8 : layout.bits <= 16 ? EImageType_BW16 : EImageType_BW32};
    if (layout.photometric == PHOTOMETRIC_RGB && (layout.samples == 3 || layout.samples == 4) && layout.bits <= 16)
        return Reading{layout.bits > 8 ? EImageType_C48 : layout.samples == 4 ? EImageType_C24A : EImageType_C24};
    return std::nullopt;
}

[[noreturn]] void UnreadableLayout(const TiffLayout& layout)
{
    const bool grey = layout.Grey();
    const bool colours = layout.photometric == PHOTOMETRIC_RGB || layout.photometric == PHOTOMETRIC_PALETTE || grey;
    const char* kind = layout.format == SAMPLEFORMAT_IEEEFP ? "floating "
                       : layout.format == SAMPLEFORMAT_INT  ? "signed "
                                                            : "";
    Unreadable((colours                                   ? ""
                : layout.photometric == PHOTOMETRIC_YCBCR ? "YCbCr, "
                                                          : "colours of another kind, ") +
               std::to_string(layout.samples) + (layout.samples == 1 ? " sample of " : " samples of ") +
               std::to_string(layout.bits) + " bits, " + kind + "in this layout");
}

template <class Placer>
void ReadInto(TIFF* tiff, const TiffLayout& layout, EBaseROI& image, EImageType own, Placer& placer)
{
    const uint32_t bandRows = layout.tiled               ? std::min(layout.tileLength, layout.height)
                              : !ReadsRows(tiff, layout) ? std::clamp(RowsPerStrip(tiff), 1u, layout.height)
                                                         : std::min(kRowsBand, layout.height);
    Rows rows(image, own, bandRows);
    if constexpr (Placer::kMeasures)
    {
        ReadParts(tiff, layout, rows, placer);
        placer.Measured();
    }
    ReadParts(tiff, layout, rows, placer);
}

} // namespace

std::unique_ptr<EBaseROI> ReadTiffImage(TiffReading& reading, std::optional<EImageType> wanted)
{
    TIFF* const tiff = reading.Get();
    TiffLayout layout(tiff);
    layout.TakeLuminanceAsBytes(tiff);
    bool greyPalette = false;
    std::vector<uint16_t> levels;
    if (!layout.Floating() && !layout.SignedWideRgb() && layout.bits <= 16)
        levels = LevelsOf(tiff, layout, greyPalette);
    const std::optional<Reading> how = ReadingOf(layout, greyPalette);
    if (!how)
        UnreadableLayout(layout);
    auto image = MakeImageOfType(wanted.value_or(how->own));
    image->SetSize(static_cast<int>(layout.width), static_cast<int>(layout.height));
    Check(!image->IsVoid(), EError_NotEnoughMemory);
    if (how->kind == Reading::Kind::Floats)
    {
        FloatLevels placer(layout);
        ReadInto(tiff, layout, *image, how->own, placer);
    }
    else if (how->kind == Reading::Kind::SignedColours)
    {
        SignedColourLevels placer;
        ReadInto(tiff, layout, *image, how->own, placer);
    }
    else
    {
        EImageType own = how->own;
        int levelBytes = own == EImageType_BW32 ? 4 : layout.bits > 8 ? 2 : 1;
        // Deep samples wanted as 8-bit levels take the level that the conversion gives each channel, the nearest: deep
        // grey loses nothing more on its way to 8-bit colour.
        const EImageType type = image->GetType();
        if ((own == EImageType_C48 && type == EImageType_C24) ||
            (own == EImageType_BW16 && (type == EImageType_BW8 || type == EImageType_C24)))
        {
            for (uint16_t& level : levels)
                level = static_cast<uint16_t>((level + 0x80) / 0x101);
            own = own == EImageType_C48 ? EImageType_C24 : EImageType_BW8, levelBytes = 1;
        }
        SamplePlacer placer(layout.bits, PlanesPerPixel(own), levelBytes, std::move(levels),
                            layout.photometric == PHOTOMETRIC_PALETTE && !greyPalette);
        ReadInto(tiff, layout, *image, own, placer);
    }
    return image;
}

bool IsGreyTiff(TiffReading& reading)
{
    TIFF* const tiff = reading.Get();
    TiffLayout layout(tiff);
    layout.TakeLuminanceAsBytes(tiff);
    bool greyPalette = false;
    if (!layout.Floating() && !layout.SignedWideRgb() && layout.bits <= 16)
        LevelsOf(tiff, layout, greyPalette);
    const std::optional<Reading> how = ReadingOf(layout, greyPalette);
    if (!how)
        UnreadableLayout(layout);
    return how->own == EImageType_BW8 || how->own == EImageType_BW16 || how->own == EImageType_BW32;
}

} // namespace Veltrane::Ambrix::CommonFormats

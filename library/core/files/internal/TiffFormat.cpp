#include "core/files/internal/TiffFormat.h"

#include "core/files/internal/FileFields.h"
#include "core/files/internal/HeaderOnlyBitmap.h"

#include "core/EImage.h"
#include "core/engine/PixelConversion.h"

#include <tiffio.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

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
    /// Floating grey or RGB, with an alpha or not, of half, single or double floats: the decoder lacks grey half floats
    /// and RGB doubles, and holds the others whole, at up to eight times the bytes of the levels that they load as.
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

    /// The layouts that the decoder lacks, or reads wrong: samples of 2 bits, and of 10 to 14; samples in planes of
    /// their own in tiles or JPEG-compressed; tiled JPEG grey; 16-bit grey with alpha or white at 0; signed bytes;
    /// signed 16-bit RGB; floating grey and RGB; and the logarithmic luminance of LogL and LogLuv, which libtiff turns
    /// into bytes. And 32-bit grey wanted as 8-bit levels, which the decoder would hold whole beside them, at four
    /// times their bytes.
    bool ReadHere(int wantedBits) const
    {
        const bool greyOrRgb = Grey() || photometric == PHOTOMETRIC_RGB;
        return (bits == 2 && samples == 1) ||
               (planes == PLANARCONFIG_SEPARATE && (tiled || compression == COMPRESSION_JPEG)) ||
               (format == SAMPLEFORMAT_UINT && bits > 8 && bits < 16 && greyOrRgb) ||
               (format == SAMPLEFORMAT_UINT && bits == 16 && Grey() &&
                (samples == 2 || photometric == PHOTOMETRIC_MINISWHITE)) ||
               (format == SAMPLEFORMAT_INT && bits == 8 && greyOrRgb) || SignedWideRgb() || Floating() ||
               (WideGrey() && wantedBits == 8) || (compression == COMPRESSION_JPEG && tiled && Grey()) ||
               LogLuminance() || (tiled && (tileWidth > width || tileLength > height));
    }

    /// What libtiff gives once it is told to turn logarithmic luminance into bytes: grey, or RGB.
    void TakeLuminanceAsBytes(TIFF* tiff)
    {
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
    TiffReading(ByteSource& file, int wantedBits) : m_client{file}, m_tiff(OpenTiff(m_client)), m_wantedBits(wantedBits)
    {
    }
    TiffReading(const TiffReading&) = delete;
    TiffReading& operator=(const TiffReading&) = delete;

    TIFF* Get() const { return m_tiff.get(); }

    /// The bits per pixel of the image that the file is loaded into, or 0 where it is not known.
    int WantedBits() const { return m_wantedBits; }

private:
    TiffClient m_client;
    TiffHandle m_tiff;
    int m_wantedBits;
};

void TiffReadingEnd::operator()(TiffReading* tiff) const
{
    delete tiff;
}

TiffReadingPtr CheckTiff(ByteSource& file, int wantedBits)
{
    TiffReadingPtr tiff(new TiffReading(file, wantedBits));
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
    // The layouts that the decoder behind the loader reads within its bitmap: samples of fewer than 8 bits only one a
    // pixel and in one plane, and of 8 bits or more at most four, as the inks of CMYK are; a palette's indices
    // one a pixel; samples that are signed or floating only of grey or RGB. Others, such as bilevel pixels of eight
    // samples or in planes of their own, or floating CMYK, wrote beyond it or stopped the process.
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
    if ((bitsPerSample < 8 && (samples != 1 || planes != PLANARCONFIG_CONTIG)) ||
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
    // Samples of 2 bits are read here into bytes.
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
    // once, by the decoder, whose reports then tell of rows that they lack.
    const uint64_t pixelBytes = uint64_t{width} * height * std::max<uint64_t>(bitmapBits / 8, 1);
    const bool unbounded = expansion == 0 && compression != COMPRESSION_JBIG;
    if ((IsFaxCoding(compression) || unbounded) && pixelBytes > kDensePixelsPerByte * dataBytes &&
        !CodesEveryRow(t, height))
        Lacking();
    if (!TiffLayout(t).ReadHere(wantedBits))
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
BYTE NearestLevel(uint16_t level)
{
    return static_cast<BYTE>((level + 128) / 257);
}

/// The palette of a single sample: the file's colour map, or grey levels, white at 0 where the file says so.
void FillPalette(TIFF* tiff, const TiffLayout& layout, FIBITMAP* bitmap)
{
    RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    const unsigned levels = 1u << layout.bits;
    uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
    if (layout.photometric == PHOTOMETRIC_PALETTE)
    {
        if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue))
            Lacking();
        for (unsigned index = 0; index < levels; ++index)
            palette[index] = {NearestLevel(blue[index]), NearestLevel(green[index]), NearestLevel(red[index]), 0};
        return;
    }
    for (unsigned index = 0; index < levels; ++index)
    {
        const unsigned level = index * 255 / (levels - 1);
        const auto shown = static_cast<BYTE>(layout.photometric == PHOTOMETRIC_MINISWHITE ? 255 - level : level);
        palette[index] = {shown, shown, shown, 0};
    }
}

/// A sample of a row of a decoded strip or tile, as libtiff gives it: packed from the highest bit where it is not a
/// byte, in the host's order at 16. A row is read up to two bytes past its last sample, which the part holds.
uint32_t SampleAt(const uint8_t* row, size_t index, int bits)
{
    if (bits == 16)
    {
        uint16_t value = 0;
        std::memcpy(&value, row + index * 2, sizeof value);
        return value;
    }
    if (bits == 8)
        return row[index];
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

/// Floating samples as 8-bit levels, stretched from their least to their greatest finite value, of grey or of any of
/// the three colours, as the decoder and the loader stretch the floats of the decoder's own layouts. Two readings of
/// the parts: the first finds the range, the second places the levels, so that the floats are never held whole (a
/// 6000 x 4000 picture of doubles took 192 MB of them). Grey of one value keeps it as its level and colours of one
/// value are black, as before; NaN is black, an infinity black or white. An alpha goes.
class FloatLevels
{
public:
    FloatLevels(FIBITMAP* bitmap, const TiffLayout& layout)
        : m_bitmap(bitmap), m_height(layout.height), m_bits(layout.bits),
          m_channels(layout.photometric == PHOTOMETRIC_RGB ? 3 : 1)
    {
    }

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

    void PlaceRow(uint32_t y, uint32_t left, uint32_t columns, const uint8_t* samples, int perPixel, int first)
    {
        constexpr std::array<size_t, 3> kPlaces = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE};
        const auto step = static_cast<size_t>(perPixel), channels = static_cast<size_t>(m_channels);
        uint8_t* row = m_placing ? FreeImage_GetScanLine(m_bitmap, static_cast<int>(m_height - 1 - y)) : nullptr;
        for (int s = 0; s < perPixel && first + s < m_channels; ++s)
        {
            const size_t place = m_channels == 1 ? 0 : kPlaces[static_cast<size_t>(first + s)];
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

    FIBITMAP* m_bitmap;
    uint32_t m_height;
    int m_bits;
    int m_channels;
    bool m_placing = false;
    double m_least = std::numeric_limits<double>::infinity(), m_greatest = -m_least, m_scale = 1;
};

/// 32-bit grey levels as the 8-bit ones that the library converts them to, a row at a time, so that the 32-bit picture
/// is never held whole.
class WideGreyLevels
{
public:
    WideGreyLevels(FIBITMAP* bitmap, const TiffLayout& layout) : m_bitmap(bitmap), m_height(layout.height) {}

    void PlaceRow(uint32_t y, uint32_t left, uint32_t columns, const uint8_t* samples, int, int)
    {
        if (m_wide.GetWidth() != static_cast<int>(columns)) // the last tile of a row of tiles may be narrower
        {
            m_wide.SetSize(static_cast<int>(columns), 1);
            m_levels.SetSize(static_cast<int>(columns), 1);
        }
        std::memcpy(m_wide.PixelAt(0, 0), samples, size_t{columns} * 4);
        ConvertPixels(m_wide, m_levels);
        std::memcpy(FreeImage_GetScanLine(m_bitmap, static_cast<int>(m_height - 1 - y)) + left, m_levels.PixelAt(0, 0),
                    columns);
    }

private:
    FIBITMAP* m_bitmap;
    uint32_t m_height;
    EImageBW32 m_wide;
    EImageBW8 m_levels;
};

/// Where the samples go in the bitmap: a channel of a pixel of its row, which the bitmap keeps from the bottom up, as
/// a level of the bitmap's depth. Samples of 10 to 14 bits become 16-bit levels out of their own range, grey with white
/// at 0 is turned over at 16 bits and more (a palette turns it below), a signed byte counts from the least of its
/// range, and a signed 16-bit colour becomes a float: such colours are stretched as floating ones.
class SamplePlacer
{
public:
    SamplePlacer(FIBITMAP* bitmap, const TiffLayout& layout)
        : m_bitmap(bitmap), m_height(layout.height), m_bits(layout.bits),
          m_deep(layout.bits > 8 && layout.format == SAMPLEFORMAT_UINT), m_signedWide(layout.SignedWideRgb()),
          m_signed(layout.format == SAMPLEFORMAT_INT && layout.bits == 8),
          m_invert(layout.bits > 8 && layout.photometric == PHOTOMETRIC_MINISWHITE),
          m_most((1u << std::min<int>(layout.bits, 16)) - 1),
          m_channels(layout.photometric == PHOTOMETRIC_RGB ? std::min<int>(layout.samples, 4) : 1)
    {
    }

    /// A row of a strip or a tile, from a column of the picture on: each pixel's samples, the channels from `first`
    /// on. Samples beyond the channels, an alpha beside grey, go.
    void PlaceRow(uint32_t y, uint32_t left, uint32_t columns, const uint8_t* samples, int perPixel, int first) const
    {
        uint8_t* row = FreeImage_GetScanLine(m_bitmap, static_cast<int>(m_height - 1 - y));
        const auto step = static_cast<size_t>(perPixel), channels = static_cast<size_t>(m_channels);
        constexpr std::array<size_t, 4> kPlaces = {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE, FI_RGBA_ALPHA};
        for (int s = 0; s < perPixel && first + s < m_channels; ++s)
        {
            const auto channel = static_cast<size_t>(first + s);
            for (uint32_t x = 0; x < columns; ++x)
            {
                const uint32_t raw = SampleAt(samples, x * step + static_cast<size_t>(s), m_bits);
                const size_t pixel = size_t{left} + x;
                if (m_signedWide)
                {
                    // FIRGBF and FIRGBAF keep red first.
                    const auto value = static_cast<float>(static_cast<int16_t>(raw));
                    std::memcpy(row + (pixel * channels + channel) * 4, &value, sizeof value);
                }
                else if (m_deep)
                {
                    // FIRGB16 and FIRGBA16 keep red first.
                    const auto level = static_cast<uint16_t>(m_invert ? 0xFFFF - Deep(raw) : Deep(raw));
                    std::memcpy(row + (pixel * channels + channel) * 2, &level, 2);
                }
                else
                {
                    const size_t place = m_channels == 1 ? 0 : kPlaces[channel];
                    row[pixel * channels + place] = static_cast<uint8_t>(m_signed ? raw ^ 0x80 : raw);
                }
            }
        }
    }

private:
    /// A sample of more than 8 bits as a level out of 65535, the nearest.
    uint32_t Deep(uint32_t raw) const { return m_bits == 16 ? raw : (raw * 0xFFFFu + m_most / 2) / m_most; }

    FIBITMAP* m_bitmap;
    uint32_t m_height;
    int m_bits;
    bool m_deep, m_signedWide, m_signed, m_invert;
    uint32_t m_most;
    int m_channels;
};

template <class Placer>
void ReadParts(TIFF* tiff, const TiffLayout& layout, Placer& placer)
{
    const bool separate = layout.Separate();
    const int planes = separate ? layout.samples : 1, perPixel = separate ? 1 : layout.samples;
    uint32_t partWidth = layout.width, partHeight = layout.height;
    if (layout.tiled)
    {
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &partWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &partHeight);
    }
    else
    {
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &partHeight);
        partHeight = std::clamp(partHeight, 1u, layout.height);
    }
    if (partWidth == 0 || partHeight == 0)
        Lacking();
    const size_t rowBytes = (size_t{partWidth} * static_cast<size_t>(perPixel) * layout.bits + 7) / 8;
    // A tile is decoded only as far as the rows of the picture that it holds.
    const uint32_t partRows = std::min(partHeight, layout.height);
    const tmsize_t partBytes =
        layout.tiled ? TIFFTileRowSize(tiff) * static_cast<tmsize_t>(partRows) : TIFFStripSize(tiff);
    if (partBytes <= 0 || static_cast<size_t>(partBytes) < rowBytes * partRows)
        Lacking();
    constexpr size_t kReadPast = 2; // for the samples that SampleAt reads across bytes
    std::vector<uint8_t> part(static_cast<size_t>(partBytes) + kReadPast);
    for (int plane = 0; plane < planes; ++plane)
        for (uint32_t top = 0; top < layout.height; top += partHeight)
            for (uint32_t left = 0; left < layout.width; left += partWidth)
            {
                const auto sample = static_cast<uint16_t>(plane);
                const uint32_t rows = std::min(partHeight, layout.height - top);
                // The last strip holds only the rows that remain; a codec asked for more says that it lacks them.
                const tmsize_t read =
                    layout.tiled ? TIFFReadEncodedTile(tiff, TIFFComputeTile(tiff, left, top, 0, sample), part.data(),
                                                       TIFFTileRowSize(tiff) * static_cast<tmsize_t>(rows))
                                 : TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, top, sample), part.data(),
                                                        TIFFVStripSize(tiff, rows));
                if (read < 0)
                    Lacking();
                const uint32_t columns = std::min(partWidth, layout.width - left);
                for (uint32_t y = 0; y < rows; ++y)
                    placer.PlaceRow(top + y, left, columns, part.data() + y * rowBytes, perPixel, separate ? plane : 0);
            }
}

} // namespace

FIBITMAP* ReadTiffHere(TiffReading& reading, bool withPixels)
{
    TIFF* const tiff = reading.Get();
    TiffLayout layout(tiff);
    layout.TakeLuminanceAsBytes(tiff);
    const bool grey = layout.Grey();
    const bool single = layout.samples == 1 || (grey && layout.samples == 2);
    const bool floating = layout.Floating();
    const bool wideGrey = layout.WideGrey() && reading.WantedBits() == 8;
    const bool signedWide = layout.SignedWideRgb();
    const bool known = (layout.format == SAMPLEFORMAT_UINT && (layout.bits == 2 || layout.bits >= 8)) ||
                       (layout.format == SAMPLEFORMAT_INT && layout.bits == 8) || floating || signedWide;
    if (!known || (layout.bits > 16 && !floating && !wideGrey) ||
        !(single ? grey || layout.photometric == PHOTOMETRIC_PALETTE
                 : layout.photometric == PHOTOMETRIC_RGB && (layout.samples == 3 || layout.samples == 4)))
    {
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

    const bool indexed = single && (layout.bits <= 8 || floating || wideGrey);
    const bool deep = layout.bits > 8 && !floating && !signedWide && !wideGrey;
    const FREE_IMAGE_TYPE type = signedWide            ? (layout.samples == 3 ? FIT_RGBF : FIT_RGBAF)
                                 : indexed || !deep    ? FIT_BITMAP
                                 : single              ? FIT_UINT16
                                 : layout.samples == 3 ? FIT_RGB16
                                                       : FIT_RGBA16;
    const int channels = single ? 1 : std::min<int>(layout.samples, 4);
    const int bitsPerPixel = signedWide ? 32 * channels
                             : indexed  ? 8
                             : floating ? 24 // an alpha goes, as the stretch of the decoder's floats drops it
                                        : (deep ? 16 : 8) * channels;
    // Without the pixels, a bitmap that holds only a header tells the size, the type and the palette.
    FIBITMAP* bitmap =
        AllocateBitmap(withPixels, type, static_cast<int>(layout.width), static_cast<int>(layout.height), bitsPerPixel);
    Check(bitmap != nullptr, EError_NotEnoughMemory);
    try
    {
        if (floating || wideGrey)
        {
            if (indexed)
            {
                RGBQUAD* palette = FreeImage_GetPalette(bitmap);
                for (int level = 0; level < 256; ++level)
                    palette[level] = {static_cast<BYTE>(level), static_cast<BYTE>(level), static_cast<BYTE>(level), 0};
            }
            if (withPixels && wideGrey)
            {
                WideGreyLevels levels(bitmap, layout);
                ReadParts(tiff, layout, levels);
            }
            else if (withPixels)
            {
                FloatLevels levels(bitmap, layout);
                ReadParts(tiff, layout, levels);
                levels.Measured();
                ReadParts(tiff, layout, levels);
            }
            return bitmap;
        }
        if (indexed)
            FillPalette(tiff, layout, bitmap);
        SamplePlacer placer(bitmap, layout);
        if (withPixels)
            ReadParts(tiff, layout, placer);
    }
    catch (...)
    {
        FreeImage_Unload(bitmap);
        throw;
    }
    return bitmap;
}

} // namespace Veltrane::Ambrix::CommonFormats

#include "core/Core.h"
#include "core/engine/PixelConversion.h"
#include "core/engine/Sanitizers.h"
#include "support/FileBytes.h"
#include "support/Images.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>
extern "C"
{
#include <jbig.h>
#include <tiffio.h>
}

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::Testing;
using namespace std::string_literals;

namespace
{

std::string FromHex(std::string_view hex)
{
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

class ImageFiles : public testing::Test
{
protected:
    template <class Image>
    Image LoadBytes(const std::string& bytes) const
    {
        WriteFile(m_path, bytes);
        Image image;
        image.Load(m_path);
        return image;
    }

    TemporaryFolder m_folder;
    std::string m_path = m_folder.File("picture");
};

/// How far the process has grown since this was made, at its peak, in bytes.
class PeakMemory
{
public:
    PeakMemory()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_before = Kilobytes("VmRSS:");
    }

    int64_t Above() const { return (Kilobytes("VmHWM:") - m_before) * 1024; }

private:
    static int64_t Kilobytes(const std::string& key)
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with(key))
                return std::stoll(line.substr(key.size()));
        return 0;
    }

    int64_t m_before;
};

int64_t ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stoll(line.substr(6)) * 1024;
    return 0;
}

/// What a function returns when it runs in a child process, or -1 when the child fails.
int64_t InChild(const std::function<int64_t()>& function)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        const int64_t value = function();
        _exit(write(pipeEnds[1], &value, sizeof value) == sizeof value ? 0 : 1);
    }
    close(pipeEnds[1]);
    int64_t value = -1;
    if (child < 0 || read(pipeEnds[0], &value, sizeof value) != sizeof value)
        value = -1;
    close(pipeEnds[0]);
    int status = 0;
    if (child > 0 && (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0))
        value = -1;
    return value;
}

/// A sanitizer's allocator keeps what is freed, so that the peak says nothing of the code under test.
constexpr bool kUnderSanitizer = kAddressSanitizer || kThreadSanitizer;

// Small files of each format, written field by field in the layout that the format defines, that claim more than
// their bytes hold.

/// A zlib stream of zeros in one stored block: deflate at its least compact.
std::string StoredZeros(uint16_t count)
{
    const uint32_t adler = (count % 65521u) << 16 | 1; // sum of ones over zero bytes
    return "\x78\x01\x01"s + Little(count, 2) + Little(static_cast<uint16_t>(~count), 2) + std::string(count, '\0') +
           Big(adler, 4);
}

/// A zstd frame of zeros in blocks of one byte repeated, 128 kB each: zstd at its most compact.
std::string ZstdZeros(uint32_t blocks)
{
    std::string frame = "\x28\xb5\x2f\xfd\x00\x38"s; // no content size, a window of 128 kB
    for (uint32_t block = 0; block < blocks; ++block)
        frame += Little((128u << 10) << 3 | 1u << 1 | (block + 1 == blocks ? 1u : 0u), 3) + '\0';
    return frame;
}

/// The bytes of a strip of zeros as libtiff's encoder writes it: a width of samples of some bits, and rows.
std::string TiffStripOfZeros(const std::string& path, uint16_t compression, uint32_t width, uint32_t rows,
                             uint16_t bits = 8, uint16_t format = SAMPLEFORMAT_UINT)
{
    using File = std::unique_ptr<TIFF, decltype([](TIFF* tiff) { TIFFClose(tiff); })>;
    {
        const File file(TIFFOpen(path.c_str(), "w"));
        TIFFSetField(file.get(), TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(file.get(), TIFFTAG_IMAGELENGTH, rows);
        TIFFSetField(file.get(), TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(file.get(), TIFFTAG_SAMPLEFORMAT, format);
        TIFFSetField(file.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(file.get(), TIFFTAG_COMPRESSION, compression);
        TIFFSetField(file.get(), TIFFTAG_ROWSPERSTRIP, rows);
        std::vector<uint8_t> zeros(size_t{width} * bits / 8 * rows);
        TIFFWriteEncodedStrip(file.get(), 0, zeros.data(), static_cast<tmsize_t>(zeros.size()));
    }
    const File file(TIFFOpen(path.c_str(), "r"));
    std::string strip(static_cast<size_t>(TIFFRawStripSize(file.get(), 0)), '\0');
    TIFFReadRawStrip(file.get(), 0, strip.data(), static_cast<tmsize_t>(strip.size()));
    return strip;
}

/// A part's bytes, then as many parts again that share them.
std::vector<std::string> Shared(const std::string& part, size_t sharing)
{
    std::vector<std::string> parts(sharing + 1);
    parts[0] = part;
    return parts;
}

/// A BMP of indices into a grey palette, by default from black to white: a compression of 0 (none), 1 (RLE8) or 2
/// (RLE4), and its pixel data.
std::string Bmp(int32_t width, int32_t height, int bits, uint32_t compression, const std::string& pixels,
                const std::function<int(int)>& levelOf = {})
{
    std::string palette;
    for (int i = 0; i < (1 << bits); ++i)
        palette += std::string(3, static_cast<char>(levelOf ? levelOf(i) : i * 255 / ((1 << bits) - 1))) + '\0';
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size());
    return "BM"s + Little(offset + static_cast<uint32_t>(pixels.size()), 4) + Little(0, 4) + Little(offset, 4) +
           Little(40, 4) + Little(width, 4) + Little(height, 4) + Little(1, 2) + Little(bits, 2) +
           Little(compression, 4) + Little(static_cast<uint32_t>(pixels.size()), 4) + Little(2835, 4) +
           Little(2835, 4) + Little(1 << bits, 4) + Little(0, 4) + palette + pixels;
}

/// A PNG of 8-bit samples, grey (colour type 0) or RGB (2), whose image data is the given zlib stream.
std::string Png(uint32_t width, uint32_t height, int colourType, const std::string& data)
{
    return "\x89PNG\r\n\x1a\n"s +
           PngChunk("IHDR", Big(width, 4) + Big(height, 4) + '\x08' + static_cast<char>(colourType) + "\0\0\0"s) +
           PngChunk("IDAT", data) + PngChunk("IEND", "");
}

/// How a TIFF's pixels are laid out: bits a sample, samples a pixel, what they stand for (0 and 1 grey, 2 RGB, 3 a
/// palette's indices, 5 CMYK), whether each sample has a plane of its own (2), and the samples' kind (1 unsigned, 3
/// floating).
struct TiffLayout
{
    uint16_t bitsPerSample = 8, samples = 1, photometric = 1, planes = 1, format = 1;
    uint16_t extraSample = 0; ///< the kind of a last sample that is no colour: 1 associated alpha, 2 unassociated
};

/// A little-endian TIFF of strips, or of tiles of a side, each holding the bytes given, all with one compression (1
/// none, 5 LZW, 8 deflate, 32773 PackBits); grey of 8 bits unless a layout is given. A part given empty shares the
/// bytes of the one before it.
std::string Tiff(uint32_t width, uint32_t height, uint16_t compression, const std::vector<std::string>& parts,
                 uint32_t tileSide = 0, const TiffLayout& layout = {})
{
    const auto count = static_cast<uint32_t>(parts.size());
    std::vector<std::tuple<uint16_t, uint16_t, uint32_t, uint32_t>> entries = {{256, 4, 1, width},
                                                                               {257, 4, 1, height},
                                                                               {258, 3, 1, layout.bitsPerSample},
                                                                               {259, 3, 1, compression},
                                                                               {262, 3, 1, layout.photometric},
                                                                               {277, 3, 1, layout.samples},
                                                                               {284, 3, 1, layout.planes}};
    if (layout.format != 1)
        entries.push_back({339, 3, 1, layout.format});
    if (layout.extraSample != 0)
        entries.push_back({338, 3, 1, layout.extraSample});
    const uint32_t directorySize = 2 + 12 * (static_cast<uint32_t>(entries.size()) + (tileSide == 0 ? 3 : 4)) + 4;
    const uint32_t offsets = 8 + directorySize, counts = offsets + 4 * count, data = counts + 4 * count;
    const auto place = [&](uint32_t array, uint32_t single) { return count == 1 ? single : array; };
    std::string arrays, blobs, byteCounts;
    for (uint32_t i = 0, at = data, last = data; i < count; at += static_cast<uint32_t>(parts[i].size()), ++i)
    {
        last = parts[i].empty() && i > 0 ? last : at;
        arrays += Little(last, 4);
    }
    for (uint32_t i = 0, last = 0; i < count; ++i)
    {
        last = parts[i].empty() && i > 0 ? last : static_cast<uint32_t>(parts[i].size());
        byteCounts += Little(last, 4), blobs += parts[i];
    }
    arrays += byteCounts;
    const uint32_t firstCount = static_cast<uint32_t>(parts[0].size());
    if (tileSide == 0)
        entries.insert(entries.end(), {{273, 4, count, place(offsets, data)},
                                       {278, 4, 1, (height + count - 1) / count},
                                       {279, 4, count, place(counts, firstCount)}});
    else
        entries.insert(entries.end(), {{322, 4, 1, tileSide},
                                       {323, 4, 1, tileSide},
                                       {324, 4, count, place(offsets, data)},
                                       {325, 4, count, place(counts, firstCount)}});
    std::sort(entries.begin(), entries.end());
    std::string directory = Little(static_cast<uint32_t>(entries.size()), 2);
    for (const auto& [tag, type, number, value] : entries)
        directory += Little(tag, 2) + Little(type, 2) + Little(number, 4) + Little(value, 4);
    directory += Little(0, 4);
    directory.resize(directorySize, '\0');
    return "II*\0"s + Little(8, 4) + directory + arrays + blobs;
}

constexpr uint16_t kJbig = 34661; ///< the TIFF compression
constexpr TiffLayout kBilevel{.bitsPerSample = 1};

/// Bilevel rows of vertical stripes four pixels wide, eight pixels a byte, the first the highest bit.
std::vector<uint8_t> Stripes(int width, int height)
{
    std::vector<uint8_t> bits(static_cast<size_t>((width + 7) / 8 * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (x / 4 % 2 != 0)
                bits[y * ((width + 7) / 8) + x / 8] |= 0x80 >> x % 8;
    return bits;
}

/// A JBIG stream of one plane, as libjbig's encoder writes it and libtiff stores it: each byte's bits in turn.
std::string JbigStream(int width, int height, std::vector<uint8_t> bits)
{
    std::string stream;
    unsigned char* planes[] = {bits.data()};
    jbg_enc_state encoder;
    jbg_enc_init(
        &encoder, width, height, 1, planes,
        [](unsigned char* start, size_t length, void* out) {
            static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(start), length);
        },
        &stream);
    jbg_enc_out(&encoder);
    jbg_enc_free(&encoder);
    for (char& byte : stream)
    {
        uint8_t reversed = 0;
        for (int bit = 0; bit < 8; ++bit)
            reversed |= (static_cast<uint8_t>(byte) >> bit & 1) << (7 - bit);
        byte = static_cast<char>(reversed);
    }
    return stream;
}

/// A JPEG 2000 code stream of one grey component, or of more, in tiles of a side, of which those listed have a
/// tile-part, with the packet bytes given.
std::string Jpeg2000(uint32_t side, uint32_t tileSide, const std::vector<uint16_t>& tiles, const std::string& packets,
                     uint16_t components = 1)
{
    std::string stream = "\xff\x4f\xff\x51"s + Big(38 + 3 * components, 2) + Big(0, 2) + Big(side, 4) + Big(side, 4) +
                         Big(0, 8) + Big(tileSide, 4) + Big(tileSide, 4) + Big(0, 8) + Big(components, 2);
    for (uint16_t c = 0; c < components; ++c)
        stream += "\x07\x01\x01"s;
    stream += "\xff\x52"s + Big(12, 2) + '\0' + '\0' + Big(1, 2) + '\0' + "\x05\x04\x04\0\0"s;
    stream += "\xff\x5c"s + Big(19, 2) + '\x40' + std::string(16, '\x48');
    for (const uint16_t tile : tiles)
        stream += "\xff\x90"s + Big(10, 2) + Big(tile, 2) + Big(14 + static_cast<uint32_t>(packets.size()), 4) + '\0' +
                  '\x01' + "\xff\x93"s + packets;
    return stream + "\xff\xd9";
}

/// 256 kB of zeros in the xz stream that libtiff's LZMA codec reads, 172 bytes.
std::string Lzma256kZeros()
{
    return FromHex("fd377a585a000004e6d6b446020021011c00000010cf58cce3ffff006a5d00006ffdffffa3b7ff473e481572396151b8"
                   "9228e6a38607f9eee41e82d32fc53a3c014bb17ec98a8a4d2fa30dd97fa6e38c231153e05918c5758ae277f8b6947f0c"
                   "6ac0de744964e2e95c53b204d8f7440cab5f0d6d46e9e5c37688b79657acb64de1691d6fabfceb3a00000000fc389829"
                   "3ddf1b26000186018080100042b57270b1c467fb020000000004595a");
}

/// A code stream whose coding style is replaced: levels, code-block exponents and, where given, a precinct size for
/// every resolution.
std::string WithCodingStyle(std::string stream, uint8_t levels, uint8_t blockExponent, std::optional<uint8_t> precinct)
{
    const size_t at = stream.find("\xff\x52"s);
    std::string style = precinct ? "\x01"s : "\0"s;
    style += '\0' + Big(1, 2) + '\0' + char(levels) + char(blockExponent) + char(blockExponent) + "\0\0"s;
    if (precinct)
        style += std::string(levels + 1u, char(*precinct));
    return stream.replace(at, 14, "\xff\x52"s + Big(2 + static_cast<uint32_t>(style.size()), 2) + style);
}

/// A progressive JPEG of one 8 x 8 block a component, every coefficient 0, with a scan for each component and span of
/// coefficients given.
std::string ProgressiveJpeg(int components, const std::vector<std::tuple<int, int, int>>& scans)
{
    const auto segment = [](char marker, const std::string& body) {
        return "\xff"s + marker + Big(body.size() + 2, 2) + body;
    };
    std::string frame = '\x08' + Big(8, 2) + Big(8, 2) + char(components);
    for (int c = 1; c <= components; ++c)
        frame += char(c) + "\x11\0"s;
    // One code of one bit for a DC difference of 0 and one for the end of a block's coefficients.
    const std::string table = std::string(1, '\x01') + std::string(15, '\0') + '\0';
    std::string bytes = "\xff\xd8"s + segment('\xdb', '\0' + std::string(64, '\x01')) + segment('\xc2', frame) +
                        segment('\xc4', '\0' + table + '\x10' + table);
    for (const auto& [component, first, last] : scans)
        bytes += segment('\xda', "\x01"s + char(component) + '\0' + char(first) + char(last) + '\0') + '\x7f';
    return bytes + "\xff\xd9";
}

/// A bilevel TIFF of 64 x 32 pixels in CCITT Group 4 fax codes, as ImageMagick writes it: bands of 8 columns and 4
/// rows, black where their sum is odd.
std::string Group4Tiff()
{
    return FromHex(
        "49492a00600000003314cc53314cc5ffffff26a2998a662998bffffffe662998a662998bfffffe4d453314cc53317ffffffc"
        "cc53314cc53317fffffc9a8a662998a662fffffff998a662998a662ffffff93514cc53314cc5fffffff0010010000d000001"
        "0300010000004000000001010300010000002000000002010300010000000100000003010300010000000400000006010300"
        "01000000000000000a0103000100000001000000110104000100000008000000120103000100000001000000150103000100"
        "0000010000001601030001000000200000001701040001000000570000001c01030001000000010000002901030002000000"
        "0000010000000000");
}

bool IsGroup4Black(int x, int y)
{
    return (x / 8 + y / 4) % 2 == 1;
}

/// A classic little-endian TIFF with the value of an entry of its first directory changed.
std::string WithTiffEntry(std::string tiff, uint16_t tag, uint32_t value)
{
    const auto read = [&](size_t at, int size) {
        uint32_t number = 0;
        for (int i = size - 1; i >= 0; --i)
            number = number << 8 | static_cast<uint8_t>(tiff[at + size_t(i)]);
        return number;
    };
    const uint32_t directory = read(4, 4);
    for (uint32_t entry = 0, count = read(directory, 2); entry < count; ++entry)
    {
        const size_t at = directory + 2 + 12 * entry;
        if (read(at, 2) == tag)
            tiff.replace(at + 8, 4,
                         Little(value, read(at + 2, 2) == 3 ? 2 : 4) + std::string(read(at + 2, 2) == 3 ? 2 : 0, '\0'));
    }
    return tiff;
}

std::string WithoutLast(const std::string& bytes, size_t count)
{
    return bytes.substr(0, bytes.size() - count);
}

/// An arithmetic-coded JPEG of 16 x 16 grey levels, as cjpeg -arithmetic writes it.
std::string ArithmeticJpeg()
{
    return FromHex(
        "ffd8ffe000104a46494600010100000100010000ffdb0043000302020302020303030304030304050805050404050a0707060"
        "80c0a0c0c0b0a0b0b0d0e12100d0e110e0b0b1016101113141515150c0f171816141812141514ffc9000b08001000100101"
        "1100ffcc000600101005ffda0008010100003f00ff00dafc8567b9c14c492b1a8a63536bb56ba6908caecf8442e1e9370ead"
        "17055d5ae66eeeb6694761edfe60448db1eee62d75c2702760a82896ce8addceba917bc5952addfe7827a6e31bed7f02a662"
        "2ac3a1d863710e74c5266fd105427a9e19f08cfaeaea1c3d26eb6c0e2939d74e1b97fb093fc934c896f7414970676fe33b2"
        "4898040ffd9");
}

/// A JPEG's bytes with its frame, of the marker given, claiming another size.
std::string ClaimingSize(std::string jpeg, char marker, uint16_t width, uint16_t height)
{
    return jpeg.replace(jpeg.find("\xff"s + marker) + 5, 4, Big(height, 2) + Big(width, 2));
}

/// A JPEG of 16 x 16 pixels whose frame claims another size.
std::string JpegClaiming(const EBaseROI& small, const std::string& path, uint16_t width, uint16_t height)
{
    small.Save(path, EImageFileType_Jpeg);
    std::string bytes = ReadFile(path);
    const size_t frame = bytes.find("\xff\xc0");
    return bytes.substr(0, frame + 5) + Big(height, 2) + Big(width, 2) + bytes.substr(frame + 9);
}

} // namespace

TEST_F(ImageFiles, EachPixelTypeSurvivesEachLosslessFormatOrIsRefused)
{
    constexpr auto bmp = EImageFileType_Bmp, png = EImageFileType_Png, tiff = EImageFileType_Tiff,
                   own = EImageFileType_Serialized;
    const std::map<EImageType, std::set<EImageFileType>> holders = {
        {EImageType_BW1, {bmp, png, tiff, own}}, {EImageType_BW8, {bmp, png, tiff, own}},
        {EImageType_BW16, {png, tiff, own}},     {EImageType_BW32, {tiff, own}},
        {EImageType_C24, {bmp, png, tiff, own}}, {EImageType_C24A, {bmp, png, tiff, own}},
        {EImageType_C48, {png, tiff, own}},      {EImageType_SubPixel64, {own}},
    };
    testing::internal::CaptureStderr();
    for (const auto& [type, formats] : holders)
    {
        for (const EImageFileType format : {bmp, png, tiff, own})
        {
            SCOPED_TRACE(testing::Message() << "type " << type << ", format " << format);
            const auto image = MakeImageOfType(type), loaded = MakeImageOfType(type);
            image->SetSize(37, 5);
            FillRandom(*image, format);
            if (!formats.contains(format))
            {
                EXPECT_ERROR(image->Save(m_path, format), EError_InvalidImageType);
                continue;
            }
            image->Save(m_path, format);
            loaded->Load(m_path);
            EXPECT_TRUE(SamePixels(*loaded, *image));
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ImageFiles, LossyFormatsStayCloseAndCheckTheirQuality)
{
    EImageC24 image = MakeImage<EC24>(65, 64, [](int x, int y) { return EC24(2 * x, 3 * y, 90); }), loaded;
    image.SaveJpeg(m_path, 100);
    loaded.Load(m_path);
    EXPECT_TRUE(SamePixels(loaded, image, 6));
    const auto bestSize = std::filesystem::file_size(m_path);
    image.SaveJpeg(m_path, 0);
    EXPECT_LT(std::filesystem::file_size(m_path), bestSize / 2);

    image.SaveJpeg2K(m_path, 2);
    loaded.Load(m_path);
    EXPECT_TRUE(SamePixels(loaded, image, 2));
    EXPECT_ERROR(EImageBW8(32, 32).SaveJpeg2K(m_path), EError_Ok);
    EXPECT_ERROR(EImageBW8(32, 31).SaveJpeg2K(m_path), EError_InvalidImage);
    EXPECT_ERROR(image.SaveJpeg(m_path, 101), EError_InvalidQuality);
    EXPECT_ERROR(image.SaveJpeg2K(m_path, 513), EError_InvalidQuality);
}

TEST_F(ImageFiles, FilesOfOtherProgramsLoadWithTheirTrueLevels)
{
    // PNG files of 1 x 2 or 2 x 1 pixels.
    const std::string redAboveBlue =
        FromHex("89504e470d0a1a0a0000000d494844520000000100000002080200000016e321700000000d49444154789c63f8cf0002"
                "ff01080001ffd990bb350000000049454e44ae426082");
    const std::string redAboveBlueIn48Bits =
        FromHex("89504e470d0a1a0a0000000d49484452000000010000000210020000004673fd330000001049444154789c63f8ff9f01"
                "06feff07001bf203fd05f050d90000000049454e44ae426082");
    const std::string whiteThenBlackIn1Bit =
        FromHex("89504e470d0a1a0a0000000d4948445200000002000000010100000000dc5942270000000a49444154789c6368000000"
                "82008177cd72b60000000049454e44ae426082");
    const std::string paletteOf200Then17 =
        FromHex("89504e470d0a1a0a0000000d4948445200000002000000010403000000060c62b900000006504c5445111111c8c8c8d1"
                "e836050000000a49444154789c6310000000120011a556c74e0000000049454e44ae426082");

    for (const std::string& file : {redAboveBlue, redAboveBlueIn48Bits})
    {
        const auto colors = LoadBytes<EImageC24>(file);
        EXPECT_EQ(colors.GetPixel(0, 0), EC24(255, 0, 0));
        EXPECT_EQ(colors.GetPixel(0, 1), EC24(0, 0, 255));
        EXPECT_EQ(Zarn::GetFilePixelType(m_path), EImageType_C24);
    }
    EXPECT_EQ(LoadBytes<EImageBW8>(redAboveBlue).GetPixel(0, 0), EBW8(76));
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(whiteThenBlackIn1Bit),
                           MakeImage(2, 1, [](int x, int) { return x ? 0 : 255; })));
    EXPECT_TRUE(
        SamePixels(LoadBytes<EImageBW8>(paletteOf200Then17), MakeImage(2, 1, [](int x, int) { return x ? 17 : 200; })));
    EXPECT_EQ(Zarn::GetFilePixelType(m_path), EImageType_BW8);
    // A byte an index, into a grey palette from white to black.
    const std::string inverted = Bmp(4, 1, 8, 0, "\x00\x01\x7f\xff"s, [](int index) { return 255 - index; });
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(inverted), MakeImage(4, 1, [](int x, int) {
                               return std::array{255, 254, 128, 0}[x];
                           })));
    // Levels of (16 x + 5 y) mod 256, coded at a quality of 90.
    const auto arithmetic = LoadBytes<EImageBW8>(ArithmeticJpeg());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_NEAR(arithmetic.GetPixel(x, y).Value, (16 * x + 5 * y) % 256, 12) << x << ", " << y;
    // Nibbles into a palette whose every index is its own level.
    const std::string darkNibbles = Bmp(3, 1, 4, 0, "\x12\x30\0\0"s, [](int index) { return index; });
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(darkNibbles), MakeImage(3, 1, [](int x, int) { return x + 1; })));
}

TEST_F(ImageFiles, BmpWithAVersion5HeaderLoads)
{
    constexpr size_t kPixelOffset = 10, kHeaderSize = 14, kHeaderEnd = 54, kAdded = 84;
    const std::string path = m_folder.File("long.bmp");
    const EImageBW8 image = RandomImage(5, 3);
    image.Save(path);
    std::string bytes = ReadFile(path).insert(kHeaderEnd, kAdded, '\0');
    bytes[kPixelOffset] += kAdded;
    bytes[kHeaderSize] += kAdded;
    WriteFile(path, bytes);

    EImageBW8 loaded;
    loaded.Load(path);
    EXPECT_TRUE(SamePixels(loaded, image));
}

TEST_F(ImageFiles, A32BitBmpTakesItsColoursByItsOwnMasks)
{
    // Red in the lowest byte of each pixel's word, one row from the top down: masks after a version 3 header, and
    // within a version 4 one.
    const std::array colours = {EC24(10, 20, 30), EC24(200, 100, 50), EC24(0, 255, 0), EC24(1, 2, 3)};
    std::string pixels;
    for (const EC24& colour : colours)
        pixels += std::string{char(colour.C0), char(colour.C1), char(colour.C2), '\xff'};
    const std::string masks = Little(0xFF, 4) + Little(0xFF00, 4) + Little(0xFF0000, 4);
    const auto header = [&](uint32_t size) {
        return Little(size, 4) + Little(4, 4) + Little(uint32_t(-1), 4) + Little(1, 2) + Little(32, 2) + Little(3, 4) +
               Little(pixels.size(), 4) + Little(2835, 4) + Little(2835, 4) + Little(0, 8) + masks;
    };
    for (const std::string& info : {header(40), header(108) + Little(0xFF000000, 4) + "BGRs" + std::string(48, '\0')})
    {
        const auto offset = static_cast<uint32_t>(14 + info.size());
        const std::string bytes =
            "BM"s + Little(offset + pixels.size(), 4) + Little(0, 4) + Little(offset, 4) + info + pixels;
        const auto loaded = LoadBytes<EImageC24>(bytes);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(loaded.GetPixel(x, 0), colours[size_t(x)])
                << x << ", header and masks of " << info.size() << " bytes";
    }
}

/// A BMP of one row from the top down, with an information header of its own, the bytes that follow it (masks, a
/// palette) and its pixels.
std::string BmpWithHeader(const std::string& info, const std::string& between, const std::string& pixels)
{
    const auto offset = static_cast<uint32_t>(14 + info.size() + between.size());
    return "BM"s + Little(offset + pixels.size(), 4) + Little(0, 4) + Little(offset, 4) + info + between + pixels;
}

/// The first 40 bytes of a Windows or OS/2 2.x information header of a size, for a row of pixels.
std::string InfoHeader(uint32_t size, int width, int bits, uint32_t compression, uint32_t imageBytes)
{
    return Little(size, 4) + Little(static_cast<uint32_t>(width), 4) + Little(uint32_t(-1), 4) + Little(1, 2) +
           Little(static_cast<uint32_t>(bits), 2) + Little(compression, 4) + Little(imageBytes, 4) + Little(2835, 4) +
           Little(2835, 4) + Little(0, 8);
}

TEST_F(ImageFiles, BmpsOfEveryHeaderAndMaskLoadTheirOwnColours)
{
    const std::array colours = {EC24(0, 17, 34), EC24(255, 136, 51), EC24(0, 255, 0), EC24(85, 170, 238)};
    const auto words = [&](auto word, int bytes) {
        std::string pixels;
        for (const EC24& colour : colours)
            pixels += Little(word(colour), bytes);
        return pixels;
    };
    const auto masks = [](std::initializer_list<uint32_t> each) {
        std::string bytes;
        for (const uint32_t mask : each)
            bytes += Little(mask, 4);
        return bytes;
    };
    // Four bits a colour: each level above is a multiple of 17.
    const std::string x444 = words([](EC24 c) { return (c.C0 / 17) << 8 | (c.C1 / 17) << 4 | c.C2 / 17; }, 2);
    const std::string argb4444 =
        words([](EC24 c) { return 0xF000u | (c.C0 / 17) << 8 | (c.C1 / 17) << 4 | c.C2 / 17; }, 2);
    const std::string rgba32 = words([](EC24 c) { return uint32_t(c.C0) << 24 | c.C1 << 16 | c.C2 << 8 | 0xFF; }, 4);
    std::string palette, indices;
    for (size_t i = 0; i < colours.size(); ++i)
        palette += std::string{char(colours[i].C2), char(colours[i].C1), char(colours[i].C0), '\0'},
            indices += static_cast<char>(i);
    const std::string v5Rest = "BGRs"s + std::string(48, '\0') + std::string(16, '\0');
    const std::pair<const char*, std::string> cases[] = {
        {"16-bit x-4-4-4 behind a version 3 header",
         BmpWithHeader(InfoHeader(40, 4, 16, 3, 8), masks({0xF00, 0xF0, 0xF}), x444)},
        {"16-bit 4-4-4-4 with alpha in a version 5 header",
         BmpWithHeader(InfoHeader(124, 4, 16, 3, 8) + masks({0xF00, 0xF0, 0xF, 0xF000}) + v5Rest, "", argb4444)},
        {"32-bit alpha bit fields behind a version 3 header",
         BmpWithHeader(InfoHeader(40, 4, 32, 6, 16), masks({0xFF000000, 0xFF0000, 0xFF00, 0xFF}), rgba32)},
        {"16-bit x-4-4-4 in a header of 56 bytes",
         BmpWithHeader(InfoHeader(56, 4, 16, 3, 8) + masks({0xF00, 0xF0, 0xF, 0}), "", x444)},
        {"8-bit palette behind an OS/2 2.x header",
         BmpWithHeader(InfoHeader(64, 4, 8, 0, 4) + std::string(24, '\0'), palette, indices)},
        {"8-bit palette behind an OS/2 2.x header of 16 bytes",
         BmpWithHeader(InfoHeader(16, 4, 8, 0, 4).substr(0, 16), palette, indices)},
        {"8-bit palette behind an OS/2 2.x header of 36 bytes",
         BmpWithHeader(InfoHeader(36, 4, 8, 0, 4).substr(0, 36), palette, indices)},
    };
    for (const auto& [name, bytes] : cases)
    {
        const auto loaded = LoadBytes<EImageC24>(bytes);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(loaded.GetPixel(x, 0), colours[size_t(x)]) << name << ", pixel " << x;
    }
    WriteFile(m_path, BmpWithHeader(InfoHeader(64, 4, 24, 4, 12) + std::string(24, '\0'), "", std::string(12, '\0')));
    EXPECT_THAT([&] { EImageC24().Load(m_path); },
                testing::ThrowsMessage<EException>(testing::HasSubstr("OS/2 BMP file coded in Huffman 1D or RLE24")));
}

TEST_F(ImageFiles, JpegsOfCodingsThatTheDecoderLacksAreNamedNotCalledDamaged)
{
    const std::string path = m_folder.File("baseline.jpg");
    RandomImage(16, 16).Save(path, EImageFileType_Jpeg);
    const std::string baseline = ReadFile(path);
    const size_t frame = baseline.find("\xff\xc0");
    const auto withMarker = [&](char marker) { return std::string(baseline).replace(frame + 1, 1, 1, marker); };
    const std::pair<std::string, std::string> cases[] = {
        {withMarker('\xc3'), "A lossless JPEG file cannot be read"},
        {withMarker('\xcb'), "A lossless JPEG file cannot be read"},
        {withMarker('\xc5'), "A hierarchical JPEG file cannot be read"},
        {std::string(baseline).replace(frame + 4, 1, 1, '\x0c'), "A JPEG file of 12-bit samples cannot be read"},
    };
    for (const auto& [bytes, message] : cases)
    {
        WriteFile(m_path, bytes);
        EXPECT_THAT([&] { EImageBW8().Load(m_path); }, testing::ThrowsMessage<EException>(testing::HasSubstr(message)));
    }
}

TEST_F(ImageFiles, BadFileIsReportedQuietlyAndLeavesTheImageAlone)
{
    const EImageBW8 before = RandomImage(64, 64);
    EImageBW8 image = before;
    testing::internal::CaptureStderr();

    EXPECT_ERROR(image.Load(m_path), EError_CouldNotOpenFile);
    EXPECT_ERROR(image.Load(m_folder.Path()), EError_CouldNotOpenFile);
    for (const std::string& foreign : {""s, "Dear reader, this is a letter."s})
    {
        WriteFile(m_path, foreign);
        EXPECT_ERROR(image.Load(m_path), EError_UnknownFileFormat);
        EXPECT_ERROR(Zarn::GetFilePixelType(m_path), EError_UnknownFileFormat);
    }
    for (const EImageFileType format : {EImageFileType_Bmp, EImageFileType_Jpeg, EImageFileType_Jpeg2000,
                                        EImageFileType_Png, EImageFileType_Tiff, EImageFileType_Serialized})
    {
        RandomImage(128, 128, 2).Save(m_path, format);
        std::filesystem::resize_file(m_path, std::filesystem::file_size(m_path) * 3 / 4);
        EXPECT_ERROR(image.Load(m_path), EError_FileErrorWhileReading) << ", format " << format;
    }
    WriteFile(m_path, FromHex("4501014501000000ffffff7fffffff7fffffff7f"));
    EXPECT_ERROR(image.Load(m_path), EError_FileErrorWhileReading);

    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(SamePixels(image, before));
}

TEST_F(ImageFiles, AFileThatLacksItsDataOrClaimsMoreThanAnImageHoldsIsRefusedBeforeItIsDecoded)
{
    constexpr uint32_t kHuge = 40000; // 1.6 GB of grey levels, which an image can hold
    const std::string zeros = StoredZeros(200);
    const std::string rle8Rows = "\xff\x10\xff\x10"s; // two runs of 255 pixels, and no more
    struct Case
    {
        const char* name;
        std::string bytes;
        EError asGrey, asColour;
    };
    const Case cases[] = {
        {"BMP beyond the limit", Bmp(2'000'000, 2'000'000, 8, 0, std::string(100, '\0')), EError_ImageTooLarge,
         EError_ImageTooLarge},
        {"RLE8 BMP cut short", Bmp(kHuge, kHuge, 8, 1, rle8Rows), EError_FileErrorWhileReading, EError_ImageTooLarge},
        {"RLE8 BMP ended at once", Bmp(kHuge, kHuge, 8, 1, "\0\x01"s), EError_FileErrorWhileReading,
         EError_ImageTooLarge},
        {"RLE4 BMP that jumps its rows", Bmp(64, 64, 4, 2, "\x40\x11\0\x02\0\x3f\0\x01"s), EError_FileErrorWhileReading,
         EError_FileErrorWhileReading},
        {"PNG without data", Png(kHuge, kHuge, 0, ""), EError_FileErrorWhileReading, EError_ImageTooLarge},
        {"PNG with a little data", Png(kHuge, kHuge, 0, zeros), EError_FileErrorWhileReading, EError_ImageTooLarge},
        {"colour PNG beyond the limit", Png(60000, 60000, 2, zeros), EError_ImageTooLarge, EError_ImageTooLarge},
        {"JPEG of one block row", JpegClaiming(EImageBW8(16, 16), m_folder.File("small.jpg"), kHuge, kHuge),
         EError_FileErrorWhileReading, EError_ImageTooLarge},
        {"arithmetic-coded JPEG of one block row", ClaimingSize(ArithmeticJpeg(), '\xc9', kHuge, kHuge),
         EError_FileErrorWhileReading, EError_ImageTooLarge},
        {"colour JPEG beyond the limit", JpegClaiming(EImageC24(16, 16), m_folder.File("small.jpg"), kHuge, kHuge),
         EError_ImageTooLarge, EError_ImageTooLarge},
        {"progressive JPEG cut before its end", WithoutLast(ProgressiveJpeg(1, {{1, 0, 0}, {1, 1, 63}}), 2),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        {"progressive JPEG without scans", ProgressiveJpeg(1, {}), EError_FileErrorWhileReading,
         EError_FileErrorWhileReading},
        {"progressive colour JPEG lacking its colours", ProgressiveJpeg(3, {{1, 0, 0}, {1, 1, 63}}),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        {"TIFF strip too short", Tiff(kHuge, kHuge, 1, {std::string(200, '\x80')}), EError_FileErrorWhileReading,
         EError_ImageTooLarge},
        {"deflate TIFF strip", Tiff(kHuge, kHuge, 8, {zeros}), EError_FileErrorWhileReading, EError_ImageTooLarge},
        {"PackBits TIFF strips", Tiff(kHuge, kHuge, 32773, std::vector(4, "\x81\0"s)), EError_FileErrorWhileReading,
         EError_ImageTooLarge},
        {"LZW TIFF strip", Tiff(kHuge, kHuge, 5, {"\x80\x00\x20\x20"s}), EError_FileErrorWhileReading,
         EError_ImageTooLarge},
        {"TIFF tiles", Tiff(kHuge, kHuge, 8, {zeros}, 256), EError_FileErrorWhileReading, EError_ImageTooLarge},
        // A codec that libtiff lacks is named, and one whose bytes may stand for any number of samples is decoded
        // before the picture is made: each cost gigabytes before it was refused.
        {"TIFF in JPEG 2000, which libtiff lacks", Tiff(kHuge, kHuge, 34712, {zeros}), EError_UnknownFileFormat,
         EError_ImageTooLarge},
        {"TIFF in T.43, which libtiff lacks", Tiff(kHuge, kHuge, 10, {zeros}), EError_UnknownFileFormat,
         EError_ImageTooLarge},
        {"zstd TIFF strip", Tiff(kHuge, kHuge, 50000, {zeros}), EError_FileErrorWhileReading, EError_ImageTooLarge},
        {"LZMA TIFF strip", Tiff(kHuge, kHuge, 34925, {zeros}), EError_FileErrorWhileReading, EError_ImageTooLarge},
        {"LZMA TIFF strip of 256 kB", Tiff(kHuge, kHuge, 34925, {Lzma256kZeros()}), EError_FileErrorWhileReading,
         EError_ImageTooLarge},
        {"TIFF tile far larger than its picture", Tiff(16, 16, 1, {std::string(256, '\0')}, 32768),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        {"deflate TIFF tile far larger than its picture, too short for its rows", Tiff(16, 16, 8, {zeros}, 32768),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        // Strips that share their bytes hold no more than those bytes: each strip alone could be decoded from them.
        {"deflate TIFF strips sharing one stream",
         Tiff(kHuge, 496 * 50, 8, Shared(TiffStripOfZeros(m_folder.File("strip.tif"), 8, kHuge, 50), 495)),
         EError_FileErrorWhileReading, EError_ImageTooLarge},
        {"zstd TIFF strips sharing one stream", Tiff(kHuge, kHuge, 50000, Shared(ZstdZeros(1000), 12)),
         EError_FileErrorWhileReading, EError_ImageTooLarge},
        {"deflate TIFF tiles sharing one stream",
         Tiff(kHuge, kHuge, 8, Shared(TiffStripOfZeros(m_folder.File("tile.tif"), 8, 256, 256), 157 * 157 - 1), 256),
         EError_FileErrorWhileReading, EError_ImageTooLarge},
        {"zstd TIFF strips of floats sharing one stream",
         Tiff(22000, 22000, 50000, Shared(ZstdZeros(1000), 87), 0, {.bitsPerSample = 32, .format = 3}),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        {"TIFF rows sharing one row", Tiff(56568, 7071, 1, Shared(std::string(56568, '\0'), 7070)),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        {"zstd TIFF strip of zeros beyond what its blocks hold", Tiff(kHuge, kHuge, 50000, {ZstdZeros(4)}),
         EError_FileErrorWhileReading, EError_ImageTooLarge},
        {"fax TIFF strip cut short", WithTiffEntry(Group4Tiff(), 279, 20), EError_FileErrorWhileReading,
         EError_FileErrorWhileReading},
        {"fax TIFF strip cut short of its last rows", WithTiffEntry(Group4Tiff(), 279, 60),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        {"fax TIFF of one strip claiming far more rows",
         WithTiffEntry(WithTiffEntry(WithTiffEntry(Group4Tiff(), 256, kHuge), 257, kHuge), 278, kHuge),
         EError_FileErrorWhileReading, EError_ImageTooLarge},
        {"TIFF strip beyond the file", Tiff(64, 64, 1, {std::string(4096, '\x80')}).substr(0, 1000),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        {"PNG whose text claims a gigabyte", Png(4, 4, 0, "").substr(0, 33) + Big(1u << 30, 4) + "tEXt"s,
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        {"JBIG TIFF whose stream claims a larger picture", // 40,000 x 40,000, its bits turned
         Tiff(40, 30, kJbig, {JbigStream(40, 30, Stripes(40, 30)).replace(4, 8, "\0\0\x39\x02\0\0\x39\x02"s)}, 0,
              kBilevel),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        // 0x7FFFFFF0 a side, which the decoder fails to allocate and then stops the process: pages that no one
        // touches would hide a smaller claim.
        {"JBIG TIFF whose stream claims a picture that no allocation holds",
         Tiff(40, 30, kJbig, {JbigStream(40, 30, Stripes(40, 30)).replace(4, 8, "\xfe\xff\xff\x0f\xfe\xff\xff\x0f"s)},
              0, kBilevel),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        {"JPEG 2000 lacking tiles", Jpeg2000(2048, 256, {0, 1, 2}, "\x80\x40"s), EError_FileErrorWhileReading,
         EError_FileErrorWhileReading},
        {"JPEG 2000 beyond the limit", Jpeg2000(kHuge, kHuge, {0}, "\x80\x40"s), EError_ImageTooLarge,
         EError_ImageTooLarge},
        {"JPEG 2000 of one packet for six resolutions", Jpeg2000(20000, 20000, {0}, "\x80\x40"s),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        {"JPEG 2000 of a hundred components with the packets of one", Jpeg2000(2000, 2000, {0}, "\x80\x40"s, 100),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        {"JPEG 2000 of 16,384 components", Jpeg2000(1000, 1000, {0}, std::string(16384, '\x80'), 16384),
         EError_ImageTooLarge, EError_ImageTooLarge},
        // What the decoder keeps for each precinct and code block: the packets of millions of precincts cannot lie
        // in a few bytes, and code blocks of 4 x 4 pixels cost more than the picture.
        {"JPEG 2000 of one-pixel precincts", WithCodingStyle(Jpeg2000(8000, 8000, {0}, "\x80\x40"s), 0, 0, 0x00),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        {"JPEG 2000 of 2 x 2 precincts over five levels",
         WithCodingStyle(Jpeg2000(8000, 8000, {0}, "\x80\x40"s), 5, 4, 0x11), EError_FileErrorWhileReading,
         EError_FileErrorWhileReading},
        {"JPEG 2000 of one-pixel precincts at 2000 x 2000",
         WithCodingStyle(Jpeg2000(2000, 2000, {0}, "\x80\x40"s), 0, 0, 0x00), EError_FileErrorWhileReading,
         EError_FileErrorWhileReading},
        // Found by fuzzing: precincts of 2 x 2 below the full resolution, whole ones at it, which cost gigabytes of
        // precincts unless they are weighed.
        {"JPEG 2000 of 2 x 2 precincts below two resolutions of whole ones",
         FromHex("ff4fff510029000000001f4000001f40000000000000000000001f4000001f4000000000000000000001070101ff52001201"
                 "00000100050000000111111111ff7fff5c00134040404040404040404040404040404040ff90000a0000000000160001ff93"
                 "0000000000000000ffd9"),
         EError_FileErrorWhileReading, EError_FileErrorWhileReading},
        {"JPEG 2000 in code blocks of 4 x 4",
         WithCodingStyle(Jpeg2000(20000, 20000, {0}, std::string(8, 0)), 5, 0, std::nullopt), EError_ImageTooLarge,
         EError_ImageTooLarge},
    };

    testing::internal::CaptureStderr();
    const EImageBW8 before = RandomImage(8, 8);
    for (const auto& [name, bytes, asGrey, asColour] : cases)
    {
        WriteFile(m_path, bytes);
        EImageBW8 grey = before;
        EXPECT_ERROR(grey.Load(m_path), asGrey) << name;
        EXPECT_TRUE(SamePixels(grey, before)) << name;
        EImageC24 colour;
        EXPECT_ERROR(colour.Load(m_path), asColour) << name;
        if (kUnderSanitizer)
            continue;
        // In a fresh process, so that the peak is this load's alone, and under a limit that keeps a load which went
        // wrong from taking the machine: within it, a decoder's allocation that fails ends its load early.
        const auto start = std::chrono::steady_clock::now();
        const int64_t peak = InChild([&] {
            const rlimit limit{rlim_t{4} << 30, rlim_t{4} << 30};
            setrlimit(RLIMIT_AS, &limit);
            const PeakMemory memory;
            ErrorOf([&] { EImageBW8().Load(m_path); });
            ErrorOf([&] { EImageC24().Load(m_path); });
            return memory.Above();
        });
        EXPECT_GE(peak, 0) << name;
        EXPECT_LT(peak, 16 << 20) << name;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5) << name;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A strip shared by others, as a writer stores one blank strip for the blank bands of a picture, is read for each; and
// a zstd tile far larger than its picture is decoded only as far as the picture's rows, 16 of 16,384.
TEST_F(ImageFiles, StripsThatShareTheirBytesAndTilesBeyondThePictureLoad)
{
    constexpr uint32_t kSide = 64, kRows = 8;
    std::vector<std::string> strips;
    for (uint32_t strip = 0; strip < kSide / kRows; ++strip)
        strips.push_back(strip < 4    ? std::string(kSide * kRows, static_cast<char>(strip * 20 + 10))
                         : strip == 4 ? std::string(kSide * kRows, '\0')
                                      : "");
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(Tiff(kSide, kSide, 1, strips)), MakeImage(kSide, kSide, [](int, int y) {
                               const int strip = y / static_cast<int>(kRows);
                               return strip < 4 ? strip * 20 + 10 : 0;
                           })));

    for (const uint32_t tileSide : {2048u, 16384u})
    {
        const std::string tile = ZstdZeros(static_cast<uint32_t>(uint64_t{tileSide} * tileSide >> 17));
        WriteFile(m_path, Tiff(16, 16, 50000, {tile}, tileSide));
        const auto start = std::chrono::steady_clock::now();
        const int64_t peak = InChild([&] {
            const PeakMemory memory;
            EImageBW8 grey;
            const EError error = ErrorOf([&] { grey.Load(m_path); });
            return error == EError_Ok && SamePixels(grey, MakeImage(16, 16, [](int, int) { return 0; }))
                       ? memory.Above()
                       : -int64_t{error} - 1;
        });
        EXPECT_GE(peak, 0) << tileSide;
        if (!kUnderSanitizer)
            EXPECT_LT(peak, 100 << 20) << tileSide;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5) << tileSide;
    }
}

// A valid picture that the process has no room for is refused as such, not as a damaged file: the decoder's bitmap of
// 4 bytes a pixel, 400 MB, under a limit of 256 MB.
TEST_F(ImageFiles, APictureThatMemoryCannotHoldIsRefusedForIt)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "a sanitizer's allocator ends the process where an allocation passes the limit";
    using File = std::unique_ptr<TIFF, decltype([](TIFF* tiff) { TIFFClose(tiff); })>;
    {
        const File file(TIFFOpen(m_path.c_str(), "w"));
        ASSERT_TRUE(file);
        TIFF* const tiff = file.get();
        constexpr uint32_t kSide = 10000, kRows = 100;
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kSide);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kSide);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 32);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kRows);
        std::vector<uint8_t> zeros(size_t{kSide} * 4 * kRows);
        for (uint32_t strip = 0; strip < kSide / kRows; ++strip)
            ASSERT_GT(TIFFWriteEncodedStrip(tiff, strip, zeros.data(), static_cast<tmsize_t>(zeros.size())), 0);
    }
    const int64_t error = InChild([&] {
        const rlimit limit{rlim_t{256} << 20, rlim_t{256} << 20};
        setrlimit(RLIMIT_AS, &limit);
        return int64_t{ErrorOf([&] { EImageC24().Load(m_path); })};
    });
    EXPECT_EQ(error, EError_NotEnoughMemory);
}

TEST_F(ImageFiles, TiffLayoutsThatTheDecoderWouldWriteBeyondItsBitmapAreReadOrRefusedByName)
{
    // Each file holds every byte that its layout needs. Loaded in a child process, since the decoder stops the process
    // on each of these. Bilevel pixels in a plane of their own are one plane, which loads.
    const std::tuple<const char*, TiffLayout, EError> cases[] = {
        {"bilevel pixels in a plane of their own", {.bitsPerSample = 1, .planes = 2}, EError_Ok},
        {"bilevel pixels of eight samples", {.bitsPerSample = 1, .samples = 8}, EError_UnknownFileFormat},
        {"floating CMYK", {.bitsPerSample = 32, .samples = 4, .photometric = 5, .format = 3}, EError_UnknownFileFormat},
    };
    constexpr uint32_t kWidth = 16, kHeight = 8;
    for (const auto& [name, layout, error] : cases)
    {
        const uint32_t samplesInStrip = layout.planes == 2 ? 1 : layout.samples;
        const std::string strip((kWidth * samplesInStrip * layout.bitsPerSample + 7) / 8 * kHeight, '\x5a');
        WriteFile(m_path, Tiff(kWidth, kHeight, 1, {strip}, 0, layout));
        EXPECT_EQ(InChild([&] { return int64_t{ErrorOf([&] { EImageBW8().Load(m_path); })}; }), error) << name;
        EXPECT_EQ(InChild([&] { return int64_t{ErrorOf([&] { EImageC24().Load(m_path); })}; }), error) << name;
    }
    const auto bilevel = LoadBytes<EImageBW8>(
        Tiff(kWidth, kHeight, 1, {std::string(2 * kHeight, '\x5a')}, 0, {.bitsPerSample = 1, .planes = 2}));
    EXPECT_TRUE(
        SamePixels(bilevel, MakeImage(kWidth, kHeight, [](int x, int) { return 0x5a << x % 8 & 0x80 ? 255 : 0; })));
    // The layouts that it reads stay: bilevel, RGB, CMYK, floating grey.
    for (const TiffLayout& layout :
         {TiffLayout{.bitsPerSample = 1}, TiffLayout{.samples = 3, .photometric = 2},
          TiffLayout{.samples = 4, .photometric = 5}, TiffLayout{.bitsPerSample = 32, .format = 3}})
    {
        const std::string strip((kWidth * layout.samples * layout.bitsPerSample + 7) / 8 * kHeight, '\x5a');
        WriteFile(m_path, Tiff(kWidth, kHeight, 1, {strip}, 0, layout));
        EXPECT_EQ(ErrorOf([&] { EImageC24().Load(m_path); }), EError_Ok)
            << layout.bitsPerSample << " x " << layout.samples;
    }
    // Two layouts that the decoder would read wrong are refused, and say so.
    const std::tuple<const char*, std::string, const char*> wrong[] = {
        {"tiled CMYK",
         Tiff(kWidth, kHeight, 1, {std::string(16 * 16 * 4, '\x5a')}, 16, {.samples = 4, .photometric = 5}),
         "tiled CMYK"},
        {"JPEG with associated alpha",
         Tiff(kWidth, kHeight, 7, {std::string(64, '\x5a')}, 0, {.samples = 4, .photometric = 2, .extraSample = 1}),
         "associated alpha"},
    };
    for (const auto& [name, bytes, told] : wrong)
    {
        WriteFile(m_path, bytes);
        for (const auto& load : std::initializer_list<std::function<void()>>{[&] { EImageC24().Load(m_path); },
                                                                             [&] { Zarn::GetFilePixelType(m_path); }})
            try
            {
                load();
                ADD_FAILURE() << name << " loaded";
            }
            catch (const EException& exception)
            {
                EXPECT_EQ(exception.GetError(), EError_UnknownFileFormat) << name;
                EXPECT_THAT(exception.What(), testing::HasSubstr(told)) << name;
            }
    }

    // One sample said to lie in planes of its own, which for one sample is the same layout, as tiffcp -p separate
    // writes it, without the count of samples: 8 x 4 levels of 30 x + y.
    const std::string planar =
        FromHex("49492a0028000000001e3c5a7896b4d2011f3d5b7997b5d302203e5c7a98b6d403213f5d7b99b7d50a00000103000100"
                "0000080000000101030001000000040000000201030001000000080000000301030001000000010000000601030001000000"
                "010000001101040001000000080000001201030001000000010000001601030001000000040000001701040001000000200000"
                "001c010300010000000200000000000000");
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(planar), MakeImage(8, 4, [](int x, int y) { return 30 * x + y; })));
}

TEST_F(ImageFiles, AJpeg2000TileOfEmptyPacketsIsFlatAtTheLevelShift)
{
    // Six resolutions of one layer, each packet the single zero bit that says it holds no code block, bare or between
    // the markers of its start and of its header's end.
    std::string marked;
    for (int packet = 0; packet < 6; ++packet)
        marked += "\xff\x91\x00\x04\x00"s + char(packet) + '\0' + "\xff\x92"s;
    std::string withMarkers = Jpeg2000(64, 64, {0}, marked);
    withMarkers[withMarkers.find("\xff\x52") + 4] = '\x06'; // the coding style says that they stand there
    const auto flat = MakeImage(64, 64, [](int, int) { return 128; });
    for (const std::string& stream : {Jpeg2000(64, 64, {0}, std::string(6, '\0')), withMarkers})
        EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(stream), flat));
}

TEST_F(ImageFiles, AJbigTiffLoadsWhereItsStreamClaimsTheTiffsOwnPicture)
{
    WriteFile(m_path, Tiff(40, 30, kJbig, {JbigStream(40, 30, Stripes(40, 30))}, 0, kBilevel));
    EImageBW8 image;
    image.Load(m_path);
    EXPECT_TRUE(SamePixels(image, MakeImage(40, 30, [](int x, int) { return x / 4 % 2 != 0 ? 255 : 0; })));
}

TEST_F(ImageFiles, FaxTiffsLoadEveryRowThatTheyCode)
{
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(Group4Tiff()),
                           MakeImage(64, 32, [](int x, int y) { return IsGroup4Black(x, y) ? 0 : 255; })));
}

TEST_F(ImageFiles, RunLengthBmpsThatWriteEveryPixelLoad)
{
    // Rows from the bottom: four pixels of level 1, an end of line, then four pixels as they stand and the end.
    const std::string rle8 = "\x04\x01\0\0\0\x04\x01\x02\x03\x04\0\x01"s;
    const auto levels = [](int x, int y) { return y == 0 ? x + 1 : 1; };
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(Bmp(4, 2, 8, 1, rle8)), MakeImage(4, 2, levels)));
    // Every row ended by an end of line, the last one too, as ImageMagick writes them, before the end of the picture
    // or in its place.
    const auto twoLevels = [](int, int y) { return y == 0 ? 2 : 1; };
    for (const std::string& rows : {"\x04\x01\0\0\x04\x02\0\0\0\x01"s, "\x04\x01\0\0\x04\x02\0\0"s})
        EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(Bmp(4, 2, 8, 1, rows)), MakeImage(4, 2, twoLevels)));

    // Three pixels in nibbles, the last of them alone in its byte, then a run of one colour and the other.
    const std::string rle4 = "\0\x03\x12\x30\x04\x45\0\x01"s;
    const auto nibbles = [](int x, int) { return (std::array{1, 2, 3, 4, 5, 4, 5}[x]) * 17; };
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(Bmp(7, 1, 4, 2, rle4)), MakeImage(7, 1, nibbles)));
}

TEST_F(ImageFiles, ProgressiveJpegsLoadWhateverDetailTheirScansAdd)
{
    // Every coefficient 0: a flat mid-grey, in one span of coefficients or two, in grey and in colour. A file may stop
    // short of the last coefficients, as one that keeps only its first ones, or leave a span out.
    const auto grey = MakeImage(8, 8, [](int, int) { return 128; });
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(ProgressiveJpeg(1, {{1, 0, 0}, {1, 1, 63}})), grey));
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(ProgressiveJpeg(1, {{1, 0, 0}, {1, 1, 20}, {1, 21, 63}})), grey));
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(ProgressiveJpeg(1, {{1, 0, 0}})), grey));
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(ProgressiveJpeg(1, {{1, 0, 0}, {1, 1, 9}})), grey));
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(ProgressiveJpeg(1, {{1, 0, 0}, {1, 1, 20}, {1, 22, 63}})), grey));
    const auto colour =
        LoadBytes<EImageC24>(ProgressiveJpeg(3, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 1, 63}, {2, 1, 63}, {1, 1, 63}}));
    EXPECT_EQ(colour.GetPixel(5, 3), EC24(128, 128, 128));
}

TEST_F(ImageFiles, AJpegEndsWhereItsMarkersEndWhateverFollows)
{
    // A phone's motion photo appends its video after the end marker: random bytes here, among them the start of a
    // scan. The picture is that of the file without them.
    const std::string path = m_folder.File("photo.jpg");
    RandomImage(64, 48).Save(path, EImageFileType_Jpeg);
    EImageBW8 alone;
    alone.Load(path);
    std::mt19937 random(7);
    std::string trailer(1 << 16, '\0');
    for (char& byte : trailer)
        byte = static_cast<char>(random());
    trailer.replace(trailer.size() / 2, 4, "\xff\xda\x00\x08");
    const std::string photo = ReadFile(path) + trailer;
    EXPECT_TRUE(SamePixels(LoadBytes<EImageBW8>(photo), alone));
    EXPECT_EQ(Zarn::GetFilePixelType(m_path), EImageType_BW8);
    // Cut anywhere before its end marker, it lacks its data.
    WriteFile(m_path, WithoutLast(ReadFile(path), 2));
    EXPECT_ERROR(EImageBW8().Load(m_path), EError_FileErrorWhileReading);
}

TEST_F(ImageFiles, ALargeImageIsReadAndWrittenWithAtMostOneCopyOfItsPixels)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "a sanitizer's allocator keeps what is freed";
    constexpr int kWidth = 3000, kHeight = 2000;
    constexpr int64_t kSlack = 4 << 20; // the codecs' own buffers and the heap's bookkeeping
    const auto check = [&]<class Image>(const Image& image, const std::string& path) {
        const int64_t bytes = int64_t{kWidth} * kHeight * image.GetBitsPerPixel() / 8;
        {
            const PeakMemory peak;
            image.Save(path);
            EXPECT_LE(peak.Above(), bytes + kSlack) << path;
        }
        Image loaded;
        {
            const PeakMemory peak;
            loaded.Load(path);
            EXPECT_LE(peak.Above(), 2 * bytes + kSlack) << path;
        }
        EXPECT_TRUE(SamePixels(loaded, image)) << path;
    };
    const auto grey = RandomImage<EBW8>(kWidth, kHeight);
    check(grey, m_folder.File("grey.bmp"));
    check(grey, m_folder.File("grey.tif"));
    const auto colour = RandomImage<EC24>(kWidth, kHeight);
    check(colour, m_folder.File("colour.bmp"));
    check(colour, m_folder.File("colour.png"));
}

/// Writes a TIFF with libtiff, a strip a row, each row's samples as `row` gives them.
void WriteRowsTiff(const std::string& path, int width, int height, uint16_t bits, uint16_t samples, uint16_t format,
                   const std::function<void(int, std::vector<uint8_t>&)>& row)
{
    using File = std::unique_ptr<TIFF, decltype([](TIFF* tiff) { TIFFClose(tiff); })>;
    const File file(TIFFOpen(path.c_str(), "w"));
    ASSERT_TRUE(file);
    TIFF* const tiff = file.get();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, format);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 1);
    std::vector<uint8_t> bytes(size_t(width) * samples * bits / 8);
    for (int y = 0; y < height; ++y)
    {
        row(y, bytes);
        ASSERT_EQ(TIFFWriteScanline(tiff, bytes.data(), static_cast<uint32_t>(y), 0), 1);
    }
}

// Samples wider than the levels that they load as are turned into those levels a row at a time: held whole, doubles
// would take ten times the bytes of their grey levels, RGB singles six times their colours, 32-bit grey five times its
// 8-bit levels.
TEST_F(ImageFiles, WideSamplesAreNotHeldWholeBesideTheLevelsThatTheyLoadAs)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "a sanitizer's allocator keeps what is freed";
    constexpr int kWidth = 3000, kHeight = 2000;
    constexpr int64_t kSlack = 4 << 20;
    const auto grey = RandomImage<EBW8>(kWidth, kHeight);
    const auto colour = RandomImage<EC24>(kWidth, kHeight, 2);
    const auto wide = RandomImage<EBW32>(kWidth, kHeight, 3);
    const auto place = [](std::vector<uint8_t>& bytes, size_t index, auto value) {
        std::memcpy(bytes.data() + index * sizeof value, &value, sizeof value);
    };
    // Levels of 0 to 255, with 0 and 255 among them, stretch to themselves.
    WriteRowsTiff(m_folder.File("doubles.tif"), kWidth, kHeight, 64, 1, SAMPLEFORMAT_IEEEFP, [&](int y, auto& bytes) {
        for (int x = 0; x < kWidth; ++x)
            place(bytes, size_t(x),
                  x + y == 0   ? 0.0
                  : x + y == 1 ? 255.0
                               : static_cast<double>(grey.GetPixel(x, y).Value));
    });
    WriteRowsTiff(m_folder.File("singles.tif"), kWidth, kHeight, 32, 3, SAMPLEFORMAT_IEEEFP, [&](int y, auto& bytes) {
        for (int x = 0; x < kWidth; ++x)
        {
            const EC24 pixel = colour.GetPixel(x, y);
            const std::array<int, 3> levels = {pixel.C0, pixel.C1, pixel.C2};
            for (size_t c = 0; c < 3; ++c)
                place(bytes, size_t(x) * 3 + c, static_cast<float>(x + y == 0 ? 0 : x + y == 1 ? 255 : levels[c]));
        }
    });
    WriteRowsTiff(m_folder.File("words.tif"), kWidth, kHeight, 32, 1, SAMPLEFORMAT_UINT, [&](int y, auto& bytes) {
        for (int x = 0; x < kWidth; ++x)
            place(bytes, size_t(x), wide.GetPixel(x, y).Value);
    });
    EImageBW8 stretched = grey, wideLevels(kWidth, kHeight);
    stretched.SetPixel(0, 0, 0);
    stretched.SetPixel(255, 1, 0);
    stretched.SetPixel(255, 0, 1);
    ConvertPixels(wide, wideLevels);
    EImageC24 colours = colour;
    colours.SetPixel(EC24(0, 0, 0), 0, 0);
    colours.SetPixel(EC24(255, 255, 255), 1, 0);
    colours.SetPixel(EC24(255, 255, 255), 0, 1);

    const auto check = [&]<class Image>(const std::string& name, const Image& truth) {
        Image loaded;
        {
            const PeakMemory peak;
            ASSERT_EQ(ErrorOf([&] { loaded.Load(m_folder.File(name)); }), EError_Ok) << name;
            EXPECT_LE(peak.Above(), 2 * int64_t{kWidth} * kHeight * truth.GetBitsPerPixel() / 8 + kSlack) << name;
        }
        EXPECT_TRUE(SamePixels(loaded, truth)) << name;
    };
    check("doubles.tif", stretched);
    check("singles.tif", colours);
    check("words.tif", wideLevels);
}

TEST_F(ImageFiles, LargeImagesLoadedSavedAndCopiedAgainAndAgainLeaveTheProcessNearWhatOneNeeds)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "a sanitizer's allocator keeps what is freed";
    constexpr int kWidth = 3000, kHeight = 2000, kRounds = 10;
    constexpr int64_t kBytes = int64_t{kWidth} * kHeight;
    constexpr int64_t kSlack = 4 << 20;
    const auto scene = RandomImage<EBW8>(kWidth, kHeight);
    const std::string path = m_folder.File("scene.bmp");
    scene.Save(path);

    const std::pair<const char*, std::function<void()>> rounds[] = {
        {"load", [&] { EImageBW8().Load(path); }},
        {"save", [&] { scene.Save(m_folder.File("again.bmp")); }},
        {"copy", [&] { const EImageBW8 copy = scene; }},
    };
    for (const auto& [name, each] : rounds)
    {
        const std::function<void()>& round = each;
        // The rounds run in a child, so that what they leave of the heap does not stay with the tests that follow. The
        // free memory that the heap holds from earlier tests goes back first, so that the rounds cannot hide in it.
        const int64_t grown = InChild([&] {
            malloc_trim(0);
            const int64_t before = ResidentBytes();
            for (int i = 0; i < kRounds; ++i)
                round();
            return ResidentBytes() - before;
        });
        // The heap may keep the codec's last bitmap, one image's worth.
        EXPECT_LE(grown, kBytes + kSlack) << name;
    }
}

TEST_F(ImageFiles, PixelTypeOfAFileIsToldFromItsHeaderYetACutFileIsRefused)
{
    constexpr int kWidth = 3000, kHeight = 2000;
    constexpr int64_t kSlack = 4 << 20;
    const auto grey = RandomImage<EBW8>(kWidth, kHeight);
    const auto colour = RandomImage<EC24>(kWidth, kHeight);
    for (const char* extension : {".bmp", ".jpg", ".png", ".tif"})
    {
        const std::string path = m_folder.File("large"s + extension);
        for (const auto& [image, type] :
             {std::pair<const EBaseROI&, EImageType>{grey, EImageType_BW8}, {colour, EImageType_C24}})
        {
            image.Save(path);
            const PeakMemory peak;
            EXPECT_EQ(Zarn::GetFilePixelType(path), type) << path;
            if (!kUnderSanitizer)
            {
                EXPECT_LE(peak.Above(), kSlack) << path;
            }
        }
    }

    testing::internal::CaptureStderr();
    for (const EImageFileType format : {EImageFileType_Bmp, EImageFileType_Jpeg, EImageFileType_Jpeg2000,
                                        EImageFileType_Png, EImageFileType_Tiff, EImageFileType_Serialized})
    {
        RandomImage<EC24>(128, 128, 2).Save(m_path, format);
        std::filesystem::resize_file(m_path, std::filesystem::file_size(m_path) * 3 / 4);
        EXPECT_ERROR(Zarn::GetFilePixelType(m_path), EError_FileErrorWhileReading) << ", format " << format;
    }
    WriteFile(m_path, "P2 is no image file of these formats\n");
    EXPECT_ERROR(Zarn::GetFilePixelType(m_path), EError_UnknownFileFormat);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(ImageFiles, AFileReplacedWhileItLoadsGivesOneWholeFile)
{
    // Two pictures of other sizes and formats, each put in place in one step, as editors save, while it loads.
    const EImageBW8 small = RandomImage(30, 20, 1), large = RandomImage(57, 41, 2);
    small.Save(m_folder.File("small.png"));
    large.Save(m_folder.File("large.bmp"));
    const std::string path = m_folder.File("picture");
    const ReplacingWriter writer(path, {ReadFile(m_folder.File("small.png")), ReadFile(m_folder.File("large.bmp"))});
    int loads = 0;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
         std::chrono::steady_clock::now() < end; ++loads)
    {
        EImageBW8 image;
        ASSERT_EQ(ErrorOf([&] { image.Load(path); }), EError_Ok) << "after " << loads << " loads";
        ASSERT_TRUE(SamePixels(image, image.GetWidth() == 30 ? small : large));
    }
    EXPECT_GT(writer.Replacements(), 10);
}

TEST_F(ImageFiles, FailedSaveLeavesTheOldFileAndNothingElse)
{
    const std::string path = m_folder.File("old.BMP");
    WriteFile(path, "old");
    EXPECT_ERROR(EImageC48(2, 2).Save(path), EError_InvalidImageType);
    EXPECT_ERROR(EImageBW8().Save(path), EError_NoImageMemory);
    EXPECT_ERROR(EImageBW8(2, 2).Save(m_folder.File("new.txt")), EError_UnknownFileFormat);
    EXPECT_ERROR(EImageBW8(2, 2).Save(m_folder.File("none/new.png")), EError_CouldNotOpenFile);
    EXPECT_ERROR(EImageBW8(65535, 1).Save(m_folder.File("wide.jpg")), EError_ImageTooLarge);
    EXPECT_ERROR(SaveToFile(path, [](ESerializer&) { throw EException(EError_InvalidMode); }), EError_InvalidMode);
    // The system would take the name before the NUL, and the format from what follows it.
    const std::string cut = m_folder.File("x.png") + std::string(1, '\0') + ".bmp";
    EXPECT_ERROR(EImageBW8(2, 2).Save(cut), EError_CouldNotOpenFile);
    EXPECT_ERROR(EImageBW8().Load(cut), EError_CouldNotOpenFile);
    // Rows padded for no reader would fill the disk for a few pixels.
    EImageBW8 small(10, 10);
    EMemorySerializer padded;
    EXPECT_ERROR(small.SerializeImagePixels(padded, INT_MAX), EError_ObjectTooLargeToSerialize);
    EXPECT_EQ(padded.GetBytes().size(), 0u);

    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1);
}

TEST(Serializer, VectorHasAFixedLayoutAndSurvivesABadFile)
{
    EBW8PathVector path;
    path.AddElement({1, -2, 200});
    EMemorySerializer writer;
    path.Save(writer);
    EXPECT_EQ(writer.GetBytes(), FromHex("451601520100000001000000feffffffc8"));

    const auto load = [&](std::string_view hex) {
        EMemorySerializer reader(FromHex(hex));
        path.Load(reader);
    };
    EXPECT_ERROR(load("4517015300000000"), EError_BadFileFormat);
    EXPECT_ERROR(load("45160152ffffff7f00"), EError_FileErrorWhileReading);
    EXPECT_EQ(path.GetElement(0), (EBW8Path{1, -2, 200}));
    load("4516015201000000030000000400000005");
    EXPECT_EQ(path.GetElement(0), (EBW8Path{3, 4, 5}));
    EXPECT_ERROR(path.GetElement(1), EError_Parameter1OutOfRange);
}

TEST(Serializer, ObjectHeaderAcceptsOlderVersionsOnly)
{
    const auto read = [](std::string_view hex) {
        EMemorySerializer reader(FromHex(hex));
        return SerializeObjectHeader(reader, MakeObjectHeader(0x28, 0x10));
    };
    EXPECT_EQ(read("4528107d"), 16);
    EXPECT_EQ(read("4528036e"), 3);
    EXPECT_ERROR(read("4528117c"), EError_UnsupportedFileVersion);
    EXPECT_ERROR(read("4528107e"), EError_BadFileFormat);
    EXPECT_ERROR(read("4529107c"), EError_BadFileFormat);
    EXPECT_ERROR(read("4528"), EError_FileErrorWhileReading);
}

#include "core/files/internal/CommonFormats.h"

#include "core/files/internal/BmpFormat.h"
#include "core/files/internal/ByteSource.h"
#include "core/files/internal/Jpeg2000Format.h"
#include "core/files/internal/JpegFormat.h"
#include "core/files/internal/PngFormat.h"
#include "core/files/internal/TiffFormat.h"

#include "core/EImage.h"
#include "core/engine/Checks.h"
#include "core/engine/PixelConversion.h"

#include <FreeImage.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Veltrane::Ambrix::CommonFormats
{
namespace
{

using Bitmap = std::unique_ptr<FIBITMAP, decltype([](FIBITMAP* bitmap) { FreeImage_Unload(bitmap); })>;

class FileStream;
struct Decoding;

/// What a file's check finds for its decoding: the masks of a BMP that the decoder would not take, and a TIFF that is
/// read here, open since its check.
struct Mends
{
    std::optional<std::array<uint32_t, 3>> bmpMasks;
    TiffReadingPtr tiff;
};

/// A format's handling, so that the loader and the saver never ask which format a file is in: the check of what a
/// file claims, which also finds what its decoder would read wrong, the decoding, and what a save takes.
struct Format
{
    EImageFileType type;
    FREE_IMAGE_FORMAT codec;
    std::vector<std::string> extensions;
    std::vector<EImageType> pixelTypes; ///< FreeImage accepts more, and then writes what cannot be read back.

    /// Throws as every format's check does, and mends the file or notes the mends of its decoding.
    void (*check)(FileStream& file, int wantedBits, Mends& mends);

    /// The decoded bitmap, or only its header, or null where the decoder fails.
    FIBITMAP* (*decode)(Decoding& decoding);

    /// Whether a file that its header describes can be told from one that the decoder would refuse without decoding
    /// it, so that the header alone may tell what the file holds: damage within JPEG 2000 code blocks is only known by
    /// decoding them.
    bool (*isWholeWithoutDecoding)(FileStream& file);

    /// The decoder's flags: a measurement needs the stored levels, not those that a display would show.
    int decodeFlags = 0;

    /// Throws where the format cannot hold the image, which FreeImage would write as a file that cannot be read back
    /// or fail to write as if the disk were full.
    void (*checkSave)(const EBaseROI& image) = nullptr;

    /// The encoder's flags for a quality from 0 to 100.
    int (*saveFlags)(int quality) = nullptr;
};

/// What the codecs report while they read a file. They print nothing meanwhile: libtiff prints what it dislikes,
/// FreeImage hands on what libjpeg and OpenJPEG say. The program's own TIFF handlers come back afterwards. The caller
/// holds the image-file lock, which guards the reports too.
class CodecReportsPelk
{
public:
    CodecReportsPelk()
    {
        Reports().clear();
        FreeImage_SetOutputMessage(&Report);
    }
    CodecReportsPelk(const CodecReportsPelk&) = delete;
    CodecReportsPelk& operator=(const CodecReportsPelk&) = delete;

    ~CodecReportsPelk()
    {
        FreeImage_SetOutputMessage(nullptr);
        TIFFSetErrorHandler(m_error);
        TIFFSetWarningHandler(m_warning);
    }

    /// Forgets what came before, so that a decoding is judged by its own reports.
    void Clear() { Reports().clear(); }

    /// What a codec that the loader calls itself reported.
    void Add(const std::vector<std::string>& reports)
    {
        for (const std::string& report : reports)
            Report(FIF_UNKNOWN, report.c_str());
    }

    /// Whether a report says that the picture's data ended before the picture did: the codecs fill in the rest.
    bool ToldOfMissingData() const
    {
        return std::any_of(Reports().begin(), Reports().end(), [](const std::string& report) {
            // libjpeg's warnings of a scan cut short, OpenJPEG's of a code stream cut short, and any error of libtiff
            // but its look-ups of tags that it does not know, which every file that FreeImage loads meets.
            return report.find("remature end") != std::string::npos || report.find("runcated") != std::string::npos ||
                   report.find("too short") != std::string::npos || report.starts_with(kTiffError);
        });
    }

private:
    static constexpr std::string_view kTiffError = "TIFF: ";

    static std::vector<std::string>& Reports()
    {
        static std::vector<std::string> reports;
        return reports;
    }

    static void Report(FREE_IMAGE_FORMAT, const char* message)
    {
        constexpr size_t kMostReports = 16;
        if (message && Reports().size() < kMostReports)
            Reports().emplace_back(message);
    }

    static void ReportTiffError(const char* module, const char* format, va_list arguments)
    {
        if (module && std::string_view(module) == "TIFFFieldWithTag")
            return;
        std::array<char, 256> text{};
        std::vsnprintf(text.data(), text.size(), format, arguments);
        // FreeImage asks for a second plane of a single sample whose file says that its samples lie in planes, which
        // the format allows and makes irrelevant for one sample; the first plane is the whole picture.
        if (module && std::string_view(module) == "TIFFComputeStrip" &&
            std::string_view(text.data()).find("Sample out of range") != std::string_view::npos)
            return;
        Report(FIF_TIFF, (std::string(kTiffError) + text.data()).c_str());
    }

    /// libtiff only warns where the codes of a strip end before its rows do, as its fax decoder does ("Premature EOF",
    /// "Premature EOL"), and makes up the rest; its other warnings, of tags that it does not know, say nothing of the
    /// pixels.
    static void ReportTiffWarning(const char* module, const char* format, va_list arguments)
    {
        std::array<char, 256> text{};
        std::vsnprintf(text.data(), text.size(), format, arguments);
        if (std::string_view(text.data()).find("Premature") != std::string_view::npos)
            Report(FIF_TIFF, (std::string(kTiffError) + (module ? module : "") + ": " + text.data()).c_str());
    }

    TIFFErrorHandler m_error = TIFFSetErrorHandler(&ReportTiffError);
    TIFFErrorHandler m_warning = TIFFSetWarningHandler(&ReportTiffWarning);
};

Bitmap Checked(FIBITMAP* bitmap, EError error)
{
    Check(bitmap != nullptr, error);
    return Bitmap(bitmap);
}

/// A bitmap in another layout. The source goes as soon as the copy is made, so that two are never held beside the
/// image that comes of them.
template <class Conversion>
Bitmap Converted(Bitmap source, Conversion convert, EError error)
{
    return Checked(convert(source.get()), error);
}

/// Copies a row in either direction. FreeImage keeps the rows from the bottom up, and 48-bit colours red first.
void CopyRow(const uint8_t* source, uint8_t* destination, const EBaseROI& image, bool alphaBeside)
{
    if (alphaBeside) // a 64-bit bitmap's alpha beside its 16-bit colours goes
    {
        for (EC48& color : std::span(reinterpret_cast<EC48*>(destination), image.GetWidth()))
        {
            std::array<uint16_t, 4> words{};
            std::memcpy(words.data(), source, sizeof words);
            source += sizeof words;
            color = EC48(words[0], words[1], words[2]);
        }
        return;
    }
    std::memcpy(destination, source, PixelView(image).RowBytes());
    if (image.GetType() == EImageType_C48)
        for (EC48& color : std::span(reinterpret_cast<EC48*>(destination), image.GetWidth()))
            std::swap(color.C0, color.C2);
}

/// The pixel type that a load wants, or none for the one that loses nothing of the file.
using Wanted = std::optional<EImageType>;

/// The bitmap's rows as an image of the type wanted. Another type than the bitmap's own is converted a row at a time,
/// so that no full-size image of the bitmap's type is held beside the bitmap and the image. A 64-bit bitmap of 16-bit
/// colours with an alpha is read as C48, its alpha dropped a row at a time.
std::unique_ptr<EBaseROI> CopyRows(FIBITMAP* bitmap, EImageType type, Wanted wanted, bool alphaBeside = false)
{
    const int width = static_cast<int>(FreeImage_GetWidth(bitmap)),
              height = static_cast<int>(FreeImage_GetHeight(bitmap));
    auto image = MakeImageOfType(wanted.value_or(type));
    image->SetSize(width, height);
    Check(!image->IsVoid(), EError_FileErrorWhileReading);
    if (image->GetType() == type)
    {
        for (int y = 0; y < height; ++y)
            CopyRow(FreeImage_GetScanLine(bitmap, height - 1 - y), image->PixelAt(0, y), *image, alphaBeside);
        return image;
    }

    const auto decoded = MakeImageOfType(type), converted = MakeImageOfType(image->GetType());
    decoded->SetSize(width, 1);
    converted->SetSize(width, 1);
    const size_t rowBytes = PixelView(*image).RowBytes();
    for (int y = 0; y < height; ++y)
    {
        CopyRow(FreeImage_GetScanLine(bitmap, height - 1 - y), decoded->PixelAt(0, 0), *decoded, alphaBeside);
        ConvertPixels(*decoded, *converted);
        std::memcpy(image->PixelAt(0, y), converted->PixelAt(0, 0), rowBytes);
    }
    return image;
}

bool IsGreyColor(RGBQUAD color)
{
    return color.rgbRed == color.rgbGreen && color.rgbRed == color.rgbBlue;
}

/// FreeImage's own conversion to grey levels rounds some of them down.
std::unique_ptr<EBaseROI> ApplyPalette(Bitmap indexed, Wanted wanted)
{
    FIBITMAP* const bitmap = indexed.get();
    const std::span palette(FreeImage_GetPalette(bitmap), FreeImage_GetColorsUsed(bitmap));
    if (!std::all_of(palette.begin(), palette.end(), IsGreyColor))
    {
        if (FreeImage_IsTransparent(bitmap))
            return CopyRows(Converted(std::move(indexed), FreeImage_ConvertTo32Bits, EError_NotEnoughMemory).get(),
                            EImageType_C24A, wanted);
        return CopyRows(Converted(std::move(indexed), FreeImage_ConvertTo24Bits, EError_NotEnoughMemory).get(),
                        EImageType_C24, wanted);
    }

    const int width = static_cast<int>(FreeImage_GetWidth(bitmap)),
              height = static_cast<int>(FreeImage_GetHeight(bitmap));
    const size_t bits = FreeImage_GetBPP(bitmap), mask = (size_t{1} << bits) - 1;
    auto image = std::make_unique<EImageBW8>(width, height);
    Check(!image->IsVoid() && palette.size() > mask, EError_FileErrorWhileReading);
    // A byte an index, as most grey files hold, is looked up in a table of levels, or copied where each index is its
    // own level.
    std::array<uint8_t, 256> levelOf{};
    bool isOwnLevel = bits == 8;
    for (size_t index = 0; index <= mask; ++index)
    {
        levelOf[index] = palette[index].rgbRed;
        isOwnLevel = isOwnLevel && levelOf[index] == index;
    }
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* indices = FreeImage_GetScanLine(bitmap, height - 1 - y);
        uint8_t* levels = image->PixelAt(0, y);
        if (isOwnLevel)
            std::memcpy(levels, indices, static_cast<size_t>(width));
        else if (bits == 8)
            for (int x = 0; x < width; ++x)
                levels[x] = levelOf[indices[x]];
        else
            for (size_t x = 0, bit = 0; x < static_cast<size_t>(width); ++x, bit += bits)
                levels[x] = levelOf[indices[bit / 8] >> (8 - bits - bit % 8) & mask];
    }
    return image;
}

/// Floating colours as 8-bit ones, stretched from the least to the greatest value of any channel, as floating grey
/// levels are: floats have no range of their own. A picture of one value is black.
Bitmap StretchedColours(Bitmap floats)
{
    const unsigned width = FreeImage_GetWidth(floats.get()), height = FreeImage_GetHeight(floats.get());
    const bool alpha = FreeImage_GetImageType(floats.get()) == FIT_RGBAF;
    const size_t stride = alpha ? 4 : 3;
    const auto rowOf = [&](unsigned y) {
        return reinterpret_cast<const float*>(FreeImage_GetScanLine(floats.get(), static_cast<int>(y)));
    };
    float least = std::numeric_limits<float>::infinity(), greatest = -least;
    for (unsigned y = 0; y < height; ++y)
        for (const float* value = rowOf(y); value < rowOf(y) + size_t{width} * stride; value += stride)
            for (size_t c = 0; c < 3; ++c)
                if (std::isfinite(value[c]))
                    least = std::min(least, value[c]), greatest = std::max(greatest, value[c]);
    const double scale = greatest > least ? 255.0 / (double{greatest} - least) : 0;
    Bitmap colours =
        Checked(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24), EError_NotEnoughMemory);
    for (unsigned y = 0; y < height; ++y)
    {
        const float* value = rowOf(y);
        uint8_t* pixel = FreeImage_GetScanLine(colours.get(), static_cast<int>(y));
        for (unsigned x = 0; x < width; ++x, value += stride, pixel += 3)
            for (const auto& [c, place] : {std::pair{0, FI_RGBA_RED}, {1, FI_RGBA_GREEN}, {2, FI_RGBA_BLUE}})
            {
                const double level = std::isfinite(value[c]) ? (value[c] - least) * scale : value[c] > 0 ? 255 : 0;
                pixel[place] = static_cast<uint8_t>(std::lround(std::clamp(level, 0.0, 255.0)));
            }
    }
    return colours;
}

/// The picture of a bitmap, in the type wanted or in the one that loses nothing of it. A grey palette gives grey
/// levels, which the caller converts to another type wanted.
std::unique_ptr<EBaseROI> ToImage(Bitmap decoded, Wanted wanted)
{
    FIBITMAP* const bitmap = decoded.get();
    switch (FreeImage_GetImageType(bitmap))
    {
    case FIT_BITMAP: break;
    case FIT_UINT16: return CopyRows(bitmap, EImageType_BW16, wanted);
    case FIT_UINT32: return CopyRows(bitmap, EImageType_BW32, wanted);
    case FIT_RGB16: return CopyRows(bitmap, EImageType_C48, wanted);
    case FIT_RGBA16: return CopyRows(bitmap, EImageType_C48, wanted, true);
    case FIT_RGBF:
    case FIT_RGBAF: return ToImage(StretchedColours(std::move(decoded)), wanted);
    default:
        return ToImage(Converted(
                           std::move(decoded), [](FIBITMAP* each) { return FreeImage_ConvertToStandardType(each); },
                           EError_UnknownFileFormat),
                       wanted);
    }

    switch (FreeImage_GetBPP(bitmap))
    {
    case 1:
    case 4:
    case 8: return ApplyPalette(std::move(decoded), wanted);
    case 16: return ToImage(Converted(std::move(decoded), FreeImage_ConvertTo24Bits, EError_NotEnoughMemory), wanted);
    case 24: return CopyRows(bitmap, EImageType_C24, wanted);
    case 32: return CopyRows(bitmap, EImageType_C24A, wanted);
    default: Throw(EError_UnknownFileFormat);
    }
}

Bitmap ToBitmap(const EBaseROI& image)
{
    const EImageType type = image.GetType();
    const FREE_IMAGE_TYPE layout = type == EImageType_BW16   ? FIT_UINT16
                                   : type == EImageType_BW32 ? FIT_UINT32
                                   : type == EImageType_C48  ? FIT_RGB16
                                                             : FIT_BITMAP;
    const int height = image.GetHeight();
    Bitmap bitmap =
        Checked(FreeImage_AllocateT(layout, image.GetWidth(), height, image.GetBitsPerPixel()), EError_NotEnoughMemory);

    const unsigned levels = FreeImage_GetColorsUsed(bitmap.get());
    for (unsigned index = 0; index < levels; ++index)
    {
        const auto level = static_cast<BYTE>(index * 255 / (levels - 1));
        FreeImage_GetPalette(bitmap.get())[index] = {level, level, level, 0};
    }
    for (int y = 0; y < height; ++y)
        CopyRow(image.PixelAt(0, y), FreeImage_GetScanLine(bitmap.get(), height - 1 - y), image, false);
    return bitmap;
}

/// A file as the codecs read and write it. It answers them as FreeImage's memory streams do (whole items, a short
/// count at the end, a place past the end allowed), so that a codec writes the same bytes to it. A reader sees its
/// first bytes replaced by a head of the caller's. The calls return into C code and so throw nothing: a failure shows
/// to the codec as a short count, and a failed write is thrown afterwards.
class FileStream final : public ByteSource
{
public:
    explicit FileStream(EFileSerializer& file)
        : m_file(file), m_length(file.IsReading() ? file.GetPosition() + file.GetBytesLeft() : 0)
    {
    }
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    FreeImageIO* IO() { return &m_io; }
    fi_handle Handle() { return this; }
    uint64_t Length() const override { return m_length; }

    /// The first bytes as the codec is to read them, in place of a count of the file's first bytes: the file's later
    /// bytes then come as many places later as the head is longer.
    void ReplaceHead(std::string head, uint64_t replaced)
    {
        m_length = m_length + m_replacedHead - m_head.size() + head.size() - replaced;
        m_head = std::move(head);
        m_replacedHead = replaced;
    }

    /// Bytes at a place as the codec is to read them, in place of those in the file or the head.
    void ReplaceAt(uint64_t position, std::string bytes) { m_replaced.emplace_back(position, std::move(bytes)); }

    /// Up to a count of bytes from a place, through the head. Returns how many there were.
    size_t ReadAt(uint64_t position, void* buffer, size_t count) override
    {
        m_position = position;
        return Read(buffer, 1, static_cast<unsigned>(count), this);
    }

    /// Back to the first byte.
    void Rewind() { m_position = 0; }

    /// Throws what a write met.
    void CheckWritten() const { Check(!m_writeFailed, EError_FileErrorWhileWriting); }

private:
    static FileStream& Of(fi_handle handle) { return *static_cast<FileStream*>(handle); }

    /// Whole items while they last; a short count leaves the stream at its end, with the part item copied.
    static unsigned Read(void* buffer, unsigned size, unsigned count, fi_handle handle)
    {
        FileStream& stream = Of(handle);
        if (size == 0)
            return count;
        const uint64_t asked = uint64_t{size} * count;
        const uint64_t available = stream.m_position < stream.m_length ? stream.m_length - stream.m_position : 0;
        const uint64_t wanted = std::min(asked, available);
        auto* bytes = static_cast<uint8_t*>(buffer);

        uint64_t done = 0;
        if (stream.m_position < stream.m_head.size())
        {
            done = std::min<uint64_t>(wanted, stream.m_head.size() - stream.m_position);
            std::memcpy(bytes, stream.m_head.data() + stream.m_position, done);
        }
        const uint64_t filePosition = stream.m_position + done - stream.m_head.size() + stream.m_replacedHead;
        if (done < wanted && !stream.Transfer(bytes + done, filePosition, wanted - done, true))
        {
            stream.m_position = stream.m_length;
            return 0;
        }
        for (const auto& [position, replacement] : stream.m_replaced)
        {
            const uint64_t from = std::max(position, stream.m_position),
                           to = std::min(position + replacement.size(), stream.m_position + wanted);
            if (from < to)
                std::memcpy(bytes + (from - stream.m_position), replacement.data() + (from - position), to - from);
        }
        stream.m_position = wanted < asked ? stream.m_length : stream.m_position + wanted;
        return static_cast<unsigned>(wanted / size);
    }

    static unsigned Write(void* buffer, unsigned size, unsigned count, fi_handle handle)
    {
        FileStream& stream = Of(handle);
        const uint64_t bytes = uint64_t{size} * count;
        if (bytes == 0)
            return count;
        if (!stream.Transfer(buffer, stream.m_position, bytes, false))
        {
            stream.m_writeFailed = true;
            return 0;
        }
        stream.m_position += bytes;
        stream.m_length = std::max(stream.m_length, stream.m_position);
        return count;
    }

    static int Seek(fi_handle handle, long offset, int origin)
    {
        FileStream& stream = Of(handle);
        const int64_t base = origin == SEEK_SET   ? 0
                             : origin == SEEK_CUR ? static_cast<int64_t>(stream.m_position)
                             : origin == SEEK_END ? static_cast<int64_t>(stream.m_length)
                                                  : -1;
        if (base < 0 || base + offset < 0)
            return -1;
        stream.m_position = static_cast<uint64_t>(base + offset);
        return 0;
    }

    static long Tell(fi_handle handle) { return static_cast<long>(Of(handle).m_position); }

    /// Moves bytes between the file and memory at a place, in the file's own direction only; the file goes there only
    /// when it is elsewhere.
    bool Transfer(void* bytes, uint64_t position, uint64_t count, bool reading) noexcept
    {
        if (reading != m_file.IsReading())
            return false;
        try
        {
            if (m_file.GetPosition() != position)
                m_file.Seek(position);
            m_file.Serialize(bytes, count, "codec");
            return true;
        }
        catch (const EException&)
        {
            return false;
        }
    }

    FreeImageIO m_io{&Read, &Write, &Seek, &Tell};
    EFileSerializer& m_file;
    std::string m_head;
    uint64_t m_replacedHead = 0; ///< The bytes of the file that the head stands for.
    std::vector<std::pair<uint64_t, std::string>> m_replaced;
    uint64_t m_length; ///< What a reader can read, or the end of what a writer has written.
    uint64_t m_position = 0;
    bool m_writeFailed = false;
};

/// A decoding of a checked file, as its format's handler is asked for it.
struct Decoding
{
    FileStream& file;
    FREE_IMAGE_FORMAT codec;
    int flags;
    Mends& mends;
    std::vector<std::string>& reports; ///< what a codec that the library calls itself says
};

FIBITMAP* DecodeByFreeImage(Decoding& decoding)
{
    return FreeImage_LoadFromHandle(decoding.codec, decoding.file.IO(), decoding.file.Handle(), decoding.flags);
}

bool IsWholeOnlyOnceDecoded(FileStream&)
{
    return false;
}

bool IsWholeBeforeDecoding(FileStream&)
{
    return true;
}

void CheckBmpFile(FileStream& file, int wantedBits, Mends& mends)
{
    if (std::optional<BmpHead> normal = NormalBmpHead(file, ReadHead(file, kBmpFieldsEnd)))
        file.ReplaceHead(std::move(normal->bytes), normal->replaced);
    CheckBmp(Fields(file), wantedBits);
    if (const std::optional<uint64_t> lastLineEnd = BmpLastLineEnd(file))
        file.ReplaceAt(*lastLineEnd, std::string("\0\x01", 2));
    mends.bmpMasks = BmpOwnMasks(file);
}

/// The decoder's bitmap, its colours taken by the file's own masks where the decoder would not take them.
FIBITMAP* DecodeBmp(Decoding& decoding)
{
    FIBITMAP* const bitmap = DecodeByFreeImage(decoding);
    const std::optional<std::array<uint32_t, 3>>& masks = decoding.mends.bmpMasks;
    if (!bitmap || !masks || (decoding.flags & FIF_LOAD_NOPIXELS))
        return bitmap;
    if (FreeImage_GetBPP(bitmap) == 32)
        ApplyMasks(bitmap, *masks);
    if (FreeImage_GetBPP(bitmap) != 16)
        return bitmap;
    const Bitmap words(bitmap);
    return Checked(ExpandMaskedWords(bitmap, *masks), EError_NotEnoughMemory).release();
}

void CheckTiffFile(FileStream& file, int wantedBits, Mends& mends)
{
    mends.tiff = CheckTiff(file, wantedBits);
}

template <bool kBoxed>
void CheckJpeg2000File(FileStream& file, int wantedBits, Mends&)
{
    CheckJpeg2000(Fields(file), kBoxed, wantedBits);
}

template <bool kBoxed>
FIBITMAP* DecodeJpeg2000(Decoding& decoding)
{
    return ReadJpeg2000(decoding.file, kBoxed, !(decoding.flags & FIF_LOAD_NOPIXELS), decoding.reports);
}

/// The encoder always halves the picture five times.
void CheckJpeg2000Save(const EBaseROI& image)
{
    constexpr int kSmallestJpeg2000Side = 32;
    if (std::min(image.GetWidth(), image.GetHeight()) < kSmallestJpeg2000Side)
        throw EException(EError_InvalidImage, "JPEG 2000 needs at least 32 x 32 pixels - Use another file format");
}

/// The coder's own bound on either side; beyond it the write would fail as if the disk were full.
void CheckJpegSave(const EBaseROI& image)
{
    constexpr int kLargestJpegSide = 65500;
    if (std::max(image.GetWidth(), image.GetHeight()) > kLargestJpegSide)
        throw EException(EError_ImageTooLarge, "JPEG holds at most 65500 pixels a side - Use another file format");
}

const std::vector<Format>& Formats()
{
    constexpr EImageType bw1 = EImageType_BW1, bw8 = EImageType_BW8, bw16 = EImageType_BW16, bw32 = EImageType_BW32,
                         c24 = EImageType_C24, c24a = EImageType_C24A, c48 = EImageType_C48;
    static const std::vector<Format> formats = {
        {.type = EImageFileType_Bmp,
         .codec = FIF_BMP,
         .extensions = {".bmp", ".dib"},
         .pixelTypes = {bw1, bw8, c24, c24a},
         .check = CheckBmpFile,
         .decode = DecodeBmp,
         // The checks find the files cut short and the runs that leave pixels out.
         .isWholeWithoutDecoding = IsWholeBeforeDecoding},
        {.type = EImageFileType_Jpeg,
         .codec = FIF_JPEG,
         .extensions = {".jpg", ".jpeg", ".jpe"},
         .pixelTypes = {bw8, c24},
         .check = [](FileStream& file, int wantedBits, Mends&) { CheckJpeg(Fields(file), wantedBits); },
         .decode = DecodeByFreeImage,
         .isWholeWithoutDecoding = IsWholeBeforeDecoding, // the check finds the scans cut short
         .decodeFlags = JPEG_ACCURATE,
         .checkSave = CheckJpegSave,
         .saveFlags = [](int quality) { return std::max(quality, 1); }}, // 0 would ask for the default
        {.type = EImageFileType_Jpeg2000,
         .codec = FIF_JP2,
         .extensions = {".jp2"},
         .pixelTypes = {bw8, bw16, c24, c24a, c48},
         .check = CheckJpeg2000File<true>,
         .decode = DecodeJpeg2000<true>,
         .isWholeWithoutDecoding = IsWholeOnlyOnceDecoded,
         .checkSave = CheckJpeg2000Save,
         .saveFlags = [](int quality) { return quality; }},
        {.type = EImageFileType_Jpeg2000,
         .codec = FIF_J2K,
         .extensions = {".j2k", ".j2c"},
         .pixelTypes = {bw8, bw16, c24, c24a, c48},
         .check = CheckJpeg2000File<false>,
         .decode = DecodeJpeg2000<false>,
         .isWholeWithoutDecoding = IsWholeOnlyOnceDecoded,
         .checkSave = CheckJpeg2000Save,
         .saveFlags = [](int quality) { return quality; }},
        {.type = EImageFileType_Png,
         .codec = FIF_PNG,
         .extensions = {".png"},
         .pixelTypes = {bw1, bw8, bw16, c24, c24a, c48},
         .check = [](FileStream& file, int wantedBits, Mends&) { CheckPng(Fields(file), wantedBits); },
         .decode = DecodeByFreeImage,
         .isWholeWithoutDecoding = [](FileStream& file) { return IsWholePng(file); }, // chunks tell lengths and sums
         .decodeFlags = PNG_IGNOREGAMMA},
        {.type = EImageFileType_Tiff,
         .codec = FIF_TIFF,
         .extensions = {".tif", ".tiff"},
         .pixelTypes = {bw1, bw8, bw16, bw32, c24, c24a, c48},
         .check = CheckTiffFile,
         .decode = DecodeByFreeImage,                      // for the layouts that libtiff does not read here
         .isWholeWithoutDecoding = IsWholeBeforeDecoding}, // the check finds the strips and tiles cut short
    };
    return formats;
}

template <class Predicate>
const Format& FindFormat(Predicate matches)
{
    const auto format = std::find_if(Formats().begin(), Formats().end(), matches);
    Check(format != Formats().end(), EError_UnknownFileFormat);
    return *format;
}

/// Whether a file name ends in one of a format's extensions, in any case.
bool HasExtensionOf(const Format& format, const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension();
    for (char& letter : extension)
        letter = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    return std::count(format.extensions.begin(), format.extensions.end(), extension) != 0;
}

/// The format that a save of a type writes: of the codecs that write the type, the one that the name's extension
/// stands for (a JPEG 2000 code stream for .j2k and .j2c, its JP2 boxes for .jp2), else the first.
const Format& FormatToSave(EImageFileType type, const std::string& path)
{
    const auto named = std::find_if(Formats().begin(), Formats().end(), [&](const Format& format) {
        return format.type == type && HasExtensionOf(format, path);
    });
    return named != Formats().end() ? *named : FindFormat([&](const Format& format) { return format.type == type; });
}

/// A file whose format is known, and in which the damage that the codecs would hide has been looked for.
class CheckedFile
{
public:
    /// The bits per pixel of the image wanted, or 0, bound what the file may claim.
    CheckedFile(EFileSerializer& file, int wantedBitsPerPixel) : m_stream(file)
    {
        Check(m_stream.Length() != 0, EError_UnknownFileFormat);
        const FREE_IMAGE_FORMAT found = FreeImage_GetFileTypeFromHandle(m_stream.IO(), m_stream.Handle());
        m_format = &FindFormat([&](const Format& format) { return format.codec == found; });
        m_format->check(m_stream, wantedBitsPerPixel, m_mends);
    }

    FREE_IMAGE_FORMAT Codec() const { return m_format->codec; }

    bool IsWholeWithoutDecoding() { return m_format->isWholeWithoutDecoding(m_stream); }

    int DecodeFlags() const { return m_format->decodeFlags; }

    /// A TIFF that libtiff reads here, open since its check, or null.
    TiffReading* TiffHere() const { return m_mends.tiff.get(); }

    /// The picture of a TIFF that libtiff reads here, straight into the image, refused as the decoder's would be.
    std::unique_ptr<EBaseROI> ReadTiff(Wanted wanted)
    {
        m_stream.Rewind();
        m_reports.Clear();
        std::unique_ptr<EBaseROI> image;
        try
        {
            image = ReadTiffImage(*m_mends.tiff, wanted);
        }
        catch (const std::bad_alloc&)
        {
            Throw(EError_NotEnoughMemory);
        }
        Check(!m_reports.ToldOfMissingData(), EError_FileErrorWhileReading);
        return image;
    }

    /// The decoded bitmap, or only its header. A picture whose data the codec found to end early is refused, since
    /// the codec has made up the rest.
    Bitmap Load(int flags)
    {
        m_stream.Rewind();
        m_reports.Clear();
        std::vector<std::string> ownReports;
        Decoding decoding{m_stream, m_format->codec, flags, m_mends, ownReports};
        FIBITMAP* decoded = nullptr;
        bool outOfMemory = false;
        try
        {
            // The C codecs give up where an allocation fails and say so only in words of their own, but the C
            // library's allocator tells it in errno.
            errno = 0;
            decoded = m_format->decode(decoding);
            outOfMemory = errno == ENOMEM;
        }
        catch (...)
        {
            m_reports.Add(ownReports);
            throw;
        }
        m_reports.Add(ownReports);
        Check(decoded || !outOfMemory, EError_NotEnoughMemory);
        Bitmap bitmap = Checked(decoded, EError_FileErrorWhileReading);
        Check(!m_reports.ToldOfMissingData(), EError_FileErrorWhileReading);
        return bitmap;
    }

private:
    CodecReportsPelk m_reports;
    FileStream m_stream;
    const Format* m_format = nullptr;
    Mends m_mends; ///< before the stream goes, since a TIFF open here reads through it
};

/// Whether ToImage makes a grey image of a bitmap that has only its header, if the header tells.
std::optional<bool> IsGreyHeader(FIBITMAP* header)
{
    switch (FreeImage_GetImageType(header))
    {
    case FIT_BITMAP: break;
    case FIT_UINT16:
    case FIT_UINT32: return true;
    case FIT_RGB16:
    case FIT_RGBA16: return false;
    default: return {};
    }

    switch (const unsigned bits = FreeImage_GetBPP(header))
    {
    case 1:
    case 4:
    case 8: {
        const std::span palette(FreeImage_GetPalette(header), FreeImage_GetColorsUsed(header));
        if (!std::all_of(palette.begin(), palette.end(), IsGreyColor))
            return false;
        // A palette too short for the indices is found damaged by the decoding.
        if (palette.size() <= (size_t{1} << bits) - 1)
            return {};
        return true;
    }
    case 16:
    case 24:
    case 32: return false;
    default: return {};
    }
}

} // namespace

EImageFileType FormatOfExtension(const std::string& path)
{
    return FindFormat([&](const Format& format) { return HasExtensionOf(format, path); }).type;
}

std::unique_ptr<EBaseROI> Decode(EFileSerializer& file, EImageType wanted)
{
    CheckedFile checked(file, BitsPerPixel(wanted));
    if (checked.TiffHere())
        return checked.ReadTiff(wanted);
    return ToImage(checked.Load(checked.DecodeFlags()), wanted);
}

bool IsGrey(EFileSerializer& file)
{
    CheckedFile checked(file, 0);
    if (TiffReading* const tiff = checked.TiffHere())
        return IsGreyTiff(*tiff);
    if (FreeImage_FIFSupportsNoPixels(checked.Codec()) && checked.IsWholeWithoutDecoding())
        if (const std::optional<bool> grey =
                IsGreyHeader(checked.Load(checked.DecodeFlags() | FIF_LOAD_NOPIXELS).get()))
            return *grey;
    return ToImage(checked.Load(checked.DecodeFlags()), {})->GetPlanesPerPixel() == 1;
}

void Encode(const EBaseROI& image, EImageFileType type, int quality, const std::string& path)
{
    const Format& format = FormatToSave(type, path);
    Check(std::count(format.pixelTypes.begin(), format.pixelTypes.end(), image.GetType()) != 0,
          EError_InvalidImageType);
    if (format.checkSave)
        format.checkSave(image);

    const Bitmap bitmap = ToBitmap(image);
    const auto file = ESerializer::CreateFileWriter(path);
    FileStream stream(*file);
    {
        const CodecReportsPelk quiet;
        const bool saved = FreeImage_SaveToHandle(format.codec, bitmap.get(), stream.IO(), stream.Handle(),
                                                  format.saveFlags ? format.saveFlags(quality) : 0);
        stream.CheckWritten();
        Check(saved, EError_FileErrorWhileWriting);
    }
    file->Close();
}

} // namespace Veltrane::Ambrix::CommonFormats

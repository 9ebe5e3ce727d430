#include "core/files/internal/CommonFormats.h"

#include "core/EImage.h"
#include "core/engine/Checks.h"
#include "core/engine/PixelConversion.h"

#include <FreeImage.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>
#include <vector>

namespace Veltrane::Ambrix::CommonFormats
{
namespace
{

using Bitmap = std::unique_ptr<FIBITMAP, decltype([](FIBITMAP* bitmap) { FreeImage_Unload(bitmap); })>;
using Stream = std::unique_ptr<FIMEMORY, decltype([](FIMEMORY* stream) { FreeImage_CloseMemory(stream); })>;

/// The encoder always halves the picture five times.
constexpr int kSmallestJpeg2000Side = 32;

struct Format
{
    EImageFileType type;
    FREE_IMAGE_FORMAT codec;
    std::vector<std::string> extensions;
    std::vector<EImageType> pixelTypes; ///< FreeImage accepts more, and then writes what cannot be read back.
};

const std::vector<Format>& Formats()
{
    constexpr EImageType bw1 = EImageType_BW1, bw8 = EImageType_BW8, bw16 = EImageType_BW16, bw32 = EImageType_BW32,
                         c24 = EImageType_C24, c24a = EImageType_C24A, c48 = EImageType_C48;
    static const std::vector<Format> formats = {
        {EImageFileType_Bmp, FIF_BMP, {".bmp", ".dib"}, {bw1, bw8, c24, c24a}},
        {EImageFileType_Jpeg, FIF_JPEG, {".jpg", ".jpeg", ".jpe"}, {bw8, c24}},
        {EImageFileType_Jpeg2000, FIF_JP2, {".jp2"}, {bw8, bw16, c24, c24a, c48}},
        {EImageFileType_Jpeg2000, FIF_J2K, {".j2k", ".j2c"}, {bw8, bw16, c24, c24a, c48}},
        {EImageFileType_Png, FIF_PNG, {".png"}, {bw1, bw8, bw16, c24, c24a, c48}},
        {EImageFileType_Tiff, FIF_TIFF, {".tif", ".tiff"}, {bw1, bw8, bw16, bw32, c24, c24a, c48}},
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

/// libtiff prints what it dislikes unless it has no handlers. The program's own come back afterwards.
class QuietTiffPelk
{
public:
    QuietTiffPelk() = default;
    QuietTiffPelk(const QuietTiffPelk&) = delete;
    QuietTiffPelk& operator=(const QuietTiffPelk&) = delete;

    ~QuietTiffPelk()
    {
        TIFFSetErrorHandler(m_error);
        TIFFSetWarningHandler(m_warning);
    }

private:
    TIFFErrorHandler m_error = TIFFSetErrorHandler(nullptr);
    TIFFErrorHandler m_warning = TIFFSetWarningHandler(nullptr);
};

Bitmap Checked(FIBITMAP* bitmap, EError error)
{
    Check(bitmap != nullptr, error);
    return Bitmap(bitmap);
}

/// Copies a row in either direction. FreeImage keeps the rows from the bottom up, and 48-bit colours red first.
void CopyRow(const uint8_t* source, uint8_t* destination, const EBaseROI& image)
{
    std::memcpy(destination, source, PixelView(image).RowBytes());
    if (image.GetType() == EImageType_C48)
        for (EC48& color : std::span(reinterpret_cast<EC48*>(destination), image.GetWidth()))
            std::swap(color.C0, color.C2);
}

std::unique_ptr<EBaseROI> CopyRows(FIBITMAP* bitmap, EImageType type)
{
    auto image = MakeImageOfType(type);
    const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
    image->SetSize(static_cast<int>(FreeImage_GetWidth(bitmap)), height);
    Check(!image->IsVoid(), EError_FileErrorWhileReading);
    for (int y = 0; y < height; ++y)
        CopyRow(FreeImage_GetScanLine(bitmap, height - 1 - y), image->PixelAt(0, y), *image);
    return image;
}

/// FreeImage's own conversion to grey levels rounds some of them down.
std::unique_ptr<EBaseROI> ApplyPalette(FIBITMAP* bitmap)
{
    const std::span palette(FreeImage_GetPalette(bitmap), FreeImage_GetColorsUsed(bitmap));
    const auto isGrey = [](RGBQUAD color) { return color.rgbRed == color.rgbGreen && color.rgbRed == color.rgbBlue; };
    if (!std::all_of(palette.begin(), palette.end(), isGrey))
    {
        if (FreeImage_IsTransparent(bitmap))
            return CopyRows(Checked(FreeImage_ConvertTo32Bits(bitmap), EError_NotEnoughMemory).get(), EImageType_C24A);
        return CopyRows(Checked(FreeImage_ConvertTo24Bits(bitmap), EError_NotEnoughMemory).get(), EImageType_C24);
    }

    const int width = static_cast<int>(FreeImage_GetWidth(bitmap)),
              height = static_cast<int>(FreeImage_GetHeight(bitmap));
    const size_t bits = FreeImage_GetBPP(bitmap), mask = (size_t{1} << bits) - 1;
    auto image = std::make_unique<EImageBW8>(width, height);
    Check(!image->IsVoid() && palette.size() > mask, EError_FileErrorWhileReading);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* indices = FreeImage_GetScanLine(bitmap, height - 1 - y);
        uint8_t* levels = image->PixelAt(0, y);
        for (size_t x = 0, bit = 0; x < static_cast<size_t>(width); ++x, bit += bits)
            levels[x] = palette[indices[bit / 8] >> (8 - bits - bit % 8) & mask].rgbRed;
    }
    return image;
}

std::unique_ptr<EBaseROI> ToImage(FIBITMAP* bitmap)
{
    switch (FreeImage_GetImageType(bitmap))
    {
    case FIT_BITMAP: break;
    case FIT_UINT16: return CopyRows(bitmap, EImageType_BW16);
    case FIT_UINT32: return CopyRows(bitmap, EImageType_BW32);
    case FIT_RGB16: return CopyRows(bitmap, EImageType_C48);
    case FIT_RGBA16: return ToImage(Checked(FreeImage_ConvertToRGB16(bitmap), EError_NotEnoughMemory).get());
    default: return ToImage(Checked(FreeImage_ConvertToStandardType(bitmap), EError_UnknownFileFormat).get());
    }

    switch (FreeImage_GetBPP(bitmap))
    {
    case 1:
    case 4:
    case 8: return ApplyPalette(bitmap);
    case 16: return ToImage(Checked(FreeImage_ConvertTo24Bits(bitmap), EError_NotEnoughMemory).get());
    case 24: return CopyRows(bitmap, EImageType_C24);
    case 32: return CopyRows(bitmap, EImageType_C24A);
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
        CopyRow(image.PixelAt(0, y), FreeImage_GetScanLine(bitmap.get(), height - 1 - y), image);
    return bitmap;
}

/// The JPEG decoder fills in what a truncated file lacks, and does not tell.
bool LacksJpegEnd(const std::string& bytes)
{
    const size_t lastScan = bytes.rfind("\xFF\xDA");
    return lastScan == std::string::npos || bytes.find("\xFF\xD9", lastScan) == std::string::npos;
}

constexpr size_t kPixelOffsetField = 10, kHeaderSizeField = 14, kCompressionField = 30;

uint32_t BmpField(const std::string& bytes, size_t position)
{
    uint32_t value = 0;
    bytes.copy(reinterpret_cast<char*>(&value), sizeof value, std::min(position, bytes.size()));
    return value;
}

/// The BMP decoder refuses the headers of versions 4 and 5, which only add colour management to that of version 3.
/// The palette moves up behind the shorter header, and the pixels stay where they are.
void ShortenBmpHeader(std::string& bytes)
{
    constexpr uint32_t kVersion3Size = 40, kVersion4Size = 108, kVersion5Size = 124;
    constexpr uint32_t kBitFields = 3, kMasksSize = 12;
    const uint32_t size = BmpField(bytes, kHeaderSizeField), pixels = BmpField(bytes, kPixelOffsetField);
    const size_t end = kHeaderSizeField + size;
    if (!bytes.starts_with("BM") || (size != kVersion4Size && size != kVersion5Size) || pixels < end ||
        pixels > bytes.size())
        return;
    const uint32_t kept = kVersion3Size + (BmpField(bytes, kCompressionField) == kBitFields ? kMasksSize : 0);
    std::copy(bytes.data() + end, bytes.data() + pixels, bytes.data() + kHeaderSizeField + kept);
    bytes[kHeaderSizeField] = kVersion3Size;
}

/// The BMP decoder, too, makes up the uncompressed rows that a file lacks.
bool LacksBmpRows(const std::string& bytes, FIBITMAP* header)
{
    constexpr uint32_t kRle8 = 1, kRle4 = 2;
    const uint32_t compression = BmpField(bytes, kCompressionField);
    const uint64_t rows = uint64_t{FreeImage_GetPitch(header)} * FreeImage_GetHeight(header);
    return compression != kRle8 && compression != kRle4 && BmpField(bytes, kPixelOffsetField) + rows > bytes.size();
}

int SaveFlags(FREE_IMAGE_FORMAT codec, int quality)
{
    // A quality of 0 would ask for the default.
    if (codec == FIF_JPEG)
        return std::max(quality, 1);
    return codec == FIF_JP2 ? quality : 0;
}

} // namespace

EImageFileType FormatOfExtension(const std::string& path)
{
    std::string extension = std::filesystem::path(path).extension();
    for (char& letter : extension)
        letter = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    return FindFormat([&](const Format& format) {
               return std::count(format.extensions.begin(), format.extensions.end(), extension) != 0;
           })
        .type;
}

std::unique_ptr<EBaseROI> Decode(std::string& bytes)
{
    Check(!bytes.empty(), EError_UnknownFileFormat);
    ShortenBmpHeader(bytes);
    const QuietTiffPelk quiet;
    const Stream stream(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())));
    const FREE_IMAGE_FORMAT found = FreeImage_GetFileTypeFromMemory(stream.get());
    const FREE_IMAGE_FORMAT codec = FindFormat([&](const Format& format) { return format.codec == found; }).codec;

    const auto load = [&](int flags) {
        FreeImage_SeekMemory(stream.get(), 0, SEEK_SET);
        return Checked(FreeImage_LoadFromMemory(codec, stream.get(), flags), EError_FileErrorWhileReading);
    };
    Check(codec != FIF_JPEG || !LacksJpegEnd(bytes), EError_FileErrorWhileReading);
    Check(codec != FIF_BMP || !LacksBmpRows(bytes, load(FIF_LOAD_NOPIXELS).get()), EError_FileErrorWhileReading);

    // A measurement needs the stored levels, not those that a display would show.
    return ToImage(load(codec == FIF_PNG ? PNG_IGNOREGAMMA : codec == FIF_JPEG ? JPEG_ACCURATE : 0).get());
}

std::string Encode(const EBaseROI& image, EImageFileType type, int quality)
{
    const Format& format = FindFormat([&](const Format& each) { return each.type == type; });
    Check(std::count(format.pixelTypes.begin(), format.pixelTypes.end(), image.GetType()) != 0,
          EError_InvalidImageType);
    if (type == EImageFileType_Jpeg2000 && std::min(image.GetWidth(), image.GetHeight()) < kSmallestJpeg2000Side)
        throw EException(EError_InvalidImage, "JPEG 2000 needs at least 32 x 32 pixels - Use another file format");

    const QuietTiffPelk quiet;
    const Stream stream(FreeImage_OpenMemory());
    BYTE* data = nullptr;
    DWORD size = 0;
    Check(FreeImage_SaveToMemory(format.codec, ToBitmap(image).get(), stream.get(), SaveFlags(format.codec, quality)) &&
              FreeImage_AcquireMemory(stream.get(), &data, &size),
          EError_FileErrorWhileWriting);
    return {reinterpret_cast<const char*>(data), size};
}

} // namespace Veltrane::Ambrix::CommonFormats

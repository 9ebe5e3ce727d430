#include "core/EImage.h"
#include "core/ESerializer.h"
#include "core/Locks.h"
#include "core/engine/Checks.h"
#include "core/engine/PixelConversion.h"
#include "core/files/internal/CommonFormats.h"

#include <algorithm>
#include <limits>
#include <new>
#include <string>

namespace Veltrane::Ambrix
{
namespace
{

/// The library's own file: this header, the pixel type as an int32, and what SerializeImagePixels writes.
constexpr uint8_t kImageObjectType = 0x01;
constexpr uint32_t kImageHeader = MakeObjectHeader(kImageObjectType, 1);

constexpr int kDefaultJpegQuality = 75;
constexpr int kDefaultJpeg2KRatio = 16;

std::unique_ptr<EBaseROI> ReadSerializedImage(ESerializer& serializer)
{
    SerializeObjectHeader(serializer, kImageHeader);
    EImageType type{};
    serializer.Serialize(type, "pixelType");
    Check(BitsPerPixel(type) != 0, EError_BadFileFormat);

    auto image = MakeImageOfType(type);
    image->SerializeImagePixels(serializer);
    return image;
}

/// An image file open at its start, and whether it is the library's own. The caller holds the image-file lock.
/// The file is read where it lies: its bytes are never held beside the pixels.
std::pair<std::unique_ptr<EFileSerializer>, bool> OpenImageFile(const std::string& path)
{
    auto file = ESerializer::CreateFileReader(path);
    Check(file->GetBytesLeft() <= std::numeric_limits<int>::max(), EError_ImageTooLarge);
    std::string signature(std::min<uint64_t>(file->GetBytesLeft(), 2), '\0');
    file->Serialize(signature.data(), signature.size(), "signature");
    file->Seek(0);
    return {std::move(file), signature == std::string_view("E\x01", 2)};
}

/// The picture in a file, in the pixel type wanted where the decoder can give it at no cost; else in the one that
/// loses nothing of it.
std::unique_ptr<EBaseROI> ReadImage(const std::string& path, EImageType wanted)
try
{
    const std::lock_guard lock(GetImageFileCriticalSection());
    const auto [file, serialized] = OpenImageFile(path);
    return serialized ? ReadSerializedImage(*file) : CommonFormats::Decode(*file, wanted);
}
catch (const std::bad_alloc&)
{
    Throw(EError_NotEnoughMemory);
}

std::unique_ptr<EBaseROI> ConvertedCopy(const EBaseROI& source, EImageType type)
{
    auto copy = MakeImageOfType(type);
    copy->SetSize(&source);
    if (!source.IsEmpty())
        ConvertPixels(source, *copy);
    return copy;
}

void WriteImage(const EBaseROI& roi, const std::string& path, EImageFileType format, int quality)
{
    Check(!CheckedView(&roi).IsEmpty(), EError_NoImageMemory);

    // Only an image holds its own pixels, and the rows of a ROI of bits may start in the middle of a byte; the codecs
    // copy any other ROI row by row.
    const bool copied = !roi.IsAnImage() && (format == EImageFileType_Serialized || roi.GetType() == EImageType_BW1);
    const auto copy = copied ? ConvertedCopy(roi, roi.GetType()) : nullptr;

    const std::lock_guard lock(GetImageFileCriticalSection());
    if (format != EImageFileType_Serialized)
        return CommonFormats::Encode(copy ? *copy : roi, format, quality, path);

    EBaseROI& image = copy ? *copy : *roi.GetTopParent();
    SaveToFile(path, [&](ESerializer& file) {
        EImageType type = image.GetType();
        SerializeObjectHeader(file, kImageHeader);
        file.Serialize(type, "pixelType");
        image.SerializeImagePixels(file);
    });
}

/// Writes zeros, or reads what stands there, a block at a time: a row may claim far more filler than its pixels.
void SerializeFiller(ESerializer& serializer, uint64_t bytes)
{
    constexpr uint64_t kBlockBytes = 1 << 16;
    std::string block(std::min(bytes, kBlockBytes), '\0');
    for (uint64_t left = bytes; left > 0;)
    {
        const uint64_t count = std::min<uint64_t>(left, block.size());
        serializer.Serialize(block.data(), count, "filler");
        left -= count;
    }
}

void SerializeRows(ESerializer& serializer, const EBaseROI& image, int64_t rowLength)
{
    const PixelView rows(image);
    if (rows.IsEmpty())
        return SerializeFiller(serializer, serializer.IsReading() ? uint64_t(rowLength) * rows.height : 0);

    for (int y = 0; y < rows.height; ++y)
    {
        serializer.Serialize(rows.Row(y), rows.RowBytes(), "imageBuffer");
        SerializeFiller(serializer, rowLength - rows.RowBytes());
    }
}

} // namespace

void EBaseROI::Load(const std::string& path)
{
    std::unique_ptr<EBaseROI> image = ReadImage(path, m_type);
    if (image->m_type != m_type)
        image = ConvertedCopy(*image, m_type);

    if (m_isAnImage)
        TakePixels(*image);
    else
        ConvertPixels(*image, *this);
}

void EBaseROI::Save(const std::string& path, EImageFileType format) const
{
    CheckRange(format, EImageFileType_Bmp, EImageFileType_Serialized, EError_Parameter2OutOfRange);
    if (format == EImageFileType_Auto)
        format = CommonFormats::FormatOfExtension(path);
    WriteImage(*this, path, format, format == EImageFileType_Jpeg ? kDefaultJpegQuality : kDefaultJpeg2KRatio);
}

void EBaseROI::SaveJpeg(const std::string& path, int quality) const
{
    CheckRange(quality, -1, 100, EError_InvalidQuality);
    WriteImage(*this, path, EImageFileType_Jpeg, quality < 0 ? kDefaultJpegQuality : quality);
}

void EBaseROI::SaveJpeg2K(const std::string& path, int ratio) const
{
    CheckRange(ratio, -1, 512, EError_InvalidQuality);
    WriteImage(*this, path, EImageFileType_Jpeg2000, ratio <= 0 ? kDefaultJpeg2KRatio : ratio);
}

void EBaseROI::SerializeImagePixels(ESerializer& serializer, int rowAlignment)
{
    Check(m_isAnImage, EError_InvalidOperation);
    Check(rowAlignment > 0 || rowAlignment == kStoredRowLength, EError_Parameter2OutOfRange);
    if (!serializer.IsReading() && rowAlignment != kStoredRowLength)
    {
        // Rows padded to an alignment that no reader asks for would fill the disk for a few pixels.
        constexpr int64_t kLargestRecord = std::numeric_limits<int>::max();
        const int64_t rowBytes = (int64_t{m_width} * m_bitsPerPixel + 7) / 8;
        const int64_t rowLength = (rowBytes + rowAlignment - 1) / rowAlignment * rowAlignment;
        if (m_height > 0 && rowLength > kLargestRecord / m_height)
            throw EException(EError_ObjectTooLargeToSerialize,
                             "Rows of " + std::to_string(rowLength) +
                                 " bytes would make the image's record larger than the 2 GB that the library allows "
                                 "- Use a smaller row alignment");
    }
    const std::lock_guard lock(GetImageFileCriticalSection());

    int32_t width = m_width, height = m_height;
    serializer.Serialize(width, "n32Width");
    serializer.Serialize(height, "n32Height");
    Check(width >= 0 && height >= 0, EError_BadFileFormat);

    const int64_t rowBytes = (int64_t{width} * m_bitsPerPixel + 7) / 8;
    int64_t rowLength = m_rowPitch;
    if (rowAlignment == kStoredRowLength)
        serializer.SerializeAs<int32_t>(rowLength, "bytesPerRowInTheFile");
    else
        rowLength = (rowBytes + rowAlignment - 1) / rowAlignment * rowAlignment;
    Check(rowLength >= (height > 0 ? rowBytes : 0), EError_BadFileFormat);

    if (!serializer.IsReading())
        return SerializeRows(serializer, *this, rowLength);

    serializer.CheckBytesLeft(height, rowLength);
    const auto image = MakeImageOfType(m_type);
    image->SetSize(width, height);
    SerializeRows(serializer, *image, rowLength);
    TakePixels(*image);
}

void EBaseROI::SerializePlacement(ESerializer& serializer)
{
    int32_t orgX = m_orgX, orgY = m_orgY, width = m_width, height = m_height;
    serializer.Serialize(orgX, "n32OrgX");
    serializer.Serialize(orgY, "n32OrgY");
    serializer.Serialize(width, "n32Width");
    serializer.Serialize(height, "n32Height");
    if (serializer.IsReading())
    {
        Check(width >= 0 && height >= 0, EError_BadFileFormat);
        SetPlacement(orgX, orgY, width, height);
    }
}

EImageType Zarn::GetFilePixelType(const std::string& path)
{
    try
    {
        const std::lock_guard lock(GetImageFileCriticalSection());
        const auto [file, serialized] = OpenImageFile(path);
        const bool grey =
            serialized ? ReadSerializedImage(*file)->GetPlanesPerPixel() == 1 : CommonFormats::IsGrey(*file);
        return grey ? EImageType_BW8 : EImageType_C24;
    }
    catch (const EException& failure)
    {
        // A file of a known format that lacks its data says so, as its load would, and a layout that cannot be read
        // says which; anything else that it cannot read is of no format that it knows.
        if (failure.GetError() == EError_FileErrorWhileReading || failure.GetError() == EError_UnknownFileFormat)
            throw;
        throw EException(EError_UnknownFileFormat);
    }
    catch (const std::bad_alloc&)
    {
        Throw(EError_NotEnoughMemory);
    }
}

} // namespace Veltrane::Ambrix

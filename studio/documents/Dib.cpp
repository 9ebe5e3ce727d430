#include "documents/Dib.h"

#include "core/EException.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

constexpr uint32_t kHeaderLength = 40;
constexpr uint32_t kPaletteEntries = 256;
constexpr size_t kPaletteEntryLength = 4;

/// A little-endian number in the header.
struct Field
{
    size_t offset;
    size_t length;

    uint32_t Read(const std::vector<uint8_t>& bytes) const
    {
        uint32_t value = 0;
        for (size_t i = 0; i < length; ++i)
            value |= uint32_t{bytes[offset + i]} << (8 * i);
        return value;
    }

    void Write(std::vector<uint8_t>& bytes, uint32_t value) const
    {
        for (size_t i = 0; i < length; ++i)
            bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
};

constexpr Field kSize{0, 4};
constexpr Field kWidth{4, 4};
constexpr Field kHeight{8, 4};
constexpr Field kPlanes{12, 2};
constexpr Field kBitCount{14, 2};
constexpr Field kCompression{16, 4};
constexpr Field kColorsUsed{32, 4};

} // namespace

Dib::Dib(const EBaseROI& image)
    : m_width(image.GetWidth()), m_height(image.GetHeight()), m_bytesPerPixel(image.GetBitsPerPixel() / 8)
{
    const size_t paletteEntries = IsGrey() ? kPaletteEntries : 0;
    m_pixelOffset = kHeaderLength + paletteEntries * kPaletteEntryLength;
    m_bytes.resize(m_pixelOffset + m_height * Stride());

    kSize.Write(m_bytes, kHeaderLength);
    kWidth.Write(m_bytes, m_width);
    kHeight.Write(m_bytes, m_height);
    kPlanes.Write(m_bytes, 1);
    kBitCount.Write(m_bytes, image.GetBitsPerPixel());
    for (size_t level = 0; level < paletteEntries; ++level)
        std::fill_n(&m_bytes[kHeaderLength + level * kPaletteEntryLength], 3, static_cast<uint8_t>(level));
    for (int y = 0; y < m_height && m_width > 0; ++y)
        std::copy_n(image.GetPixelPtr(0, y), RowLength(), &m_bytes[RowOffset(y)]);
}

std::optional<Dib> Dib::Parse(std::vector<uint8_t> bytes)
{
    if (bytes.size() < kHeaderLength)
        return {};
    const uint32_t headerLength = kSize.Read(bytes), bitCount = kBitCount.Read(bytes);
    const uint32_t colorsUsed = kColorsUsed.Read(bytes);
    if (headerLength < kHeaderLength || (bitCount != 8 && bitCount != 24) || kCompression.Read(bytes) != 0 ||
        colorsUsed > kPaletteEntries)
        return {};

    Dib dib;
    dib.m_width = static_cast<int32_t>(kWidth.Read(bytes));
    dib.m_height = static_cast<int32_t>(kHeight.Read(bytes));
    dib.m_bytesPerPixel = static_cast<int>(bitCount / 8);
    const size_t paletteEntries = dib.IsGrey() && colorsUsed == 0 ? kPaletteEntries : colorsUsed;
    dib.m_pixelOffset = headerLength + paletteEntries * kPaletteEntryLength;
    if (dib.m_width <= 0 || dib.m_height <= 0 || dib.m_pixelOffset > bytes.size() ||
        (bytes.size() - dib.m_pixelOffset) / dib.Stride() < static_cast<size_t>(dib.m_height))
        return {};
    dib.m_bytes = std::move(bytes);
    return dib;
}

void Dib::CopyTo(EBaseROI& image) const
{
    if (image.GetType() != (IsGrey() ? EImageType_BW8 : EImageType_C24))
        throw EException(EError_WrongPixelType);
    if (image.GetWidth() != m_width || image.GetHeight() != m_height)
        throw EException(EError_ImageSizeMismatch);
    for (int y = 0; y < m_height && m_width > 0; ++y)
        std::copy_n(GetRow(y).data(), RowLength(), image.GetPixelPtr(0, y));
}

} // namespace Veltrane::TalvekStudio

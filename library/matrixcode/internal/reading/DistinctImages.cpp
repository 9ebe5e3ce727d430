#include "matrixcode/internal/reading/DistinctImages.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr int kBitsPerByte = 8;

/// 0 and 255 go to 1 and 0, all other levels above.
bool IsBinaryRow(const std::uint8_t* pixels, int count)
{
    std::uint8_t other = 0;
    for (int x = 0; x < count; ++x)
        other |= static_cast<std::uint8_t>(pixels[x] + 1) > 1;
    return other == 0;
}

bool IsBinary(const EROIBW8& image)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        if (!IsBinaryRow(image.PixelAt(0, y), image.GetWidth()))
            return false;
    return true;
}

/// Pixel k of up to eight, 0 or 255, is bit k: the multiplication gathers the top bit of each byte into the top byte.
std::uint8_t PackedByte(const std::uint8_t* pixels, int count)
{
    static_assert(std::endian::native == std::endian::little, "pixel 0 must be the low byte of the word");
    constexpr std::uint64_t kTopBits = 0x8080808080808080, kGather = 0x0002040810204081;
    std::uint64_t word = 0;
    if (count == kBitsPerByte)
        std::memcpy(&word, pixels, sizeof(word));
    else
        std::memcpy(&word, pixels, static_cast<std::size_t>(count));
    return static_cast<std::uint8_t>(((word & kTopBits) * kGather) >> 56);
}

std::size_t RowBytes(int width, bool isBinary)
{
    return isBinary ? (std::size_t(width) + kBitsPerByte - 1) / kBitsPerByte : std::size_t(width);
}

} // namespace

KeptImage::KeptImage(const EROIBW8& image) : KeptImage(image, IsBinary(image)) {}

KeptImage::KeptImage(const EROIBW8& image, bool isBinary)
    : m_width(image.GetWidth()), m_height(image.GetHeight()), m_isBinary(isBinary),
      m_rowBytes(RowBytes(m_width, m_isBinary)), m_bytes(m_rowBytes * std::size_t(m_height))
{
    for (int y = 0; y < m_height; ++y)
    {
        const std::uint8_t* row = image.PixelAt(0, y);
        std::uint8_t* kept = m_bytes.data() + m_rowBytes * std::size_t(y);
        if (!m_isBinary)
            std::copy_n(row, m_width, kept);
        else
            for (int x = 0; x < m_width; x += kBitsPerByte)
                kept[x / kBitsPerByte] = PackedByte(row + x, std::min(kBitsPerByte, m_width - x));
    }
}

std::optional<KeptImage> KeptImage::Within(const EROIBW8& image, std::size_t mostBytes)
{
    // The scan for a binary image is spared where not even its bits would fit.
    const auto bytes = [&](bool isBinary) {
        return RowBytes(image.GetWidth(), isBinary) * std::size_t(image.GetHeight());
    };
    if (bytes(true) > mostBytes)
        return std::nullopt;
    const bool isBinary = IsBinary(image);
    if (bytes(isBinary) > mostBytes)
        return std::nullopt;
    return KeptImage(image, isBinary);
}

bool KeptImage::HasPixelsOf(const EROIBW8& image) const
{
    if (image.GetWidth() != m_width || image.GetHeight() != m_height)
        return false;
    for (int y = 0; y < m_height; ++y)
    {
        const std::uint8_t* row = image.PixelAt(0, y);
        const std::uint8_t* kept = m_bytes.data() + m_rowBytes * std::size_t(y);
        if (!m_isBinary && !std::equal(row, row + m_width, kept))
            return false;
        if (m_isBinary)
            for (int x = 0; x < m_width; x += kBitsPerByte)
            {
                const int count = std::min(kBitsPerByte, m_width - x);
                if (!IsBinaryRow(row + x, count) || PackedByte(row + x, count) != kept[x / kBitsPerByte])
                    return false;
            }
    }
    return true;
}

void KeptImage::CopyTo(EROIBW8& image) const
{
    for (int y = 0; y < m_height; ++y)
    {
        std::uint8_t* row = image.PixelAt(0, y);
        const std::uint8_t* kept = m_bytes.data() + m_rowBytes * std::size_t(y);
        if (!m_isBinary)
            std::copy_n(kept, m_width, row);
        else
            for (int x = 0; x < m_width; ++x)
                row[x] = kept[x / kBitsPerByte] >> x % kBitsPerByte & 1 ? UINT8_MAX : 0;
    }
}

int DistinctImages::NumberOf(const EROIBW8& image)
{
    for (const Kept& kept : m_kept)
        if (kept.pixels.HasPixelsOf(image))
            return kept.number;

    const int number = m_count++;
    if (std::optional<KeptImage> copy = KeptImage::Within(image, m_mostKeptBytes - m_keptBytes))
    {
        m_keptBytes += copy->Bytes();
        m_kept.push_back({std::move(*copy), number});
    }
    return number;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#include "matrixcode/internal/reading/DistinctImages.h"

#include <algorithm>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

bool HasPixels(const EROIBW8& image, const std::vector<std::uint8_t>& pixels)
{
    const int width = image.GetWidth();
    for (int y = 0; y < image.GetHeight(); ++y)
        if (!std::equal(image.PixelAt(0, y), image.PixelAt(0, y) + width, pixels.begin() + std::ptrdiff_t{y} * width))
            return false;
    return true;
}

} // namespace

int DistinctImages::NumberOf(const EROIBW8& image)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    for (const Kept& kept : m_kept)
        if (kept.width == width && kept.height == height && HasPixels(image, kept.pixels))
            return kept.number;

    const int number = m_count++;
    const std::size_t bytes = std::size_t(width) * std::size_t(height);
    if (m_keptBytes + bytes <= kMostKeptBytes)
    {
        Kept& kept = m_kept.emplace_back(Kept{width, height, std::vector<std::uint8_t>(bytes), number});
        for (int y = 0; y < height; ++y)
            std::copy_n(image.PixelAt(0, y), width, kept.pixels.begin() + std::ptrdiff_t{y} * width);
        m_keptBytes += bytes;
    }
    return number;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#pragma once

#include "core/EImage.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// A copy of an image's pixels, to tell the image again or to give it back. Where they are all 0 or 255, as in every
/// binarised image, it takes a bit a pixel.
class KeptImage
{
public:
    explicit KeptImage(const EROIBW8& image);

    /// Nothing if the copy would take more bytes than that.
    static std::optional<KeptImage> Within(const EROIBW8& image, std::size_t mostBytes);

    std::size_t Bytes() const { return m_bytes.size(); }

    bool HasPixelsOf(const EROIBW8& image) const;

    /// The image must have the size of the copy.
    void CopyTo(EROIBW8& image) const;

private:
    KeptImage(const EROIBW8& image, bool isBinary);

    int m_width, m_height;
    bool m_isBinary;
    std::size_t m_rowBytes;
    std::vector<std::uint8_t> m_bytes;
};

/// Numbers the images that a read prepares by their pixels: two strategies often prepare the same image (a copy and
/// the logarithm of a symbol printed in black and white, the grey bands that two sweeps have in common), and what was
/// found on one holds for the other.
class DistinctImages
{
public:
    /// Copies are kept to be compared while they take at most these bytes; after that, each image is new.
    explicit DistinctImages(std::size_t mostKeptBytes) : m_mostKeptBytes(mostKeptBytes) {}

    /// The number of an earlier image with the same size and pixels, or a new one.
    int NumberOf(const EROIBW8& image);

private:
    struct Kept
    {
        KeptImage pixels;
        int number = 0;
    };

    std::size_t m_mostKeptBytes;
    std::vector<Kept> m_kept;
    std::size_t m_keptBytes = 0;
    int m_count = 0;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode

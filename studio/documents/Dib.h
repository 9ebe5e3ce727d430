#pragma once

#include "core/EBaseROI.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Veltrane::TalvekStudio
{

/// A packed device-independent bitmap, grey or colour: a header, for grey a palette, and the rows from the last to the
/// first, each padded to a multiple of 4 bytes. It is the form in which images travel through the clipboard.
class Dib
{
public:
    /// Of a BW8 or C24 image.
    explicit Dib(const Ambrix::EBaseROI& image);

    /// Refuses all but uncompressed bottom-up bitmaps of 8 or 24 bits that lie wholly inside the bytes.
    static std::optional<Dib> Parse(std::vector<uint8_t> bytes);

    std::span<const uint8_t> GetBytes() const { return m_bytes; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsGrey() const { return m_bytesPerPixel == 1; }

    /// Row 0 is the top one. Colours lie blue, green, red; grey levels are not looked up in the palette.
    std::span<const uint8_t> GetRow(int y) const { return {m_bytes.data() + RowOffset(y), RowLength()}; }

    /// Throws EException unless the image has the bitmap's size and pixel type.
    void CopyTo(Ambrix::EBaseROI& image) const;

private:
    Dib() = default;

    size_t RowLength() const { return static_cast<size_t>(m_width) * m_bytesPerPixel; }
    size_t Stride() const { return (RowLength() + 3) / 4 * 4; }
    size_t RowOffset(int y) const { return m_pixelOffset + (m_height - 1 - y) * Stride(); }

    std::vector<uint8_t> m_bytes;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerPixel = 1;
    size_t m_pixelOffset = 0;
};

} // namespace Veltrane::TalvekStudio

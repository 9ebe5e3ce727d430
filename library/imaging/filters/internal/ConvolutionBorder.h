#pragma once

#include "imaging/filters/internal/BorderFill.h"

#include <functional>
#include <optional>

namespace Veltrane::Ambrix::PixelHandling
{

/// The convolution engine. It slides a band, as high as the kernel, down the source, and gives the filter rows whose
/// margins are filled. Each row is prepared once and the band stays in the cache, whatever the height of the image.
///
/// Rows are sequences of bytes: a colour filter is the grey one with its taps three bytes apart.
class ConvolutionBorder
{
public:
    /// That many bytes can be read beyond the end of every row that a pass or a filter receives.
    static constexpr int kRowSlack = 256;

    /// Turns a source row with its margins into the row that the band holds.
    using RowPass = std::function<void(const uint8_t* padded, uint8_t* result)>;

    /// Computes one destination row from the rows of the band, top one first.
    using FilterBand = std::function<void(const uint8_t* const* band, uint8_t* destination)>;

    /// Pixels beyond the source have the outside level; without one, they repeat the nearest source pixel.
    ConvolutionBorder(const PixelView& source, KernelBounds bounds, std::optional<uint8_t> outside = {})
        : ConvolutionBorder(Neighbourhood{source, bounds}, outside)
    {
    }

    /// Reads the real pixels of the margins, and makes up only the missing ones.
    ConvolutionBorder(const Neighbourhood& source, std::optional<uint8_t> outside);

    /// The bytes of a source row with its margins.
    int PaddedBytes() const { return m_paddedBytes; }

    void SetRowPass(RowPass pass, int64_t resultBytes);

    /// The destination has the source's size, margins aside, and is not empty. It is the source itself or lies apart.
    /// Throws as WorkImage does, before anything is written.
    void Apply(const PixelView& destination, const FilterBand& filter) const;

private:
    void CopyReplicateBorder(int y, uint8_t* padded) const;
    void CopyConstantBorder(int y, uint8_t* padded) const;
    void PrepareRow(int y, uint8_t* scratch, uint8_t* result) const;

    PixelView m_source;
    KernelBounds m_missing;
    std::optional<uint8_t> m_outside;
    int m_paddedBytes;
    int m_bandRowBytes;
    RowPass m_rowPass;
};

} // namespace Veltrane::Ambrix::PixelHandling

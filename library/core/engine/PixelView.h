#pragma once

#include "core/EBaseROI.h"

#include <cstddef>

namespace Veltrane::Ambrix::PixelHandling
{

/// A rectangle of pixels in memory: all that a kernel knows of an image. It owns nothing and checks nothing.
struct PixelView
{
    uint8_t* pixels = nullptr; ///< The first pixel; null if the rectangle is empty.
    int width = 0;
    int height = 0;
    int pitch = 0; ///< Bytes from one row to the next.
    int bitsPerPixel = 8;

    PixelView() = default;

    PixelView(void* first, int viewWidth, int viewHeight, int rowPitch, int bits = 8)
        : pixels(viewWidth > 0 && viewHeight > 0 ? static_cast<uint8_t*>(first) : nullptr), width(viewWidth),
          height(viewHeight), pitch(rowPitch), bitsPerPixel(bits)
    {
    }

    /// The rectangle must lie in the ROI's top image. CheckedView makes sure of that.
    PixelView(const EBaseROI& roi, int x, int y, int viewWidth, int viewHeight)
        : PixelView(roi.IsVoid() ? nullptr : roi.PixelAt(x, y), viewWidth, viewHeight, roi.GetRowPitch(),
                    roi.GetBitsPerPixel())
    {
    }

    explicit PixelView(const EBaseROI& roi) : PixelView(roi, 0, 0, roi.GetWidth(), roi.GetHeight()) {}

    bool IsEmpty() const { return !pixels; }

    /// The height, or 0 if the rectangle is empty: the bound of a loop over the rows.
    int RowCount() const { return pixels ? height : 0; }
    int BytesPerPixel() const { return bitsPerPixel / 8; }
    int RowBytes() const { return static_cast<int>((int64_t{width} * bitsPerPixel + 7) / 8); }

    template <class Element = uint8_t>
    Element* Row(int y) const
    {
        return reinterpret_cast<Element*>(pixels + ptrdiff_t{y} * pitch);
    }

    template <class Element = uint8_t>
    Element& At(int x, int y) const
    {
        return Row<Element>(y)[x];
    }

    /// Another rectangle of the same memory, relative to this one.
    PixelView Part(int x, int y, int partWidth, int partHeight) const
    {
        uint8_t* first = pixels ? Row(y) + (ptrdiff_t{x} * bitsPerPixel >> 3) : nullptr;
        return {first, partWidth, partHeight, pitch, bitsPerPixel};
    }
};

} // namespace Veltrane::Ambrix::PixelHandling

namespace Veltrane::Ambrix
{
using PixelHandling::PixelView;
}

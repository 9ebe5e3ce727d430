#pragma once

#include "core/engine/Checks.h"
#include "core/engine/WorkImage.h"

#include <climits>
#include <cstdint>
#include <initializer_list>

namespace Veltrane::Ambrix
{

/// Throws as CheckedView does for each ROI, and then EError_ImageSizeMismatch.
void CheckOperands(std::initializer_list<const EBaseROI*> rois);

/// The check of the building blocks that take their destination first. Returns false if that is empty, which leaves
/// nothing to do, and throws EError_ImageProcessingFailed for a source of another size.
bool HasPixelsToWrite(const EBaseROI* destination, const EBaseROI* source);

/// A checked source of a point operation. A kernel reads each pixel before it writes the one in the same place, so
/// only a source that overlaps the destination at an offset has to be copied.
class PointSource
{
public:
    PointSource(const EBaseROI& source, const EBaseROI& destination);

    const uint8_t* Row(int y) const { return m_view.Row(y); }

private:
    WorkImage m_copy;
    PixelView m_view;
};

/// Checks two ROIs and calls kernel(sourceRow, destinationRow, width) for each of their rows.
template <class Kernel>
void MapRows(const EBaseROI* source, const EBaseROI* destination, Kernel kernel)
{
    CheckOperands({source, destination});
    const PointSource input(*source, *destination);
    const PixelView output(*destination);
    for (int y = 0; y < output.RowCount(); ++y)
        kernel(input.Row(y), output.Row(y), output.width);
}

/// As MapRows, for a kernel that makes each pixel from the one in its place alone. Where the rows of both lie in memory
/// without a gap between them, as those of whole images do, one call does them all.
template <class Kernel>
void MapPixels(const EBaseROI* source, const EBaseROI* destination, Kernel kernel)
{
    CheckOperands({source, destination});
    const PointSource input(*source, *destination);
    const PixelView output(*destination);
    const int rows = output.RowCount();
    const int64_t pixels = int64_t{rows} * output.width;
    const auto isGapless = [rows](const uint8_t* first, const uint8_t* last, int64_t rowBytes) {
        return last - first == (rows - 1) * rowBytes;
    };
    if (rows > 1 && pixels <= INT32_MAX &&
        isGapless(input.Row(0), input.Row(rows - 1), int64_t{output.width} * source->GetBitsPerPixel() / 8) &&
        isGapless(output.Row(0), output.Row(rows - 1), output.RowBytes()))
        return kernel(input.Row(0), output.Row(0), static_cast<int>(pixels));
    for (int y = 0; y < rows; ++y)
        kernel(input.Row(y), output.Row(y), output.width);
}

/// The view of a source's mask, which is empty if there is no mask. Checks both.
PixelView CheckedMask(const EBaseROI* source, const EBaseROI* mask);

/// Scratch memory for one row, which is not cleared.
class WorkRow
{
public:
    WorkRow() = default;
    explicit WorkRow(int width, int bitsPerPixel = 8) : m_image(width, 1, bitsPerPixel) {}

    /// A row that holds one pixel throughout.
    template <class Pixel>
    static WorkRow Filled(int width, Pixel pixel)
    {
        WorkRow row(width, BitsPerPixel(Pixel::kType));
        for (int x = 0; x < width; ++x)
            row.View().At<Pixel>(x, 0) = pixel;
        return row;
    }

    const PixelView& View() const { return m_image.View(); }
    uint8_t* Bytes() const { return View().pixels; }

private:
    WorkImage m_image;
};

} // namespace Veltrane::Ambrix

#include "core/drawing/internal/ImageResampling.h"

#include "core/Rounding.h"
#include "core/engine/Checks.h"

#include <algorithm>
#include <array>

namespace Veltrane::Ambrix
{
namespace
{

constexpr uint8_t kOpaque = 255;

/// Along one axis: the image coordinates that a run of display pixels shows.
struct AxisSamples
{
    int firstDisplayed = 0;
    std::vector<int> coordinates;

    AxisSamples(int origin, int length, int imageLength, double zoom, double pan, int clipStart, int clipEnd)
    {
        const int start = std::max(origin, 0);
        const auto end = static_cast<int>(std::min<int64_t>(int64_t{origin} + length, imageLength));
        if (start >= end || !(zoom > 0))
            return;

        const auto firstCenterFrom = [&](int coordinate) { return Math::CeilToInt((coordinate + pan) * zoom - 0.5); };
        firstDisplayed = std::max(firstCenterFrom(start), clipStart);
        const int displayEnd = std::min(firstCenterFrom(end), clipEnd);
        for (int position = firstDisplayed; position < displayEnd; ++position)
            coordinates.push_back(std::clamp(FloorToInt((position + 0.5) / zoom - pan), start, end - 1));
    }

    int Count() const { return static_cast<int>(coordinates.size()); }
};

/// colorAt(row, x) gives the colour of a pixel of the top image.
template <class Element, class ColorAt>
void Resample(const PixelView& image, const AxisSamples& columns, const AxisSamples& rows, EC24A* out, ColorAt colorAt)
{
    const int width = columns.Count();
    for (int i = 0; i < rows.Count(); ++i, out += width)
    {
        if (i > 0 && rows.coordinates[i] == rows.coordinates[i - 1])
        {
            std::copy_n(out - width, width, out);
            continue;
        }
        const Element* row = image.Row<Element>(rows.coordinates[i]);
        std::transform(columns.coordinates.begin(), columns.coordinates.end(), out,
                       [&](int x) { return colorAt(row, x); });
    }
}

std::array<EC24A, 256> MakePalette(const EC24Vector* colorTable)
{
    Check(!colorTable || colorTable->GetNumElements() >= 256, EError_Parameter2OutOfRange);
    std::array<EC24A, 256> palette;
    for (int level = 0; level < 256; ++level)
    {
        const EC24 color = colorTable ? (*colorTable)[level] : EC24(level, level, level);
        palette[level] = {color.C0, color.C1, color.C2, kOpaque};
    }
    return palette;
}

} // namespace

DisplayedPixels ResampleForDisplay(const EBaseROI& roi, const EC24Vector* colorTable, const ViewTransform& view,
                                   DeviceRect clipBox)
{
    if (roi.IsVoid())
        return {};

    const PixelView image(*roi.GetTopParent());
    const AxisSamples columns(roi.GetTotalOrgX(), roi.GetWidth(), image.width, view.zoomX, view.panX, clipBox.left,
                              clipBox.Right());
    const AxisSamples rows(roi.GetTotalOrgY(), roi.GetHeight(), image.height, view.zoomY, view.panY, clipBox.top,
                           clipBox.Bottom());
    DisplayedPixels shown{{columns.firstDisplayed, rows.firstDisplayed, columns.Count(), rows.Count()}, {}};
    shown.pixels.resize(columns.coordinates.size() * rows.coordinates.size());

    const auto palette = MakePalette(colorTable);
    const auto resample = [&]<class Element>(Element, auto colorAt) {
        Resample<Element>(image, columns, rows, shown.pixels.data(), colorAt);
    };
    switch (roi.GetType())
    {
    case EImageType_BW1:
        resample(uint8_t(), [&](auto* row, int x) { return palette[row[x / 8] & 0x80 >> x % 8 ? 255 : 0]; });
        break;
    case EImageType_BW8: resample(uint8_t(), [&](auto* row, int x) { return palette[row[x]]; }); break;
    case EImageType_BW16: resample(uint16_t(), [&](auto* row, int x) { return palette[row[x] >> 8]; }); break;
    case EImageType_BW32: resample(uint32_t(), [&](auto* row, int x) { return palette[row[x] >> 24]; }); break;
    case EImageType_C24:
        resample(EC24(), [](auto* row, int x) { return EC24A(row[x].C0, row[x].C1, row[x].C2, kOpaque); });
        break;
    case EImageType_C24A: resample(EC24A(), [](auto* row, int x) { return row[x]; }); break;
    case EImageType_C48:
        resample(EC48(),
                 [](auto* row, int x) { return EC24A(row[x].C0 >> 8, row[x].C1 >> 8, row[x].C2 >> 8, kOpaque); });
        break;
    case EImageType_SubPixel64: Throw(EError_InvalidImageType);
    }
    return shown;
}

} // namespace Veltrane::Ambrix

#include "imaging/filters/internal/BorderFill.h"

#include "core/engine/Checks.h"
#include "core/engine/IPPEngine.h"

#include <algorithm>
#include <cstring>

namespace Veltrane::Ambrix::PixelHandling
{
namespace
{

/// The column or row that stands for one beyond the edges.
int StandIn(int index, int count, BorderMode mode)
{
    if (mode == BorderMode::Replicate || count == 1)
        return std::clamp(index, 0, count - 1);
    const int period = mode == BorderMode::Wrap ? count : 2 * (count - 1);
    const int phase = (index % period + period) % period;
    return phase < count ? phase : period - phase;
}

} // namespace

Neighbourhood BorderFill::AvailableNeighbourhood(const EBaseROI& roi, KernelBounds margins)
{
    const int x = roi.GetTotalOrgX(), y = roi.GetTotalOrgY(), width = roi.GetWidth(), height = roi.GetHeight();
    const int left = std::min(margins.left, x), right = std::min(margins.right, roi.GetTopParentWidth() - x - width);
    const int top = std::min(margins.top, y), bottom = std::min(margins.bottom, roi.GetTopParentHeight() - y - height);
    return {PixelView(roi, -left, -top, left + width + right, top + height + bottom),
            {margins.left - left, margins.top - top, margins.right - right, margins.bottom - bottom}};
}

std::optional<uint8_t> BorderFill::OutsideLevel(BorderMode mode)
{
    Check(mode == BorderMode::Zero || mode == BorderMode::Replicate, EError_NotImplemented);
    return mode == BorderMode::Zero ? std::optional<uint8_t>(0) : std::nullopt;
}

void BorderFill::Apply(const Neighbourhood& source, const PixelView& destination, BorderMode mode)
{
    const PixelView& pixels = source.pixels;
    const KernelBounds& missing = source.missing;
    if (mode == BorderMode::Zero)
    {
        IPPEngine::SetBlock(0, destination);
        IPPEngine::CopyBlock(pixels, destination.Part(missing.left, missing.top, pixels.width, pixels.height));
        return;
    }

    const ptrdiff_t step = pixels.BytesPerPixel();
    for (int y = 0; y < destination.height; ++y)
    {
        const uint8_t* from = pixels.Row(StandIn(y - missing.top, pixels.height, mode));
        uint8_t* to = destination.Row(y) + missing.left * step;
        const auto fill = [&](int begin, int end) {
            for (int x = begin; x < end; ++x)
                std::memcpy(to + x * step, from + StandIn(x, pixels.width, mode) * step, step);
        };
        fill(-missing.left, 0);
        std::memcpy(to, from, pixels.RowBytes());
        fill(pixels.width, pixels.width + missing.right);
    }
}

} // namespace Veltrane::Ambrix::PixelHandling

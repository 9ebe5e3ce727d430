#include "core/engine/IPPEngine.h"

#include <cstring>
#include <functional>

namespace Veltrane::Ambrix
{

void IPPEngine::SetBlock(uint8_t value, const PixelView& destination)
{
    if (destination.IsEmpty())
        return;
    for (int y = 0; y < destination.height; ++y)
        std::memset(destination.Row(y), value, destination.RowBytes());
}

void IPPEngine::CopyBlock(const PixelView& source, const PixelView& destination)
{
    if (destination.IsEmpty() || source.pixels == destination.pixels)
        return;

    // Where the views overlap, a row must be read before it is written.
    const bool downwards = std::less<>()(destination.pixels, source.pixels);
    for (int i = 0; i < destination.height; ++i)
    {
        const int y = downwards ? i : destination.height - 1 - i;
        std::memmove(destination.Row(y), source.Row(y), destination.RowBytes());
    }
}

} // namespace Veltrane::Ambrix

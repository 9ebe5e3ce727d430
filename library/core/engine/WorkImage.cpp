#include "core/engine/WorkImage.h"

#include "core/engine/Checks.h"

#include <limits>
#include <new>

namespace Veltrane::Ambrix
{

WorkImage::WorkImage(int width, int height, int bitsPerPixel) : m_view(nullptr, width, height, 0, bitsPerPixel)
{
    if (width <= 0 || height <= 0)
        return;

    constexpr int64_t kCacheLine = 64;
    const int64_t pitch = ((int64_t{width} * bitsPerPixel + 7) / 8 + kCacheLine - 1) / kCacheLine * kCacheLine;
    Check(pitch <= std::numeric_limits<int>::max() / height, EError_ImageTooLarge);

    const auto bytes = static_cast<size_t>(pitch * height);
    size_t room = bytes + kCacheLine - 1;
    m_memory.reset(new (std::nothrow) uint8_t[room]);
    Check(m_memory != nullptr, EError_NotEnoughMemory);

    void* first = m_memory.get();
    m_view = {std::align(kCacheLine, bytes, first, room), width, height, static_cast<int>(pitch), bitsPerPixel};
}

} // namespace Veltrane::Ambrix

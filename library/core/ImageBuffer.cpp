#include "core/ImageBuffer.h"

#include "core/EException.h"

#include <sys/mman.h>

#include <cstring>
#include <limits>
#include <new>

namespace Veltrane::Ambrix
{
namespace
{

constexpr int64_t kRowAlignment = 32;
constexpr int64_t kMaxByteCount = std::numeric_limits<int>::max();
constexpr std::align_val_t kCacheLine{64};

/// From this size on, pixels are mapped from the system rather than taken from the heap. Once the heap has freed a
/// block that it mapped, it serves later blocks below 32 MiB itself and keeps them resident after they are freed, so
/// that images loaded or made again and again held the process at many times what one needs. A mapping goes back
/// whole when freed and comes zeroed; below this size the heap's reuse is cheaper than faulting in fresh pages.
constexpr size_t kMappedByteCount = size_t{1} << 20;

/// New memory, or null when there is none; mapped memory is already zero.
uint8_t* Allocate(size_t byteCount)
{
    if (byteCount < kMappedByteCount)
        return static_cast<uint8_t*>(::operator new(byteCount, kCacheLine, std::nothrow));
    void* const data = mmap(nullptr, byteCount, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return data == MAP_FAILED ? nullptr : static_cast<uint8_t*>(data);
}

} // namespace

void ImageBuffer::Release::operator()(uint8_t* data) const
{
    if (byteCount < kMappedByteCount)
        ::operator delete(data, kCacheLine);
    else
        munmap(data, byteCount);
}

void ImageBuffer::SetSize(int width, int height, int bitsPerPixel)
{
    if (width <= 0 || height <= 0)
    {
        *this = {};
        return;
    }

    const int64_t rowBytes = (int64_t{width} * bitsPerPixel + 7) / 8;
    const int64_t rowPitch = (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
    if (rowPitch > kMaxByteCount / height)
        throw EException(EError_ImageTooLarge);

    const auto byteCount = static_cast<size_t>(rowPitch * height);
    if (byteCount == GetByteCount())
    {
        std::memset(m_data.get(), 0, byteCount);
    }
    else
    {
        uint8_t* const data = Allocate(byteCount);
        if (!data)
            throw EException(EError_NotEnoughMemory);
        m_data = Pixels(data, Release{byteCount});
        if (byteCount < kMappedByteCount)
            std::memset(data, 0, byteCount);
    }
    m_rowPitch = static_cast<int>(rowPitch);
}

} // namespace Veltrane::Ambrix

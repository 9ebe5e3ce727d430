#include "core/ImageBuffer.h"

#include "core/EException.h"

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

} // namespace

void ImageBuffer::Release::operator()(uint8_t* data) const
{
    ::operator delete(data, kCacheLine);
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
    if (byteCount != m_byteCount)
    {
        void* data = ::operator new(byteCount, kCacheLine, std::nothrow);
        if (!data)
            throw EException(EError_NotEnoughMemory);
        m_data.reset(static_cast<uint8_t*>(data));
        m_byteCount = byteCount;
    }
    m_rowPitch = static_cast<int>(rowPitch);
    std::memset(m_data.get(), 0, m_byteCount);
}

} // namespace Veltrane::Ambrix

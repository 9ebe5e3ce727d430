#include "core/ImageBuffer.h"

#include "core/EException.h"
#include "core/engine/Sanitizers.h"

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
/// block that it mapped, it serves later blocks of up to 32 MiB itself and keeps them resident when they are freed:
/// camera images made and freed again and again then held the process at many times one image. A mapping goes back
/// whole when freed and comes zeroed, so that it needs no clearing. It starts on a huge page and is faulted in by one
/// call, two megabytes at a time where the system allows; below this size, reusing the heap's pages is cheaper.
/// Under the address sanitizer every buffer stays on the heap, whose blocks it guards at their ends.
constexpr size_t kMappedByteCount = kAddressSanitizer ? std::numeric_limits<size_t>::max() : size_t{4} << 20;
constexpr size_t kPage = 4096, kHugePage = size_t{2} << 20;

/// A mapping of a count of bytes that starts on a huge page, or null. The slack around it goes back at once; the
/// tail beyond the last whole huge page stays in small pages, so that no image holds up to 2 MiB more than it needs.
void* MapOnHugePage(size_t byteCount)
{
    const size_t reserved = byteCount + kHugePage;
    void* const mapped = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto begin = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t start = (begin + kHugePage - 1) / kHugePage * kHugePage;
    const uintptr_t end = start + (byteCount + kPage - 1) / kPage * kPage;
    if (start > begin)
        munmap(mapped, start - begin);
    if (begin + reserved > end)
        munmap(reinterpret_cast<void*>(end), begin + reserved - end);
    void* const data = reinterpret_cast<void*>(start);
    madvise(data, byteCount, MADV_HUGEPAGE);       // only advice: without huge pages the mapping works the same
    madvise(data, byteCount, MADV_POPULATE_WRITE); // what clearing faulted page by page
    return data;
}

/// New memory, or null when there is none; mapped memory is already zero.
uint8_t* Allocate(size_t byteCount)
{
    if (byteCount < kMappedByteCount)
        return static_cast<uint8_t*>(::operator new(byteCount, kCacheLine, std::nothrow));
    return static_cast<uint8_t*>(MapOnHugePage(byteCount));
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

#pragma once

#include <cstddef>
#include <new>

namespace Veltrane::Ambrix
{

/// Memory of a count of bytes: while a BlockPoolPelk lives on the thread, mapped from the system from
/// kMappedBlockBytes on, so that it goes back to the system when freed; else, and below, from the heap. Throws
/// std::bad_alloc.
void* AllocateBlock(std::size_t bytes);
void FreeBlock(void* block, std::size_t bytes) noexcept;

/// From this size on, a block is mapped. glibc raises the size from which it maps its own blocks to that of each mapped
/// block that is freed, up to 32 MiB, and then keeps such blocks in the heap when they are freed: the large buffers of
/// a read would stay with the process until it trimmed its whole heap.
inline constexpr std::size_t kMappedBlockBytes = std::size_t{1} << 20;

/// While one lives on a thread, its large blocks are mapped, and those that it frees are kept for its next ones, which
/// do not fault their pages in again; when the last ends, they go back to the system. An operation that takes and
/// gives back many large buffers, and should leave nothing of them in the heap, such as a code read, holds one for its
/// duration.
class BlockPoolPelk
{
public:
    BlockPoolPelk();
    ~BlockPoolPelk();
    BlockPoolPelk(const BlockPoolPelk&) = delete;
    BlockPoolPelk& operator=(const BlockPoolPelk&) = delete;
};

/// An allocator for the large buffers of one operation, such as the runs of a large image's objects, whose memory
/// returns to the system when the buffer goes, where the operation pools its blocks.
template <class T>
struct MappedAllocator
{
    using value_type = T;

    MappedAllocator() = default;
    template <class U>
    MappedAllocator(const MappedAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateBlock(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept { FreeBlock(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const MappedAllocator<U>&) const noexcept
    {
        return true;
    }
};

} // namespace Veltrane::Ambrix

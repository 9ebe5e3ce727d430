#include "core/engine/MappedAllocator.h"

#include "core/engine/Sanitizers.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Veltrane::Ambrix
{
namespace
{

constexpr std::size_t kPage = 4096;

/// A large block begins with where it was taken from and its size, 0 for the heap, so that a kept block larger than
/// asked for goes back whole, and each goes back the way it came. The rest of the first line keeps what follows
/// aligned as the heap aligns it.
constexpr std::size_t kHeader = 64;

/// The pool keeps at most this much, and maps anew beyond it.
constexpr std::size_t kMostPooledBytes = std::size_t{16} << 20;

/// Under the address sanitizer every block stays on the heap, whose blocks it guards at their ends.
bool IsMapped(std::size_t bytes)
{
    return !kAddressSanitizer && bytes >= kMappedBlockBytes;
}

struct Mapping
{
    void* base;
    std::size_t bytes;
};

struct ThreadPool
{
    int holders = 0;
    std::size_t pooledBytes = 0;
    std::vector<Mapping> kept;
};

thread_local ThreadPool t_pool;

Mapping& HeaderOf(void* block)
{
    return *reinterpret_cast<Mapping*>(static_cast<std::uint8_t*>(block) - kHeader);
}

/// The kept block that holds the bytes with the least to spare, and no more than as much again.
std::vector<Mapping>::iterator FindKept(std::size_t bytes)
{
    auto best = t_pool.kept.end();
    for (auto each = t_pool.kept.begin(); each != t_pool.kept.end(); ++each)
        if (each->bytes >= bytes && each->bytes <= 2 * bytes &&
            (best == t_pool.kept.end() || each->bytes < best->bytes))
            best = each;
    return best;
}

} // namespace

void* AllocateBlock(std::size_t bytes)
{
    if (!IsMapped(bytes))
        return ::operator new(bytes);
    if (t_pool.holders == 0)
    {
        // Outside an operation that pools its blocks, the heap serves as before: it reuses its pages, where a
        // mapping would fault them in anew for each encoding.
        void* const base = ::operator new(bytes + kHeader);
        *static_cast<Mapping*>(base) = {base, 0};
        return static_cast<std::uint8_t*>(base) + kHeader;
    }
    const std::size_t mapped = (bytes + kHeader + kPage - 1) / kPage * kPage;
    Mapping mapping{nullptr, mapped};
    if (const auto kept = FindKept(mapped); kept != t_pool.kept.end())
    {
        mapping = *kept;
        t_pool.pooledBytes -= kept->bytes;
        t_pool.kept.erase(kept);
    }
    else
    {
        mapping.base = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapping.base == MAP_FAILED)
            throw std::bad_alloc();
    }
    *static_cast<Mapping*>(mapping.base) = mapping;
    return static_cast<std::uint8_t*>(mapping.base) + kHeader;
}

void FreeBlock(void* block, std::size_t bytes) noexcept
{
    if (!IsMapped(bytes))
        return ::operator delete(block);
    const Mapping mapping = HeaderOf(block);
    if (mapping.bytes == 0)
        return ::operator delete(mapping.base);
    if (t_pool.holders > 0 && t_pool.pooledBytes + mapping.bytes <= kMostPooledBytes)
    {
        t_pool.kept.push_back(mapping);
        t_pool.pooledBytes += mapping.bytes;
        return;
    }
    munmap(mapping.base, mapping.bytes);
}

BlockPoolPelk::BlockPoolPelk()
{
    ++t_pool.holders;
}

BlockPoolPelk::~BlockPoolPelk()
{
    if (--t_pool.holders > 0)
        return;
    for (const Mapping& mapping : t_pool.kept)
        munmap(mapping.base, mapping.bytes);
    t_pool.kept.clear();
    t_pool.kept.shrink_to_fit();
    t_pool.pooledBytes = 0;
}

} // namespace Veltrane::Ambrix

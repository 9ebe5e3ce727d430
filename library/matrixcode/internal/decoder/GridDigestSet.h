#pragma once

#include "matrixcode/internal/decoder/ModuleGrid.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

using Sha1Digest = std::array<std::uint8_t, 20>;

/// The digest of FIPS 180-1. It serves to tell grids apart, not to secure anything.
Sha1Digest Sha1(std::span<const std::uint8_t> message);

/// The digest of a grid's modules, folded to 32 bits.
std::uint32_t GridDigestKey(const ModuleGrid& grid);

/// Remembers which sampled grids a search has tried, so that it decodes none twice. It keeps the grids themselves, one
/// after another in a store that a read makes once and that keeps its memory from one search to the next, and a grid
/// counts as tried only if it equals a kept one. Past the bytes that it may keep, grids are told apart by their keys:
/// two grids with the same key count as one there.
class GridDigestSet
{
public:
    explicit GridDigestSet(std::size_t mostKeptBytes) : m_mostKeptBytes(mostKeptBytes) {}

    /// False if the grid was tried before.
    bool Insert(const ModuleGrid& grid);

    void Clear();

private:
    struct Entry
    {
        std::size_t hash = 0;
        std::size_t offset = 0;
        std::size_t size = 0;
    };

    bool IsKept(std::span<const std::uint8_t> bytes, std::size_t hash) const;
    void Keep(std::span<const std::uint8_t> bytes, std::size_t hash);
    void Index(const Entry& entry);

    /// Whether a key was there; adds it if not. Makes the keys of the kept grids first.
    bool InsertKey(std::uint32_t key);
    void AddKey(std::uint32_t key);

    std::size_t m_mostKeptBytes;
    std::vector<std::uint8_t> m_kept;
    std::size_t m_entryCount = 0;
    std::vector<Entry> m_index; ///< Open addressing over a power of two slots; a size of 0 marks a free one.
    std::vector<std::size_t> m_takenSlots;
    /// Open addressing over a power of two slots, a key of 0 marking a free one; that key itself is a flag. Bounded
    /// by kMostKeys: past them a grid counts as not tried, and is decoded again, to the same result.
    std::vector<std::uint32_t> m_keys;
    std::size_t m_keyCount = 0;
    bool m_hasZeroKey = false;
    bool m_keysMade = false;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#pragma once

#include "matrixcode/internal/decoder/ModuleGrid.h"

#include <array>
#include <unordered_set>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

using Sha1Digest = std::array<std::uint8_t, 20>;

/// The digest of FIPS 180-1. It serves to tell grids apart, not to secure anything.
Sha1Digest Sha1(std::span<const std::uint8_t> message);

/// The digest of a grid's modules, folded to 32 bits.
std::uint32_t GridDigestKey(const ModuleGrid& grid);

/// Remembers which sampled grids a search has tried, so that it decodes none twice.
class GridDigestSet
{
public:
    /// False if the grid was tried before.
    bool Insert(const ModuleGrid& grid) { return m_keys.insert(GridDigestKey(grid)).second; }

    void Clear() { m_keys.clear(); }

private:
    std::unordered_set<std::uint32_t> m_keys;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode

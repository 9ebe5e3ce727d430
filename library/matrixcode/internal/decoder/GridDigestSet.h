#pragma once

#include "matrixcode/internal/decoder/ModuleGrid.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

using Sha1Digest = std::array<std::uint8_t, 20>;

/// The digest of FIPS 180-1. It serves to tell grids apart, not to secure anything.
Sha1Digest Sha1(std::span<const std::uint8_t> message);

/// The digest of a grid's modules, folded to 32 bits.
std::uint32_t GridDigestKey(const ModuleGrid& grid);

/// Remembers which sampled grids a search has tried, so that it decodes none twice. Two grids with the same key count
/// as one.
class GridDigestSet
{
public:
    /// False if the grid was tried before.
    bool Insert(const ModuleGrid& grid);

    void Clear();

private:
    /// A search samples the same grid again and again, and a digest costs more than the sampling. So the grids
    /// themselves are kept as well, while they take little memory: one that comes again is known without its digest.
    static constexpr std::size_t kMostKeptBytes = std::size_t{8} << 20;

    /// Looks grids up without copying them.
    struct BytesHash : std::hash<std::string_view>
    {
        using is_transparent = void;
    };

    std::unordered_set<std::uint32_t> m_keys;
    std::unordered_set<std::string, BytesHash, std::equal_to<>> m_grids;
    std::size_t m_keptBytes = 0;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#pragma once

#include "matrixcode/internal/reading/StableDecoder.h"
#include "matrixcode/internal/sides/TimingSides.h"

#include <memory_resource>
#include <set>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// The grid searches that have found nothing in a read. A search depends on nothing but the pixels, the outline and its
/// timing sides, the size, threshold and contrast of the hypothesis, the size of its lattices and the measured module
/// positions: one that comes again with all of them the same would find nothing again, after the same work.
class FailedGridSearches
{
public:
    using Key = std::vector<std::uint32_t>;

    /// The keys come from the pool and take at most these bytes; after that, a failed search is not added.
    explicit FailedGridSearches(std::size_t mostBytes,
                                std::pmr::memory_resource* pool = std::pmr::get_default_resource())
        : m_keys(pool), m_mostBytes(mostBytes)
    {
    }

    bool Contains(const Key& key) const { return m_keys.contains(key); }
    void Add(const Key& key);

private:
    struct InOrder
    {
        using is_transparent = void;

        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
        }
    };

    std::pmr::set<std::pmr::vector<std::uint32_t>, InOrder> m_keys;
    std::size_t m_mostBytes;
    std::size_t m_bytes = 0;
};

/// What the grid searches of a read share beside the decoder.
struct GridSearchMemory
{
    int imageNumber = 0; ///< Of the pixels searched (DistinctImages).
    FailedGridSearches& failures;
    GridDigestSet& triedGrids; ///< Of the search under way.
};

/// The lattice stage. It moves the corners M, T and F of a candidate inward, step by step over one module in both
/// directions, and decodes every lattice on them that shows clock tracks and solid bars.
///
/// It takes the timing sides from the side fit, not from the hypothesis, and finds nothing unless they are adjacent.
class GridSearch
{
public:
    GridSearch(const PixelView& image, const Quad& outline, const SideFit& fit, GridDecoder& decoder,
               GridSearchMemory memory, const ReadContext& context);

    /// With evenly spaced modules.
    Attempt SearchRegular(const SizeHypothesis& hypothesis) const;

    /// The same with the square sizes next to that of the hypothesis in its place. A rectangle has no neighbours, and
    /// is tried itself.
    Attempt SearchNeighbouringSizes(const SizeHypothesis& hypothesis) const;

    /// With the modules spaced as they were measured, if their numbers are those of the size.
    Attempt SearchMeasured(const SizeHypothesis& hypothesis, const ModulePositions& positions) const;

private:
    /// The shifts are made for the size of the hypothesis, and the lattices for the other. Null positions mean regular.
    Attempt TemplateImpls(SizeHypothesis hypothesis, ELogicalSize size, const ModulePositions* positions) const;
    Attempt SearchShifts(SizeHypothesis hypothesis, ELogicalSize size, const ModulePositions* positions) const;
    FailedGridSearches::Key KeyOf(const SizeHypothesis& hypothesis, ELogicalSize size,
                                  const ModulePositions* positions) const;

    PixelView m_image;
    Quad m_outline; ///< In symbol order.
    bool m_timingSidesMeet;
    GridDecoder& m_decoder;
    GridSearchMemory m_memory;
    const ReadContext& m_context;
};

/// The square sizes that a miscount can have made this square one of, by ascending count.
std::vector<ELogicalSize> NeighbouringSizes(int moduleCount);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#pragma once

#include "core/EError.h"
#include "matrixcode/internal/decoder/ModuleGrid.h"

#include <array>
#include <string>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// The decoding stage of the reader: from the sampled modules of a symbol of a known size to its text.
///
/// Set the size, sample into Grid(), then call ReadCodewords and, if that succeeds, DecodeCodewords. Most grids of a
/// search are wrong, so those two return their error instead of throwing it.
class GridDecoder
{
public:
    /// Makes the grid a blank symbol of that size. For ELogicalSize_Unknown it is empty.
    void SetLogicalSize(ELogicalSize size);

    ELogicalSize LogicalSize() const { return m_logicalSize; }
    const SymbolSize& Size() const { return m_size; }

    /// A grid assigned to it must have the current size.
    ModuleGrid& Grid() { return m_grid; }
    const ModuleGrid& Grid() const { return m_grid; }

    /// Takes back the marks of an earlier decode and extracts the stream. For ECC 200 it also corrects the stream and
    /// marks the modules that this changed. Fails with EError_UncorrectableErrors or EError_UnknownSymbolSize.
    [[nodiscard]] EError ReadCodewords();

    /// Turns that stream into bytes. For ECC 000 to 140 correction and marking happen here, and so do their failures
    /// (see Ecc140Result). Fails with EError_UnknownSymbolSize if no stream was read. After a failure the text is
    /// empty.
    [[nodiscard]] EError DecodeCodewords(std::string& text);

    /// The number of marked modules. 0 after a failure.
    int CorrectedModules() const { return m_correctedModules; }

    /// 1 for a symbol without errors, 0 for one at the limit and after a failure.
    float UnusedErrorCorrection() const { return m_unusedErrorCorrection; }

    /// The family of the last stream that was decoded.
    EFamily Family() const { return m_family; }

    /// Ends a read: unless a symbol was decoded, throws the EException that tells how far the search got, and makes the
    /// size of its first good hypothesis current, if there was one.
    void FinishRead(bool decoded, std::optional<ELogicalSize> firstGoodHypothesis);

private:
    const Placement& CurrentPlacement();
    EError DecodeOddSize(std::string& text);

    ELogicalSize m_logicalSize = ELogicalSize_Unknown;
    SymbolSize m_size;
    ModuleGrid m_blank;
    ModuleGrid m_grid;
    std::array<Placement, kLogicalSizeCount> m_placements; // each built on first use
    std::vector<std::uint8_t> m_codewords;
    int m_correctedModules = 0;
    float m_unusedErrorCorrection = 0;
    EFamily m_family = EFamily_Unknown;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode

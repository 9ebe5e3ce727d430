#pragma once

#include "matrixcode/internal/decoder/SymbolSize.h"

#include <vector>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// A module as it was sampled, or as error correction changed it. A mark is the complement of the sampled code.
enum class Module : std::uint8_t
{
    Ink = 32,
    Background = 219,
    CorrectedToInk = 36,
    CorrectedToBackground = 223
};

constexpr bool IsInk(Module module)
{
    return module == Module::Ink || module == Module::CorrectedToInk;
}

constexpr bool IsCorrected(Module module)
{
    return module == Module::CorrectedToInk || module == Module::CorrectedToBackground;
}

/// For each bit of a symbol's stream, the index of its module in ModuleGrid::Modules().
using Placement = std::vector<std::uint16_t>;

struct ModuleCounts
{
    int ink = 0;
    int background = 0;
};

/// The modules of an upright, unmirrored symbol: the solid bars are column 0 and the last row, the clock tracks row 0
/// and the last column.
class ModuleGrid
{
public:
    ModuleGrid() = default;

    /// A blank symbol: the frame of every data region, and background inside.
    explicit ModuleGrid(const SymbolSize& size);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }

    Module& At(int column, int row) { return m_modules[row * m_columns + column]; }
    Module At(int column, int row) const { return m_modules[row * m_columns + column]; }

    /// Row after row, from the top.
    std::span<const Module> Modules() const { return m_modules; }

    /// The placed modules as a stream of bits, 1 for ink, each byte's most significant bit first.
    std::vector<std::uint8_t> ExtractBits(const Placement& placement) const;

    /// Marks the placed modules that disagree with such a stream and returns their number.
    int MarkCorrections(const Placement& placement, std::span<const std::uint8_t> bits);

    /// Takes all marks back.
    void RestoreSampledGrid();

    /// Accepts the corrections that another sampling of the same size confirms: they lose their marks and count as
    /// sampled. Returns their number.
    int SettleCorrectedModules(const ModuleGrid& resampled);

    /// Corrected modules count as what they became.
    ModuleCounts CountGridModules() const;

    /// Whether less than a tenth of the outer frame is wrong. The smallest sizes need this check: their error
    /// correction is too weak to refuse a wrong grid.
    bool CheckFinderAndClock() const;

    bool operator==(const ModuleGrid&) const = default;

private:
    int m_columns = 0;
    int m_rows = 0;
    std::vector<Module> m_modules;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#include "matrixcode/internal/decoder/ModuleGrid.h"

#include "coding/internal/BitReader.h"

#include <algorithm>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

constexpr float kFrameTolerance = 0.1f;

Module Complement(Module module)
{
    return static_cast<Module>(~static_cast<std::uint8_t>(module));
}

bool IsFrameInk(int column, int row, int regionColumns, int regionRows)
{
    const bool solidBar = column % regionColumns == 0 || (row + 1) % regionRows == 0;
    const bool rightClock = (column + 1) % regionColumns == 0 && row % 2 == 1;
    const bool topClock = row % regionRows == 0 && column % 2 == 0;
    return solidBar || rightClock || topClock;
}

} // namespace

ModuleGrid::ModuleGrid(const SymbolSize& size)
    : m_columns(size.columns), m_rows(size.rows), m_modules(size.columns * size.rows, Module::Background)
{
    const int regionColumns = size.FramedRegionColumns(), regionRows = size.FramedRegionRows();
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            if (IsFrameInk(column, row, regionColumns, regionRows))
                At(column, row) = Module::Ink;
}

std::vector<std::uint8_t> ModuleGrid::ExtractBits(const Placement& placement) const
{
    std::vector<std::uint8_t> bits((placement.size() + 7) / 8);
    for (std::size_t i = 0; i < placement.size(); ++i)
        bits[i / 8] |= (m_modules[placement[i]] == Module::Ink) << (7 - i % 8);
    return bits;
}

int ModuleGrid::MarkCorrections(const Placement& placement, std::span<const std::uint8_t> bits)
{
    BitReader reader(bits);
    int marked = 0;
    for (const int index : placement)
        if ((reader.ReadBits(1) == 1) != (m_modules[index] == Module::Ink))
        {
            m_modules[index] = Complement(m_modules[index]);
            ++marked;
        }
    return marked;
}

void ModuleGrid::RestoreSampledGrid()
{
    for (Module& module : m_modules)
        module = IsCorrected(module) ? Complement(module) : module;
}

int ModuleGrid::SettleCorrectedModules(const ModuleGrid& resampled)
{
    int settled = 0;
    for (std::size_t i = 0; i < m_modules.size(); ++i)
    {
        const Module other = resampled.m_modules[i];
        if (IsCorrected(m_modules[i]) && !IsCorrected(other) && IsInk(m_modules[i]) == IsInk(other))
        {
            m_modules[i] = other;
            ++settled;
        }
    }
    return settled;
}

ModuleCounts ModuleGrid::CountGridModules() const
{
    const auto ink = static_cast<int>(std::count_if(m_modules.begin(), m_modules.end(), IsInk));
    return {ink, m_columns * m_rows - ink};
}

bool ModuleGrid::CheckFinderAndClock() const
{
    int violations = 0;
    // The clock tracks alternate from the ink at the ends of the solid bars.
    for (int column = 1; column < m_columns; ++column)
        violations += IsInk(At(column, 0)) != (column % 2 == 0);
    for (int step = 1; step < m_rows; ++step)
        violations += IsInk(At(m_columns - 1, m_rows - 1 - step)) != (step % 2 == 0);

    for (int row = 0; row < m_rows; ++row)
        violations += !IsInk(At(0, row));
    for (int column = 0; column < m_columns; ++column)
        violations += !IsInk(At(column, m_rows - 1));
    return static_cast<float>(violations) / static_cast<float>(2 * m_rows + 2 * m_columns) < kFrameTolerance;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

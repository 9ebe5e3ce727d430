#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Veltrane::Testing
{

/// The modules of a symbol, without a quiet zone. A bar code has one row, or one for each of its stacked rows.
class ModulePattern
{
public:
    ModulePattern(int columns, int rows) : m_columns(columns), m_rows(rows), m_ink(columns * rows) {}

    /// One row of bars and spaces in turn, beginning with a bar. The widths are in modules.
    static ModulePattern FromBarWidths(std::span<const int> widths);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }

    bool IsInk(int column, int row) const { return m_ink[row * m_columns + column]; }
    void Set(int column, int row, bool ink) { m_ink.at(row * m_columns + column) = ink; }
    void Flip(int column, int row) { Set(column, row, !IsInk(column, row)); }

    ModulePattern Transposed() const;

    /// Symbols of one size side by side, a row of them after another, with a gap of blank modules between two.
    static ModulePattern Sheet(std::span<const ModulePattern> symbols, int columns, int gap);

    bool operator==(const ModulePattern&) const = default;

private:
    int m_columns, m_rows;
    std::vector<std::uint8_t> m_ink;
};

} // namespace Veltrane::Testing

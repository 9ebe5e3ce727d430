#include "support/symbols/ModulePattern.h"

#include <numeric>

namespace Veltrane::Testing
{

ModulePattern ModulePattern::FromBarWidths(std::span<const int> widths)
{
    ModulePattern pattern(std::accumulate(widths.begin(), widths.end(), 0), 1);
    int column = 0;
    for (std::size_t element = 0; element < widths.size(); ++element)
        for (int i = 0; i < widths[element]; ++i)
            pattern.Set(column++, 0, element % 2 == 0);
    return pattern;
}

ModulePattern ModulePattern::Transposed() const
{
    ModulePattern transposed(m_rows, m_columns);
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            transposed.Set(row, column, IsInk(column, row));
    return transposed;
}

ModulePattern ModulePattern::Sheet(std::span<const ModulePattern> symbols, int columns, int gap)
{
    const int rows = (static_cast<int>(symbols.size()) + columns - 1) / columns;
    const int pitchX = symbols.front().Columns() + gap, pitchY = symbols.front().Rows() + gap;
    ModulePattern sheet(columns * pitchX - gap, rows * pitchY - gap);
    for (std::size_t index = 0; index < symbols.size(); ++index)
    {
        const int left = static_cast<int>(index) % columns * pitchX, top = static_cast<int>(index) / columns * pitchY;
        for (int row = 0; row < symbols[index].Rows(); ++row)
            for (int column = 0; column < symbols[index].Columns(); ++column)
                sheet.Set(left + column, top + row, symbols[index].IsInk(column, row));
    }
    return sheet;
}

} // namespace Veltrane::Testing

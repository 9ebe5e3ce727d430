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

} // namespace Veltrane::Testing

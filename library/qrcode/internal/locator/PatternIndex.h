#pragma once

#include "qrcode/internal/PlaneGeometry.h"

#include <vector>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// The centres of a list of finder patterns sorted into square cells, so that a look for the patterns in a region
/// goes through the cells that the region covers and not through the whole list. A texture of finder patterns gives
/// thousands of them, and each two of those that can belong to one symbol look between them.
class PatternIndex
{
public:
    PatternIndex() = default;

    /// The cells have the given side, or larger where the patterns are few and far apart.
    PatternIndex(const std::vector<EPoint>& centres, float cellSide);

    /// Calls visit with the index of every pattern whose centre may lie in the convex region, each once and in no
    /// particular order, until visit returns true; those inside are among them, those outside may be. Returns whether
    /// visit returned true. A region with a corner that is not finite goes through all of them.
    template <class Visit>
    bool Any(const Corners& region, Visit visit) const;

private:
    /// The rows that the region may cover, from the first to the last; every row for a region that is not finite.
    std::pair<int, int> CoveredRows(const Corners& region) const;
    /// The first and the last cell of the row that the region may cover, if any.
    std::optional<std::pair<int, int>> CoveredCells(const Corners& region, int row) const;
    /// The row or column that an offset from the origin falls in, or -1 before the first and the count beyond the last.
    int CellOf(float offset, int cells) const;

    EPoint m_origin;
    float m_cellSide = 1;
    int m_columns = 0, m_rows = 0;
    std::vector<int> m_cellStarts; ///< Where each cell's patterns begin in m_patterns, and one past the last cell.
    std::vector<int> m_patterns;   ///< Cell by cell, rows from the top, and in the list's order within each.
};

template <class Visit>
bool PatternIndex::Any(const Corners& region, Visit visit) const
{
    const auto [firstRow, lastRow] = CoveredRows(region);
    for (int row = firstRow; row <= lastRow; ++row)
        if (const std::optional<std::pair<int, int>> cells = CoveredCells(region, row))
            for (int i = m_cellStarts[row * m_columns + cells->first];
                 i < m_cellStarts[row * m_columns + cells->second + 1]; ++i)
                if (visit(m_patterns[i]))
                    return true;
    return false;
}

/// The band between two points that a pattern between them lies in: from `clear` beyond the first to `clear` before
/// the second, and less than `halfWidth` from the line through them. The two must lie at least 2 `clear` apart.
Corners BandBetween(const EPoint& start, const EPoint& end, float clear, float halfWidth);

/// The points that differ from a centre by no more than a tolerance's X and Y.
Corners BoxAround(const EPoint& centre, const EPoint& tolerance);

} // namespace Veltrane::Ambrix::ZarnQRCode

#pragma once

#include "qrcode/internal/PlaneGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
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
    /// A region's sides, each from its upper end to its lower one, worked out once for all the rows that it covers.
    struct RegionSides
    {
        explicit RegionSides(const Corners& region);

        struct Side
        {
            EPoint from, to;
        };
        std::array<Side, 4> sides;
        bool finite;
    };

    /// The rows that the region may cover, from the first to the last; every row for a region that is not finite.
    std::pair<int, int> CoveredRows(const Corners& region, bool finite) const;
    /// The first and the last cell of the row that the region may cover, if any.
    std::optional<std::pair<int, int>> CoveredCells(const RegionSides& region, int row) const;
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
    const RegionSides sides(region);
    const auto [firstRow, lastRow] = CoveredRows(region, sides.finite);
    for (int row = firstRow; row <= lastRow; ++row)
        if (const std::optional<std::pair<int, int>> cells = CoveredCells(sides, row))
            for (int i = m_cellStarts[row * m_columns + cells->first];
                 i < m_cellStarts[row * m_columns + cells->second + 1]; ++i)
                if (visit(m_patterns[i]))
                    return true;
    return false;
}

/// Indices at places that change, sorted into square cells: a list to which patterns are added, and in which one may
/// take the place of another.
class MovingPatternGrid
{
public:
    /// Over the places that the patterns can have, in cells of at least the given side.
    MovingPatternGrid(const std::vector<EPoint>& places, float cellSide);

    /// A place that is not finite is kept nowhere, and found by no search.
    void Add(int index, const EPoint& place);
    void Move(int index, const EPoint& from, const EPoint& to);

    /// Calls visit with each index placed within reach of the point in X and in Y, and perhaps others; each once.
    template <class Visit>
    void ForEachNear(const EPoint& point, float reach, Visit visit) const;

private:
    std::optional<int> CellOf(const EPoint& place) const;

    EPoint m_origin;
    float m_cellSide = 1;
    int m_columns = 0, m_rows = 0;
    std::vector<std::vector<int>> m_cells;
};

template <class Visit>
void MovingPatternGrid::ForEachNear(const EPoint& point, float reach, Visit visit) const
{
    if (m_cells.empty() || !std::isfinite(point.X) || !std::isfinite(point.Y) || !std::isfinite(reach))
        return;
    // A margin keeps the places on the border of the reach, whatever the rounding.
    const auto cellOf = [&](float offset, int cells) {
        return static_cast<int>(std::clamp(std::floor(offset / m_cellSide), 0.0f, float(cells - 1)));
    };
    const float margin = std::abs(reach) + 1;
    const int left = cellOf(point.X - margin - m_origin.X, m_columns);
    const int right = cellOf(point.X + margin - m_origin.X, m_columns);
    const int top = cellOf(point.Y - margin - m_origin.Y, m_rows);
    const int bottom = cellOf(point.Y + margin - m_origin.Y, m_rows);
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            for (const int index : m_cells[std::size_t(row) * m_columns + column])
                visit(index);
}

/// The band between two points that a pattern between them lies in: from `clear` beyond the first to `clear` before
/// the second, and less than `halfWidth` from the line through them. The two must lie at least 2 `clear` apart.
Corners BandBetween(const EPoint& start, const EPoint& end, float clear, float halfWidth);

/// The points that differ from a centre by no more than a tolerance's X and Y.
Corners BoxAround(const EPoint& centre, const EPoint& tolerance);

} // namespace Veltrane::Ambrix::ZarnQRCode

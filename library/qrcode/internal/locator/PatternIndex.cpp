#include "qrcode/internal/locator/PatternIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

/// Pixels added around a region, so that a centre on its border is looked at whatever the rounding of its corners.
constexpr float kRegionMargin = 1;

bool IsFinite(const EPoint& point)
{
    return std::isfinite(point.X) && std::isfinite(point.Y);
}

/// Square cells over the finite points of a list, and how many those are; no cells where there are none.
struct GridLayout
{
    EPoint origin;
    float cellSide = 1;
    int columns = 0, rows = 0;
    int count = 0;
};

GridLayout LayOutCells(const std::vector<EPoint>& points, float cellSide)
{
    EPoint low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max()), high = low * -1;
    GridLayout layout;
    for (const EPoint& point : points)
        if (IsFinite(point))
        {
            low = {std::min(low.X, point.X), std::min(low.Y, point.Y)};
            high = {std::max(high.X, point.X), std::max(high.Y, point.Y)};
            ++layout.count;
        }
    if (layout.count == 0)
        return layout;

    // With at most about one cell a point, few points far apart make no crowd of empty cells.
    const EPoint extent = high - low;
    layout.origin = low;
    layout.cellSide = std::max({cellSide, std::sqrt(extent.X * extent.Y / float(layout.count)), 1.0f});
    layout.columns = static_cast<int>(extent.X / layout.cellSide) + 1;
    layout.rows = static_cast<int>(extent.Y / layout.cellSide) + 1;
    return layout;
}

} // namespace

PatternIndex::PatternIndex(const std::vector<EPoint>& centres, float cellSide)
{
    const GridLayout layout = LayOutCells(centres, cellSide);
    const int count = layout.count;
    if (count == 0)
        return;
    m_origin = layout.origin;
    m_cellSide = layout.cellSide;
    m_columns = layout.columns;
    m_rows = layout.rows;

    // A counting sort keeps the list's order within each cell.
    const auto cellOf = [&](const EPoint& centre) {
        const EPoint offset = (centre - m_origin) / m_cellSide;
        return std::min(static_cast<int>(offset.Y), m_rows - 1) * m_columns +
               std::min(static_cast<int>(offset.X), m_columns - 1);
    };
    m_cellStarts.assign(std::size_t(m_columns) * m_rows + 1, 0);
    for (const EPoint& centre : centres)
        if (IsFinite(centre))
            ++m_cellStarts[cellOf(centre) + 1];
    std::partial_sum(m_cellStarts.begin(), m_cellStarts.end(), m_cellStarts.begin());
    m_patterns.resize(count);
    std::vector<int> next(m_cellStarts.begin(), m_cellStarts.end() - 1);
    for (int i = 0; i < std::ssize(centres); ++i)
        if (IsFinite(centres[i]))
            m_patterns[next[cellOf(centres[i])]++] = i;
}

int PatternIndex::CellOf(float offset, int cells) const
{
    // Kept within the grid as a float before it is rounded down; truncation rounds down all but a negative fraction.
    // Millions of looks between patterns take two each, and floor is a call into the maths library on this target.
    const float cell = offset / m_cellSide;
    if (!(cell >= -1.0f))
        return -1;
    if (cell >= float(cells))
        return cells;
    const int truncated = static_cast<int>(cell);
    return float(truncated) > cell ? truncated - 1 : truncated;
}

PatternIndex::RegionSides::RegionSides(const Corners& region) : finite(std::ranges::all_of(region, IsFinite))
{
    for (int side = 0; side < 4; ++side)
    {
        EPoint from = region[side], to = region[(side + 1) % 4];
        if (from.Y > to.Y)
            std::swap(from, to);
        sides[side] = {from, to};
    }
}

std::pair<int, int> PatternIndex::CoveredRows(const Corners& region, bool finite) const
{
    if (m_patterns.empty())
        return {0, -1};
    if (!finite)
        return {0, m_rows - 1};
    const auto [lowest, highest] =
        std::ranges::minmax(region, [](const EPoint& one, const EPoint& other) { return one.Y < other.Y; });
    return {std::max(CellOf(lowest.Y - kRegionMargin - m_origin.Y, m_rows), 0),
            std::min(CellOf(highest.Y + kRegionMargin - m_origin.Y, m_rows), m_rows - 1)};
}

std::optional<std::pair<int, int>> PatternIndex::CoveredCells(const RegionSides& region, int row) const
{
    if (!region.finite)
        return std::pair(0, m_columns - 1);

    // Where the region's sides cross the row, and its corners within it. The rows overlap by the margin, for a centre
    // that rounding put in the row beside.
    const float rowTop = m_origin.Y + float(row) * m_cellSide - kRegionMargin;
    const float rowBottom = m_origin.Y + float(row + 1) * m_cellSide + kRegionMargin;
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    const auto include = [&](float x) { left = std::min(left, x), right = std::max(right, x); };
    for (const RegionSides::Side& side : region.sides)
    {
        const EPoint &from = side.from, &to = side.to;
        if (to.Y < rowTop || from.Y > rowBottom)
            continue;
        if (to.Y == from.Y)
        {
            include(from.X);
            include(to.X);
            continue;
        }
        const auto xAt = [&](float y) { return from.X + (to.X - from.X) * ((y - from.Y) / (to.Y - from.Y)); };
        include(xAt(std::max(from.Y, rowTop)));
        include(xAt(std::min(to.Y, rowBottom)));
    }
    const int first = std::max(CellOf(left - kRegionMargin - m_origin.X, m_columns), 0);
    const int last = std::min(CellOf(right + kRegionMargin - m_origin.X, m_columns), m_columns - 1);
    if (!(left <= right) || first > last)
        return std::nullopt;
    return std::pair(first, last);
}

MovingPatternGrid::MovingPatternGrid(const std::vector<EPoint>& places, float cellSide)
{
    const GridLayout layout = LayOutCells(places, cellSide);
    if (layout.count == 0)
        return;
    m_origin = layout.origin;
    m_cellSide = layout.cellSide;
    m_columns = layout.columns;
    m_rows = layout.rows;
    m_cells.resize(std::size_t(m_columns) * m_rows);
}

std::optional<int> MovingPatternGrid::CellOf(const EPoint& place) const
{
    if (m_cells.empty() || !IsFinite(place))
        return std::nullopt;
    const EPoint offset = (place - m_origin) / m_cellSide;
    const auto clamped = [](float value, int cells) {
        return static_cast<int>(std::clamp(std::floor(value), 0.0f, float(cells - 1)));
    };
    return clamped(offset.Y, m_rows) * m_columns + clamped(offset.X, m_columns);
}

void MovingPatternGrid::Add(int index, const EPoint& place)
{
    if (const std::optional<int> cell = CellOf(place))
        m_cells[*cell].push_back(index);
}

void MovingPatternGrid::Move(int index, const EPoint& from, const EPoint& to)
{
    if (const std::optional<int> cell = CellOf(from))
        std::erase(m_cells[*cell], index);
    Add(index, to);
}

Corners BandBetween(const EPoint& start, const EPoint& end, float clear, float halfWidth)
{
    const EPoint along = UnitVector(end - start), across(-along.Y, along.X);
    const float length = start.Distance(end);
    const EPoint near = start + along * clear, far = start + along * (length - clear);
    return {near + across * halfWidth, far + across * halfWidth, far - across * halfWidth, near - across * halfWidth};
}

Corners BoxAround(const EPoint& centre, const EPoint& tolerance)
{
    return {centre - tolerance, EPoint(centre.X + tolerance.X, centre.Y - tolerance.Y), centre + tolerance,
            EPoint(centre.X - tolerance.X, centre.Y + tolerance.Y)};
}

} // namespace Veltrane::Ambrix::ZarnQRCode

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

} // namespace

PatternIndex::PatternIndex(const std::vector<EPoint>& centres, float cellSide)
{
    EPoint low(std::numeric_limits<float>::max(), std::numeric_limits<float>::max()), high = low * -1;
    int count = 0;
    for (const EPoint& centre : centres)
        if (IsFinite(centre))
        {
            low = {std::min(low.X, centre.X), std::min(low.Y, centre.Y)};
            high = {std::max(high.X, centre.X), std::max(high.Y, centre.Y)};
            ++count;
        }
    if (count == 0)
        return;

    // With at most about one cell a pattern, few patterns far apart make no crowd of empty cells.
    const EPoint extent = high - low;
    m_origin = low;
    m_cellSide = std::max({cellSide, std::sqrt(extent.X * extent.Y / float(count)), 1.0f});
    m_columns = static_cast<int>(extent.X / m_cellSide) + 1;
    m_rows = static_cast<int>(extent.Y / m_cellSide) + 1;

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

std::vector<PatternIndex::RowSpan> PatternIndex::CoveredCells(const Corners& region) const
{
    std::vector<RowSpan> spans;
    if (m_patterns.empty())
        return spans;
    if (!std::ranges::all_of(region, IsFinite))
    {
        for (int row = 0; row < m_rows; ++row)
            spans.push_back({row, 0, m_columns - 1});
        return spans;
    }

    // The cell that a coordinate falls in, from the origin, kept within the grid as a float before it is truncated.
    const auto cellOf = [&](float offset, int cells) {
        return static_cast<int>(std::clamp(std::floor(offset / m_cellSide), -1.0f, float(cells)));
    };
    const auto [lowest, highest] =
        std::ranges::minmax(region, [](const EPoint& one, const EPoint& other) { return one.Y < other.Y; });
    const float top = lowest.Y - kRegionMargin, bottom = highest.Y + kRegionMargin;
    const int lastRow = std::min(cellOf(bottom - m_origin.Y, m_rows), m_rows - 1);
    for (int row = std::max(cellOf(top - m_origin.Y, m_rows), 0); row <= lastRow; ++row)
    {
        // Where the region's sides cross the row, and the corners within it. The rows overlap by the margin, for a
        // centre that rounding put in the row beside.
        const float rowTop = std::max(top, m_origin.Y + float(row) * m_cellSide - kRegionMargin);
        const float rowBottom = std::min(bottom, m_origin.Y + float(row + 1) * m_cellSide + kRegionMargin);
        float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
        for (int side = 0; side < 4; ++side)
        {
            EPoint from = region[side], to = region[(side + 1) % 4];
            if (from.Y > to.Y)
                std::swap(from, to);
            if (to.Y < rowTop || from.Y > rowBottom)
                continue;
            const auto include = [&](float x) { left = std::min(left, x), right = std::max(right, x); };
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
        const int first = std::max(cellOf(left - kRegionMargin - m_origin.X, m_columns), 0);
        const int last = std::min(cellOf(right + kRegionMargin - m_origin.X, m_columns), m_columns - 1);
        if (left <= right && first <= last)
            spans.push_back({row, first, last});
    }
    return spans;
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

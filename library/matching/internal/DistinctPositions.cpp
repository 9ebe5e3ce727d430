#include "matching/internal/DistinctPositions.h"

#include "matching/internal/EMatcherPattern.h"
#include "matching/internal/PoseAxes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace Veltrane::Ambrix::ZarnMatch
{
namespace
{

bool IsNear(float difference, float step)
{
    return std::abs(difference) <= kSameWithinSteps * step;
}

/// Whether a position is the same as one kept before it. Across x, the kept one lies between the position's x less
/// the reach and its x plus the reach, each bound rounded to a float.
bool IsSame(const EMatchPosition& position, const EMatchPosition& kept, const EMatcher::PatternSteps& steps, float turn)
{
    return kept.CenterX >= position.CenterX - kSameWithinSteps && kept.CenterX <= position.CenterX + kSameWithinSteps &&
           IsNear(position.CenterY - kept.CenterY, 1) &&
           IsNear(std::remainder(position.Angle - kept.Angle, turn), steps.angle) &&
           IsNear(position.ScaleX - kept.ScaleX, steps.scaleX) && IsNear(position.ScaleY - kept.ScaleY, steps.scaleY);
}

constexpr int kAxes = 5;
using Cell = std::array<int64_t, kAxes>;

struct CellHash
{
    size_t operator()(const Cell& cell) const
    {
        size_t hash = 0;
        for (int64_t index : cell)
            hash = hash * 0x9E3779B97F4A7C15u + std::hash<int64_t>{}(index);
        return hash;
    }
};

/// One axis of the grid. Its cells are four times as wide as the reach of the test, so that the neighbours of a
/// position lie in its own cell or, when it is near the edge, in the cell beside it. An axis on which cells would not
/// separate anything safely (no step, values so large that rounding is as wide as the reach, or values that are not
/// numbers) has a single cell.
class GridAxis
{
public:
    GridAxis(const std::vector<EMatchPosition>& positions, float EMatchPosition::*member, float step, float period)
        : m_member(member), m_period(period)
    {
        double largest = period;
        for (const EMatchPosition& position : positions)
            if (const double size = std::abs(double(position.*member)); !(size <= largest))
                largest = size; // NaN stays, and makes a single cell
        // Rounding of the float difference, and the fold into one turn, stay well below the margin added here.
        const double reach = double(kSameWithinSteps) * step;
        m_reach = reach + 1e-4 * largest;
        m_width = 4 * m_reach;
        if (!(reach > 1e-5 * largest) || !std::isfinite(largest) || largest / m_width > 1e12)
            m_width = 0;
        if (m_width > 0 && period > 0)
        {
            // A whole number of cells to the turn, at least three, so that the two cells around one are distinct.
            m_cellsPerTurn = static_cast<int64_t>(std::floor(period / m_width));
            if (m_cellsPerTurn < 3)
                m_width = 0;
            else
                m_width = period / double(m_cellsPerTurn);
        }
    }

    /// The cells that the neighbours of a position may lie in, its own first; returns their number, one or two.
    int Around(const EMatchPosition& position, std::array<int64_t, 2>& cells) const
    {
        if (m_width == 0)
        {
            cells[0] = 0;
            return 1;
        }
        const double value = position.*m_member;
        cells[0] = CellAt(value);
        for (const double edge : {value - m_reach, value + m_reach})
            if (const int64_t cell = CellAt(edge); cell != cells[0])
            {
                cells[1] = cell;
                return 2;
            }
        return 1;
    }

private:
    int64_t CellAt(double value) const
    {
        if (m_width == 0)
            return 0;
        if (m_period > 0)
            value -= m_period * std::floor(value / m_period);
        const auto cell = static_cast<int64_t>(std::floor(value / m_width));
        return m_period > 0 ? std::clamp<int64_t>(cell, 0, m_cellsPerTurn - 1) : cell;
    }

    float EMatchPosition::*m_member;
    double m_period;
    double m_reach = 0;
    double m_width = 0; ///< 0 for a single cell.
    int64_t m_cellsPerTurn = 1;
};

constexpr size_t kNone = SIZE_MAX;

/// Below this many positions, comparing each with every kept one costs less than building the grid.
constexpr size_t kFewPositions = 16;

/// Each kept position is written at or before the place it was read from, so the list is compacted in place.
void CompareWithEveryKept(std::vector<EMatchPosition>& positions, const EMatcher::PatternSteps& steps, float turn)
{
    size_t kept = 0;
    for (const EMatchPosition& position : positions)
        if (position.Score != kNoScore &&
            std::none_of(positions.begin(), positions.begin() + ptrdiff_t(kept),
                         [&](const EMatchPosition& other) { return IsSame(position, other, steps, turn); }))
            positions[kept++] = position;
    positions.resize(kept);
}

} // namespace

std::vector<EMatchPosition> DistinctPositions(std::vector<EMatchPosition> positions,
                                              const EMatcher::PatternSteps& steps)
{
    const float turn = FullTurn();
    if (positions.size() < kFewPositions)
    {
        CompareWithEveryKept(positions, steps, turn);
        return positions;
    }

    const std::array<GridAxis, kAxes> axes{GridAxis(positions, &EMatchPosition::CenterX, 1, 0),
                                           GridAxis(positions, &EMatchPosition::CenterY, 1, 0),
                                           GridAxis(positions, &EMatchPosition::Angle, steps.angle, turn),
                                           GridAxis(positions, &EMatchPosition::ScaleX, steps.scaleX, 0),
                                           GridAxis(positions, &EMatchPosition::ScaleY, steps.scaleY, 0)};

    // The kept positions of each cell, as a chain of indices: the last kept in the cell, then each one's predecessor.
    std::vector<EMatchPosition> kept;
    std::vector<size_t> previousInCell;
    std::unordered_map<Cell, size_t, CellHash> lastInCell;
    lastInCell.reserve(positions.size());

    const auto isKeptNear = [&](const EMatchPosition& position, const Cell& cell) {
        const auto found = lastInCell.find(cell);
        for (size_t index = found == lastInCell.end() ? kNone : found->second; index != kNone;
             index = previousInCell[index])
            if (IsSame(position, kept[index], steps, turn))
                return true;
        return false;
    };

    for (const EMatchPosition& position : positions)
    {
        if (position.Score == kNoScore)
            continue;

        std::array<std::array<int64_t, 2>, kAxes> around;
        std::array<int, kAxes> counts;
        for (int axis = 0; axis < kAxes; ++axis)
            counts[size_t(axis)] = axes[size_t(axis)].Around(position, around[size_t(axis)]);

        // Every combination of the cells around the position, axis by axis, as the digits of a counter; the first
        // is the position's own cell.
        bool same = false;
        std::array<int, kAxes> digit{};
        for (bool more = true; more && !same;)
        {
            Cell cell;
            for (int axis = 0; axis < kAxes; ++axis)
                cell[size_t(axis)] = around[size_t(axis)][size_t(digit[size_t(axis)])];
            same = isKeptNear(position, cell);
            more = false;
            for (int axis = 0; axis < kAxes && !more; ++axis)
            {
                more = ++digit[size_t(axis)] < counts[size_t(axis)];
                if (!more)
                    digit[size_t(axis)] = 0;
            }
        }
        if (same)
            continue;

        Cell own;
        for (int axis = 0; axis < kAxes; ++axis)
            own[size_t(axis)] = around[size_t(axis)][0];
        const auto [last, isNew] = lastInCell.try_emplace(own, kept.size());
        previousInCell.push_back(isNew ? kNone : last->second);
        last->second = kept.size();
        kept.push_back(position);
    }
    return kept;
}

} // namespace Veltrane::Ambrix::ZarnMatch

#include "qrcode/internal/detector/FinderPattern.h"

#include "core/Rounding.h"
#include "qrcode/internal/PlaneGeometry.h"

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

/// A crossing line may miss the centre of a run by this share of the run's length.
constexpr float kCentreTolerance = 0.05f;

/// No tolerance on a position is tighter, in pixels.
constexpr float kLeastTolerance = 1.5f;

constexpr float kMinMergedSizeRatio = 0.9f;

/// Float rounding may take a tolerance this far, in pixels, beyond the centres that an index looks up for it.
constexpr float kLookupMargin = 1;

/// Float rounding moves a ratio, a position or a length by far less than this share of its magnitude, added to this
/// distance in pixels.
constexpr double kRoundingShare = 1e-5;
constexpr double kRoundingMargin = 1.0 / 64;

/// The side of a cell of the pattern grid, in pixels, and the most cells along either side of the grid.
constexpr float kCellSize = 16;
constexpr int kMaxCells = 1024;

float CentreTolerance(const FinderRun& run)
{
    return std::max(kCentreTolerance * run.Length(), kLeastTolerance);
}

/// Positive if the line lies beyond the centre of the run.
float OffsetFromCentre(const FinderRun& run, int crossingLine)
{
    return static_cast<float>(crossingLine) - run.Centre();
}

/// How far a pattern's centre may lie from a crossing's along either axis, for the crossing to be merged into it.
EPoint MergeReach(const FinderPattern& crossing)
{
    const auto halfModule = [](float size) { return std::max(size / (2 * kFinderModules), kLeastTolerance); };
    return {halfModule(crossing.sizeX), halfModule(crossing.sizeY)};
}

bool BelongsTo(const FinderPattern& crossing, const FinderPattern& pattern)
{
    return IsWithin(crossing.centre, pattern.centre, MergeReach(crossing)) &&
           SizeRatio(crossing.sizeX, pattern.sizeX) >= kMinMergedSizeRatio &&
           SizeRatio(crossing.sizeY, pattern.sizeY) >= kMinMergedSizeRatio;
}

void MergeInto(FinderPattern& pattern, const FinderPattern& crossing)
{
    const double weight = pattern.count++;
    const auto update = [&](float& mean, float value) {
        mean = static_cast<float>((value + weight * mean) / pattern.count);
    };
    update(pattern.centre.X, crossing.centre.X);
    update(pattern.centre.Y, crossing.centre.Y);
    update(pattern.sizeX, crossing.sizeX);
    update(pattern.sizeY, crossing.sizeY);
}

/// A pattern that is not finite neither merges into another nor takes one in: each comparison of a place or a size
/// with it fails, so the grid leaves it out.
bool IsFinite(const FinderPattern& pattern)
{
    return std::isfinite(pattern.centre.X) && std::isfinite(pattern.centre.Y) && std::isfinite(pattern.sizeX) &&
           std::isfinite(pattern.sizeY);
}

/// Without std::floor, which is a call into the maths library on the library's baseline target.
int CellIndex(float offset, float cellSize, int cells)
{
    return std::clamp(FloorToInt(double{offset} / cellSize), 0, cells - 1);
}

/// As std::partition_point, searched outwards from a hint, in a time that grows with the logarithm of the distance.
template <class Iterator, class Predicate>
Iterator PartitionPointNear(Iterator first, Iterator last, Iterator hint, Predicate predicate)
{
    std::ptrdiff_t step = 1;
    if (hint != last && predicate(*hint))
        for (Iterator low = hint + 1;; low += step + 1, step *= 2) // The point lies at low or after it.
        {
            if (last - low <= step)
                return std::partition_point(low, last, predicate);
            if (!predicate(low[step]))
                return std::partition_point(low, low + step, predicate);
        }
    for (Iterator high = hint;; high -= step, step *= 2) // The point lies at high or before it.
    {
        if (high - first <= step)
            return std::partition_point(first, high, predicate);
        if (predicate(high[-step]))
            return std::partition_point(high - step + 1, high, predicate);
    }
}

/// The shares of a column run's length between which the length of a row run that crosses it lies, if there are such.
struct CrossingLengths
{
    explicit CrossingLengths(float minIsotropy)
        : isBounded(minIsotropy > 0), least(minIsotropy), most(1.0 / double{minIsotropy})
    {
    }

    bool isBounded;
    double least;
    double most;
};

/// Where a row run must start to cross a column run, on the rows that cross it.
void MarkStarts(const FinderRun& column, const CrossingLengths& lengths, RunStartGrid& rows)
{
    // A row run of length l that starts at s, with its centre c = s + l / 2, crosses the column run of length L at x
    // when |x - c| <= t(l), with t(l) = max(kCentreTolerance l, kLeastTolerance), and l lies between L minIsotropy and
    // L / minIsotropy; without a least isotropy above 0, l may be anything. As l grows, l / 2 + t(l) and l / 2 - t(l)
    // never fall, so s lies between x - l / 2 - t(l) at the longest l and x - l / 2 + t(l) at the shortest. Each bound
    // is widened by far more than float rounding can move it.
    const auto widened = [](double bound, double direction) {
        return bound + direction * (std::abs(bound) * kRoundingShare + kRoundingMargin);
    };
    const double length = column.Length(), x = column.line;
    const double shortest =
        lengths.isBounded ? widened(std::min(length * lengths.least, length * lengths.most), -1) : -INFINITY;
    const double longest =
        lengths.isBounded ? widened(std::max(length * lengths.least, length * lengths.most), 1) : INFINITY;
    const auto rowTolerance = [](double length) {
        return std::max(double{kCentreTolerance} * length, double{kLeastTolerance});
    };
    const double low = widened(x - longest / 2 - rowTolerance(longest), -1);
    const double high = widened(x - shortest / 2 + rowTolerance(shortest), 1);

    // The rows that pass within the tolerance of the column run's centre, as Cross tests them: one stretch of rows,
    // since the distance falls and then grows as they go down; it is sought from just beyond it.
    const float tolerance = CentreTolerance(column);
    const double centre = column.Centre(), reach = widened(tolerance + std::abs(centre) * kRoundingShare, 1);
    if (!std::isfinite(centre) || !std::isfinite(reach))
        return;
    constexpr int kFarthestRow = 1 << 30;
    int first = std::clamp(FloorToInt(centre - reach), -1, kFarthestRow);
    int last = std::clamp(Math::CeilToInt(centre + reach), -1, kFarthestRow);
    const auto isCrossed = [&](int row) { return !(std::abs(OffsetFromCentre(column, row)) > tolerance); };
    while (first <= last && !isCrossed(first))
        ++first;
    while (last >= first && !isCrossed(last))
        --last;
    if (first <= last)
        rows.Mark(first, last, low, high, column.inverted);
}

} // namespace

void ColumnRunIndex::AddColumn(std::span<const FinderRun> runs)
{
    if (runs.empty())
        return;
    Column& column = m_columns.emplace_back();
    column.line = runs.front().line;
    column.byCentre.reserve(runs.size());
    for (int i = 0; i < std::ssize(runs); ++i)
    {
        column.byCentre.push_back({runs[i].start, runs[i].end, i, runs[i].inverted});
        column.reach = std::max(column.reach, CentreTolerance(runs[i]) + kLookupMargin);
    }
    m_runs += runs.size();
    std::sort(column.byCentre.begin(), column.byCentre.end(),
              [&](const Entry& first, const Entry& second) { return first.Run(0).Centre() < second.Run(0).Centre(); });
}

void ColumnRunIndex::Cross(const FinderRun& row, float minIsotropy, std::vector<FinderPattern>& crossings)
{
    const float tolerance = CentreTolerance(row), line = static_cast<float>(row.line);
    // The runs of a row come in the order of their centres, and the rows in the order of their lines, so each search
    // starts where the last one ended.
    const auto first =
        PartitionPointNear(m_columns.begin(), m_columns.end(), m_columns.begin() + m_nearestColumn,
                           [&](const Column& column) { return OffsetFromCentre(row, column.line) < -tolerance; });
    m_nearestColumn = first - m_columns.begin();
    for (auto column = first; column != m_columns.end() && !(OffsetFromCentre(row, column->line) > tolerance); ++column)
    {
        const auto centreOf = [](const Entry& entry) { return entry.Run(0).Centre(); };
        const auto entries = column->byCentre.begin();
        auto entry = PartitionPointNear(entries, column->byCentre.end(), entries + column->nearestEntry,
                                        [&](const Entry& entry) { return centreOf(entry) < line - column->reach; });
        column->nearestEntry = entry - entries;
        m_accepted.clear();
        for (; entry != column->byCentre.end() && centreOf(*entry) <= line + column->reach; ++entry)
        {
            const FinderRun run = entry->Run(column->line);
            if (std::abs(OffsetFromCentre(run, row.line)) > CentreTolerance(run) || run.inverted != row.inverted ||
                SizeRatio(row.Length(), run.Length()) < minIsotropy)
                continue;
            const EPoint onRow(row.Centre(), line), onColumn(float(run.line), run.Centre());
            m_accepted.push_back({entry->order, {onRow.Middle(onColumn), row.Length(), run.Length(), row, run}});
        }
        std::sort(m_accepted.begin(), m_accepted.end(),
                  [](const auto& first, const auto& second) { return first.first < second.first; });
        for (const auto& [order, crossing] : m_accepted)
            crossings.push_back(crossing);
    }
}

void ColumnRunIndex::MarkCrossingStarts(float minIsotropy, RunStartGrid& rows) const
{
    const CrossingLengths lengths(minIsotropy);
    for (const Column& column : m_columns)
        for (const Entry& entry : column.byCentre)
            MarkStarts(entry.Run(column.line), lengths, rows);
}

PatternMerger::PatternMerger(const EPoint& least, const EPoint& greatest) : m_origin(least)
{
    const auto cells = [](float extent, float& cellSize) {
        extent = std::isfinite(extent) ? std::max(extent, 0.f) : 0;
        cellSize = std::max(kCellSize, extent / (kMaxCells - 1));
        return std::min(static_cast<int>(extent / cellSize) + 1, kMaxCells);
    };
    m_columns = cells(greatest.X - least.X, m_cellSize.X);
    m_rows = cells(greatest.Y - least.Y, m_cellSize.Y);
}

int PatternMerger::CellOf(const EPoint& centre) const
{
    return CellIndex(centre.Y - m_origin.Y, m_cellSize.Y, m_rows) * m_columns +
           CellIndex(centre.X - m_origin.X, m_cellSize.X, m_columns);
}

void PatternMerger::Link(int pattern)
{
    if (m_firstInCell.empty())
        m_firstInCell.assign(std::size_t(m_columns) * m_rows, kNoPattern);
    int& first = m_firstInCell[m_cellOf[pattern]];
    m_nextInCell[pattern] = first;
    first = pattern;
}

void PatternMerger::Unlink(int pattern)
{
    int* link = &m_firstInCell[m_cellOf[pattern]];
    while (*link != pattern)
        link = &m_nextInCell[*link];
    *link = m_nextInCell[pattern];
}

void PatternMerger::Add(const FinderPattern& crossing)
{
    bool merged = false;
    if (IsFinite(crossing) && !m_firstInCell.empty())
    {
        // Each pattern lies in one cell, so it is a candidate once; and merging changes only the pattern merged into,
        // so the order of the candidates does not matter.
        const EPoint reach = MergeReach(crossing) + EPoint(kLookupMargin, kLookupMargin);
        const int left = CellIndex(crossing.centre.X - reach.X - m_origin.X, m_cellSize.X, m_columns),
                  right = CellIndex(crossing.centre.X + reach.X - m_origin.X, m_cellSize.X, m_columns),
                  top = CellIndex(crossing.centre.Y - reach.Y - m_origin.Y, m_cellSize.Y, m_rows),
                  bottom = CellIndex(crossing.centre.Y + reach.Y - m_origin.Y, m_cellSize.Y, m_rows);
        m_candidates.clear();
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column)
                for (int pattern = m_firstInCell[row * m_columns + column]; pattern != kNoPattern;
                     pattern = m_nextInCell[pattern])
                    m_candidates.push_back(pattern);

        for (const int pattern : m_candidates)
            if (BelongsTo(crossing, m_patterns[pattern]))
            {
                MergeInto(m_patterns[pattern], crossing);
                merged = true;
                if (const int cell = CellOf(m_patterns[pattern].centre); cell != m_cellOf[pattern])
                {
                    Unlink(pattern);
                    m_cellOf[pattern] = cell;
                    Link(pattern);
                }
            }
    }
    if (merged)
        return;

    const int pattern = static_cast<int>(m_patterns.size());
    m_patterns.push_back(crossing);
    m_nextInCell.push_back(kNoPattern);
    m_cellOf.push_back(IsFinite(crossing) ? CellOf(crossing.centre) : kNoPattern);
    if (m_cellOf.back() != kNoPattern)
        Link(pattern);
}

void MarkCrossingStarts(const FinderRun& column, float minIsotropy, RunStartGrid& rows)
{
    MarkStarts(column, CrossingLengths(minIsotropy), rows);
}

std::vector<FinderPattern> CrossRuns(std::span<const FinderRun> rowRuns, std::span<const FinderRun> columnRuns,
                                     float minIsotropy)
{
    ColumnRunIndex index;
    for (auto column = columnRuns.begin(); column != columnRuns.end();)
    {
        const auto next =
            std::find_if(column, columnRuns.end(), [&](const FinderRun& run) { return run.line != column->line; });
        index.AddColumn({column, next});
        column = next;
    }
    std::vector<FinderPattern> crossings;
    for (const FinderRun& row : rowRuns)
        index.Cross(row, minIsotropy, crossings);
    return crossings;
}

std::vector<FinderPattern> MergeCrossings(std::span<const FinderPattern> crossings)
{
    EPoint least(INFINITY, INFINITY), greatest(-INFINITY, -INFINITY);
    for (const FinderPattern& crossing : crossings)
        if (IsFinite(crossing))
        {
            least = {std::min(least.X, crossing.centre.X), std::min(least.Y, crossing.centre.Y)};
            greatest = {std::max(greatest.X, crossing.centre.X), std::max(greatest.Y, crossing.centre.Y)};
        }
    PatternMerger merger(least, greatest);
    for (const FinderPattern& crossing : crossings)
        merger.Add(crossing);
    return merger.TakePatterns();
}

} // namespace Veltrane::Ambrix::ZarnQRCode

#pragma once

#include "geometry/EPoint.h"
#include "qrcode/internal/FinderModules.h"
#include "qrcode/internal/detector/FinderRun.h"

#include <span>
#include <utility>
#include <vector>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// A place where a row's run and a column's run cross at their centres. It need not be a true finder pattern.
struct FinderPattern
{
    // Means over the crossings. The sizes are the lengths of the runs.
    EPoint centre;
    float sizeX = 0;
    float sizeY = 0;

    // Those of the first crossing.
    FinderRun rowRun;
    FinderRun columnRun;

    int count = 1; ///< Of the crossings.

    bool IsInverted() const { return rowRun.inverted; }

    /// The length of a module along a row and along a column.
    EPoint ModuleSize() const { return EPoint(rowRun.Length(), columnRun.Length()) / kFinderModules; }
};

/// The runs of the scanned columns, ready to be crossed with those of the rows. Each column's runs are kept in the
/// order of their centres, so that a row run meets only those near its line.
class ColumnRunIndex
{
public:
    /// The runs of one column, all with its line, in the order found. Columns come in the order of their lines.
    void AddColumn(std::span<const FinderRun> runs);

    /// Appends the crossings of a row run with runs that have its polarity and whose lengths are in a ratio of at least
    /// minIsotropy to its own: in the order of the columns, and on each column in the order in which its runs were
    /// found.
    void Cross(const FinderRun& row, float minIsotropy, std::vector<FinderPattern>& crossings);

    /// Marks where on the rows a run must start for Cross to cross it with minIsotropy, as MarkCrossingStarts does for
    /// each run.
    void MarkCrossingStarts(float minIsotropy, RunStartGrid& rows) const;

    /// What the runs take.
    std::size_t Bytes() const { return m_runs * sizeof(Entry); }

private:
    /// A column run, without the line that its column holds.
    struct Entry
    {
        float start = 0;
        float end = 0;
        int order = 0; ///< Among the runs of its column.
        bool inverted = false;

        FinderRun Run(int line) const { return {start, end, line, inverted}; }
    };

    struct Column
    {
        int line = 0;
        float reach = 0;                 ///< The greatest distance from a run's centre at which a row may cross it.
        std::vector<Entry> byCentre;     ///< One per run found on the column.
        std::ptrdiff_t nearestEntry = 0; ///< Where the last search of byCentre ended.
    };

    std::vector<Column> m_columns;                         ///< One per scanned column that holds a run.
    std::size_t m_runs = 0;                                ///< In all the columns.
    std::ptrdiff_t m_nearestColumn = 0;                    ///< Where the last search of m_columns ended.
    std::vector<std::pair<int, FinderPattern>> m_accepted; ///< The crossings on one column, as many as its runs.
};

/// Merges each crossing into every earlier pattern that has nearly its size and place, or else starts a new one. The
/// patterns are kept in a grid of their centres, so that a crossing is compared only with those near it.
class PatternMerger
{
public:
    /// Sizes the grid for crossings whose centres lie between the two corners; any others are merged as well.
    PatternMerger(const EPoint& least, const EPoint& greatest);

    void Add(const FinderPattern& crossing);

    /// The patterns in the order of the crossings that started them.
    std::vector<FinderPattern> TakePatterns() { return std::move(m_patterns); }

private:
    static constexpr int kNoPattern = -1;

    int CellOf(const EPoint& centre) const;
    void Link(int pattern);
    void Unlink(int pattern);

    EPoint m_origin;
    EPoint m_cellSize;
    int m_columns = 1;
    int m_rows = 1;

    std::vector<FinderPattern> m_patterns; ///< No more than the crossings added.
    std::vector<int> m_firstInCell;        ///< One per cell, at most 1024 x 1024; none before the first pattern.
    std::vector<int> m_nextInCell;         ///< One per pattern.
    std::vector<int> m_cellOf;             ///< One per pattern; kNoPattern for one without a finite place and size.
    std::vector<int> m_candidates;         ///< Those of the cells that a crossing reaches, no more than all.
};

/// Marks where on the rows a run must start for ColumnRunIndex::Cross to cross it with a column run, with a little to
/// spare: so a row need not be searched for runs anywhere else.
void MarkCrossingStarts(const FinderRun& column, float minIsotropy, RunStartGrid& rows);

/// The crossings of runs that have one polarity and whose lengths are in a ratio of at least minIsotropy. The column
/// runs must be in the order of their columns.
std::vector<FinderPattern> CrossRuns(std::span<const FinderRun> rowRuns, std::span<const FinderRun> columnRuns,
                                     float minIsotropy);

/// As PatternMerger does.
std::vector<FinderPattern> MergeCrossings(std::span<const FinderPattern> crossings);

} // namespace Veltrane::Ambrix::ZarnQRCode

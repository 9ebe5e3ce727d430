#pragma once

#include "core/EError.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Veltrane::Ambrix
{

/// Consecutive columns. Both ends belong to it.
struct RunSpan
{
    int start;
    int end;

    friend constexpr bool operator==(RunSpan, RunSpan) = default;
};

/// Consecutive pixels of one row. Both ends belong to it.
struct ERun
{
    int start;
    int end;
    int row;

    /// In pixels.
    constexpr int Length() const { return end - start + 1; }
    friend constexpr bool operator==(ERun, ERun) = default;
};

/// The runs in a rectangle, row by row. They lie in one array in raster order, so a run's index there is its number.
class RunTable
{
public:
    RunTable() = default;

    /// A rectangle of empty rows. Throws as InitLayerRows does.
    RunTable(int xOrigin, int yOrigin, int width, int height) { InitLayerRows(xOrigin, yOrigin, width, height); }

    /// Takes a new rectangle, whose rows are all empty. The memory is kept. A rectangle that passes the last column or
    /// row that an int holds throws EError_Parameter1OutOfRange or EError_Parameter2OutOfRange, a negative width or
    /// height EError_Parameter3OutOfRange or EError_Parameter4OutOfRange, and one that no image could have
    /// EError_ImageTooLarge (see CheckRectangle); then nothing changes. Throws EError_NotEnoughMemory too.
    void InitLayerRows(int xOrigin, int yOrigin, int width, int height);

    /// The check of InitLayerRows, with the codes for each of the four numbers. A table holds the runs of an image, so
    /// it covers less than the 2 GiB pixels of the largest; and its index of the rows, which the constructor reserves,
    /// takes at most the 2 GB that the library allows for any one block.
    static void CheckRectangle(int xOrigin, int yOrigin, int width, int height, EError xError, EError yError,
                               EError widthError, EError heightError);

    /// The most rows that a table has.
    static constexpr int kMostRows = static_cast<int>(INT32_MAX / sizeof(uint32_t));

    /// The rectangle: its first column and row, and its size in pixels.
    int GetXOrigin() const { return m_xOrigin; }
    int GetYOrigin() const { return m_yOrigin; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    /// True if that many rows, from the first one down, are rows of the table.
    bool HasRows(int first, int count = 1) const
    {
        return first >= m_yOrigin && int64_t{first} + count <= int64_t{m_yOrigin} + m_height;
    }

    /// Replaces the runs of a row by spans that are in order and do not overlap. The runs below are moved, so a table
    /// is best filled from the top. Throws EError_ImageProcessingFailed for a row outside it,
    /// EError_Parameter2OutOfRange for spans that are reversed, out of order, overlap or pass its columns, or
    /// EError_NotEnoughMemory, and then changes nothing.
    void SetRowRuns(int row, std::span<const RunSpan> spans);

    /// All the runs, in raster order, and their number.
    uint32_t GetRunCount() const { return static_cast<uint32_t>(m_runs.size()); }
    std::span<const ERun> GetRuns() const { return m_runs; }

    /// The number of runs above a row of the table, or above the row that follows it.
    uint32_t GetFirstRunNumber(int row) const
    {
        if (row < m_topSetRow)
            return 0;
        const auto index = static_cast<size_t>(row - m_topSetRow);
        return index < m_firstRuns.size() ? m_firstRuns[index] : GetRunCount();
    }

    /// Empty for a row outside the table.
    std::span<const ERun> GetRowRuns(int row) const
    {
        if (!HasRows(row))
            return {};
        return {m_runs.data() + GetFirstRunNumber(row), m_runs.data() + GetFirstRunNumber(row + 1)};
    }

private:
    /// Room for that many runs while the given row is written.
    void ReserveFor(int row, size_t runCount);

    int m_xOrigin = 0;
    int m_yOrigin = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<ERun> m_runs;
    int m_topSetRow = 0;
    std::vector<uint32_t> m_firstRuns; ///< From the highest to the lowest row that has been set.
};

} // namespace Veltrane::Ambrix

#include "imaging/detectors/RunTable.h"

#include "core/engine/Checks.h"

#include <algorithm>
#include <new>

namespace Veltrane::Ambrix
{

void RunTable::CheckRectangle(int xOrigin, int yOrigin, int width, int height, EError xError, EError yError,
                              EError widthError, EError heightError)
{
    Check(width >= 0, widthError);
    Check(height >= 0, heightError);
    // Every column and row, and the one after the last, is an int.
    Check(int64_t{xOrigin} + width <= INT32_MAX, xError);
    Check(int64_t{yOrigin} + height <= INT32_MAX, yError);
    Check(int64_t{width} * height <= INT32_MAX && height <= kMostRows, EError_ImageTooLarge);
}

void RunTable::InitLayerRows(int xOrigin, int yOrigin, int width, int height)
{
    CheckRectangle(xOrigin, yOrigin, width, height, EError_Parameter1OutOfRange, EError_Parameter2OutOfRange,
                   EError_Parameter3OutOfRange, EError_Parameter4OutOfRange);
    try
    {
        m_firstRuns.reserve(static_cast<size_t>(height));
    }
    catch (const std::bad_alloc&)
    {
        Throw(EError_NotEnoughMemory);
    }
    m_xOrigin = xOrigin;
    m_yOrigin = yOrigin;
    m_width = width;
    m_height = height;
    m_runs.clear();
    m_firstRuns.clear();
}

void RunTable::ReserveFor(int row, size_t runCount)
{
    if (runCount <= m_runs.capacity())
        return;

    // A table is filled from the top: room for the rows below at the density of those above, and an eighth more, moves
    // the runs about once instead of at every doubling. No row holds more than every other column.
    const auto rowsAbove = static_cast<size_t>(row - m_yOrigin + 1), rows = static_cast<size_t>(m_height);
    const size_t mostRuns = rows * (static_cast<size_t>(m_width) / 2 + 1);
    const size_t projected = runCount * rows / rowsAbove + runCount / 8;
    m_runs.reserve(std::min(std::max(projected, 2 * m_runs.capacity()), std::max(mostRuns, runCount)));
}

void RunTable::SetRowRuns(int row, std::span<const RunSpan> spans)
{
    Check(HasRows(row), EError_ImageProcessingFailed);
    // Runs outside the columns, reversed or out of order would lead every later reader of pixels astray. In order, only
    // the last can pass the right side; the test has no branch, so that it costs little beside the copy.
    int64_t nextStart = m_xOrigin;
    bool ordered = true;
    for (const RunSpan span : spans)
    {
        ordered &= (span.start >= nextStart) & (span.start <= span.end);
        nextStart = int64_t{span.end} + 1;
    }
    Check(ordered && nextStart <= int64_t{m_xOrigin} + m_width, EError_Parameter2OutOfRange);
    if (m_firstRuns.empty())
        m_topSetRow = row;
    const auto index = static_cast<size_t>(std::max(row - m_topSetRow, 0));
    const uint32_t first = GetFirstRunNumber(row), oldCount = GetFirstRunNumber(row + 1) - first;
    const auto count = static_cast<uint32_t>(spans.size());
    try
    {
        if (row < m_topSetRow)
        {
            m_firstRuns.insert(m_firstRuns.begin(), m_topSetRow - row, 0);
            m_topSetRow = row;
        }
        if (index >= m_firstRuns.size())
            m_firstRuns.resize(index + 1, GetRunCount());
        if (count > oldCount)
        {
            ReserveFor(row, GetRunCount() + (count - oldCount));
            m_runs.insert(m_runs.begin() + first, count - oldCount, ERun{});
        }
        else
            m_runs.erase(m_runs.begin() + first + count, m_runs.begin() + first + oldCount);
    }
    catch (const std::bad_alloc&)
    {
        Throw(EError_NotEnoughMemory);
    }

    std::transform(spans.begin(), spans.end(), m_runs.begin() + first, [row](RunSpan span) {
        return ERun{span.start, span.end, row};
    });
    for (size_t below = index + 1; below < m_firstRuns.size(); ++below)
        m_firstRuns[below] += count - oldCount;
}

} // namespace Veltrane::Ambrix

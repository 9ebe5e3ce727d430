#pragma once

#include "core/EImage.h"
#include "core/engine/PixelView.h"
#include "imaging/detectors/RunTable.h"

namespace Veltrane::Ambrix
{

/// Writes the runs of the pixels that have one grey level into a table.
class RunEncoder
{
public:
    /// The first row of a band goes to that row of the table.
    explicit RunEncoder(uint8_t value, int firstRow = 0) : m_value(value), m_firstRow(firstRow) {}

    /// One encoder that is moved from band to band allocates only once.
    void SetFirstRow(int firstRow) { m_firstRow = firstRow; }

    /// Replaces the table's rows; columns count from the band's left edge. An empty band changes nothing.
    /// Throws EError_ImageProcessingFailed, and changes nothing, unless the table has all the rows.
    void EncodeRows(RunTable& table, const PixelView& band);

    /// Also throws as CheckedView does, unless the band is empty.
    void EncodeRows(RunTable& table, const EROIBW8& band);

private:
    uint8_t m_value;
    int m_firstRow;
    std::vector<int> m_changes;
    std::vector<RunSpan> m_spans;
};

} // namespace Veltrane::Ambrix

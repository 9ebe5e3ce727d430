#pragma once

#include "blob/coded/ECodedImage2.h"

namespace Veltrane::Ambrix
{

/// What an encoder keeps from one strip of an endless image for the next: the runs of the objects that are still open.
/// Their rows count from the top of the next strip, so the last row of the finished one is -1.
class ContinuousModeState
{
public:
    /// At most that many rows of an open object are kept; 0 means all.
    explicit ContinuousModeState(uint32_t maxHeight) : m_maxHeight(maxHeight) {}

    /// That of the first strip, or 0 before it.
    int GetWidth() const { return m_width.value_or(0); }

    /// Throws EError_ImageSizeMismatch unless a strip is as wide as those before it.
    void CheckWidth(int width) const;
    void RecordWidth(int width) { m_width = width; }

    /// 0 if nothing is carried.
    int GetTopCarriedRow() const;

    /// Writes the carried runs into new layers that start at the top carried row.
    void Reinject(ECodedImage2& codedImage) const;

    /// Replaces the carried runs by those of the border components of labelled layers.
    void CarryOver(const ECodedImage2& codedImage);

private:
    uint32_t m_maxHeight;
    std::optional<int> m_width;
    std::vector<std::vector<ERun>> m_carriedRuns; ///< For each layer, in raster order.
};

} // namespace Veltrane::Ambrix

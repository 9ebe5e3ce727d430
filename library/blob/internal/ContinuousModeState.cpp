#include "blob/internal/ContinuousModeState.h"

#include "core/engine/Checks.h"

#include <algorithm>

namespace Veltrane::Ambrix
{
namespace
{

void WriteRows(ELayer& layer, std::span<const ERun> runs)
{
    std::vector<RunSpan> spans;
    for (auto run = runs.begin(); run != runs.end();)
    {
        const int row = run->row;
        for (spans.clear(); run != runs.end() && run->row == row; ++run)
            spans.push_back({run->start, run->end});
        layer.SetRowRuns(row, spans);
    }
}

} // namespace

void ContinuousModeState::CheckWidth(int width) const
{
    Check(m_width.value_or(width) == width, EError_ImageSizeMismatch);
}

int ContinuousModeState::GetTopCarriedRow() const
{
    int top = 0;
    for (const std::vector<ERun>& runs : m_carriedRuns)
        if (!runs.empty())
            top = std::min(top, runs.front().row);
    return top;
}

void ContinuousModeState::Reinject(ECodedImage2& codedImage) const
{
    // The number of layers may have changed since the last strip.
    for (uint32_t index = 0; index < codedImage.GetLayerCount() && index < m_carriedRuns.size(); ++index)
        WriteRows(*codedImage.GetLayer(index), m_carriedRuns[index]);
}

void ContinuousModeState::CarryOver(const ECodedImage2& codedImage)
{
    std::vector<std::vector<ERun>> carried(codedImage.GetLayerCount());
    for (uint32_t index = 0; index < carried.size(); ++index)
    {
        const ELayer& layer = *codedImage.GetLayer(index);
        for (ERun run : layer.GetBorderRuns())
        {
            run.row -= layer.GetYOrigin() + layer.GetHeight();
            if (m_maxHeight == 0 || static_cast<uint32_t>(-run.row) <= m_maxHeight)
                carried[index].push_back(run);
        }
    }
    m_carriedRuns = std::move(carried);
}

} // namespace Veltrane::Ambrix

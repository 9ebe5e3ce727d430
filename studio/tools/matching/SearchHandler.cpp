#include "tools/matching/SearchHandler.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace AbxVeraZizovi;

ValueRows SearchHandler::GetRows(int first, int last)
{
    ValueRows rows;
    for (int row = std::max(first, 0); row <= last && row < GetRowCount(); ++row)
        rows.push_back(GetRow(row));
    return rows;
}

void SearchHandler::SetSelection(const std::vector<int>& rows)
{
    if (rows == m_selection)
        return;
    m_selection = rows;
    Notify(EventCode::SelectionChanged);
}

bool SearchHandler::IsSelected(int row) const
{
    return std::ranges::find(m_selection, row) != m_selection.end();
}

void SearchHandler::ResultsChanged()
{
    m_selection.clear();
    Notify(EventCode::StateChanged);
}

} // namespace Veltrane::TalvekStudio

#include "Widgets/results/VirtualListView.h"

#include "framework/FlagPelk.h"
#include "platform/Prompts.h"

#include <wx/wupdlock.h>

#include <algorithm>

namespace Veltrane::AbxVeraZizovi::Widgets
{

void WarnOfResultsFailure(wxWindow* parent, const std::string& details)
{
    ShowWarningMessage(parent, "Unable to update results!\n\n" + details);
}

VirtualListView::VirtualListView(wxWindow* parent) : ValueList(parent, wxLC_VIRTUAL, {250, 350}, "Results")
{
    Bind(wxEVT_LIST_CACHE_HINT, [this](wxListEvent& event) { FillCache(event.GetCacheFrom(), event.GetCacheTo()); });
    Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) { Sort(event.GetColumn()); });
    for (const auto& type : {wxEVT_LIST_ITEM_SELECTED, wxEVT_LIST_ITEM_DESELECTED, wxEVT_LIST_ITEM_FOCUSED})
        Bind(type, [this](wxListEvent&) { OnSelectionEvent(); });
    for (const auto& type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP})
        Bind(type, &VirtualListView::OnKey, this);
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        event.Skip();
        SetExtending(false);
    });
}

VirtualListView::~VirtualListView()
{
    m_updating = true;
    DeleteAllItems(); // the base class would, and send its events to what is left of this object
}

void VirtualListView::RefreshList()
{
    const wxWindowUpdateLocker freezer(this);
    const FlagPelk updating(m_updating);
    m_cache.clear();
    m_cacheFailed = false;
    SetColumns(m_provider->GetColumnNames());
    SetItemCount(m_columns.empty() ? 0 : m_provider->GetRowCount());
    RestoreSelection();
    Refresh();
}

wxString VirtualListView::OnGetItemText(long row, long column) const
{
    const auto index = static_cast<size_t>(row - m_cacheStart);
    if (!m_provider || index >= m_cache.size() || column >= std::ssize(m_cache[index]))
        return {};
    return TalvekStudio::ToWx(m_cache[index][column]);
}

void VirtualListView::FillCache(int first, int last)
try
{
    m_cache.clear();
    m_cacheStart = first;
    if (!m_provider)
        return;
    last = std::min(last, m_provider->GetRowCount() - 1);
    if (first <= last)
        m_cache = m_provider->GetRows(first, last);
}
catch (const std::exception& failure)
{
    // The list is painting, and will paint again when the box goes.
    if (!std::exchange(m_cacheFailed, true))
        CallAfter([this, details = std::string(failure.what())] { WarnOfResultsFailure(this, details); });
}

void VirtualListView::Sort(int column)
try
{
    if (!m_provider || column < 0 || column >= std::ssize(m_columns) || !m_provider->IsCommandEnabled("Sort"))
        return;
    m_provider->SortBy(std::string(m_columns[column])); // a copy, since sorting refreshes the list
    Refresh();
}
catch (const std::exception& failure)
{
    WarnOfResultsFailure(this, failure.what());
}

std::vector<int> VirtualListView::SelectedRows() const
{
    std::vector<int> rows;
    for (long row = -1; std::ssize(rows) < GetSelectedItemCount() && (row = GetNextSelected(row)) >= 0;)
        rows.push_back(static_cast<int>(row));
    return rows;
}

void VirtualListView::RestoreSelection()
{
    std::vector<int> rows = m_provider->GetSelection();
    std::erase_if(rows, [this](int row) { return row < 0 || row >= GetItemCount(); });
    std::ranges::sort(rows);
    m_reported = rows;
    if (rows != SelectedRows())
    {
        const int count = GetItemCount();
        DeleteAllItems(); // deselecting many rows one by one takes quadratic time
        SetItemCount(count);
        for (int row : rows)
            Select(row);
    }
    if (rows.size() == 1)
        Focus(rows.front());
}

// One click sends several events, some before the selection has changed, and a range sends none for its rows.
void VirtualListView::OnSelectionEvent()
{
    if (!m_updating && !m_extending)
        CallAfter(&VirtualListView::ReportSelection);
}

void VirtualListView::ReportSelection()
try
{
    const std::vector<int> rows = SelectedRows();
    if (!m_provider || rows == m_reported)
        return;
    m_reported = rows;
    if (rows.empty())
        m_provider->ClearSelection();
    else
        m_provider->SetSelection(rows);
}
catch (const std::exception& failure)
{
    WarnOfResultsFailure(this, failure.what());
}

void VirtualListView::OnKey(wxKeyEvent& event)
{
    event.Skip();
    SetExtending(event.ControlDown() && event.ShiftDown());
}

void VirtualListView::SetExtending(bool extending)
{
    if (std::exchange(m_extending, extending) && !extending)
        ReportSelection();
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

#include "controls/ResultList.h"

#include <wx/settings.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{

namespace
{
constexpr int kCellPadding = 20;
constexpr int kRowPadding = 6;
constexpr int kHeaderRows = 2; // the header and the border, in row heights
} // namespace

ResultList::ResultList(wxWindow* parent, const Cells& titles, wxListColumnFormat alignment, int visibleRows)
    : wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_THEME),
      m_titles(titles)
{
    for (const wxString& title : titles)
        AppendColumn(title, alignment);
    SetMinSize({FitColumns() + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this),
                (visibleRows + kHeaderRows) * (GetCharHeight() + FromDIP(kRowPadding))});
}

void ResultList::SetRows(std::vector<Cells> rows)
{
    DeleteAllItems();
    m_rows = std::move(rows);
    SetItemCount(static_cast<long>(m_rows.size()));
    FitColumns();
    Refresh();
}

wxString ResultList::OnGetItemText(long row, long column) const
{
    return row < std::ssize(m_rows) && column < std::ssize(m_rows[row]) ? m_rows[row][column] : wxString();
}

int ResultList::FitColumns()
{
    int total = 0;
    for (size_t column = 0; column < m_titles.size(); ++column)
    {
        // Measuring is slow, so only the longest text of a column is measured.
        const wxString* longest = &m_titles[column];
        for (const Cells& row : m_rows)
            if (column < row.size() && row[column].length() >= longest->length())
                longest = &row[column];
        const int width =
            std::max(GetTextExtent(m_titles[column]).x, GetTextExtent(*longest).x) + FromDIP(kCellPadding);
        SetColumnWidth(static_cast<int>(column), width);
        total += width;
    }
    return total;
}

} // namespace Veltrane::TalvekStudio

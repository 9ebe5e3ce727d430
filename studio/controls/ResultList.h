#pragma once

#include <wx/listctrl.h>

#include <vector>

namespace Veltrane::TalvekStudio
{

/// A read-only table of texts with grid lines. Only the visible rows are drawn, so it can hold very many.
class ResultList : public wxListCtrl
{
public:
    using Cells = std::vector<wxString>;

    /// The list asks for room for all its titles and for `visibleRows` rows.
    ResultList(wxWindow* parent, const Cells& titles, wxListColumnFormat alignment = wxLIST_FORMAT_LEFT,
               int visibleRows = 6);

    /// Replaces the rows and widens the columns to their texts. Missing cells are empty.
    void SetRows(std::vector<Cells> rows);
    const std::vector<Cells>& Rows() const { return m_rows; }

private:
    wxString OnGetItemText(long row, long column) const override;
    int FitColumns();

    Cells m_titles;
    std::vector<Cells> m_rows;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "core/EVector.h"

#include <wx/listctrl.h>

#include <functional>
#include <vector>

namespace Veltrane::TalvekStudio
{

/// Lists the elements of a vector, one to a row. Only the visible rows are ever read.
class CVectorGridList : public wxListCtrl
{
public:
    /// The vector must outlive the grid.
    CVectorGridList(wxWindow* parent, const Ambrix::EVector& vector);

    /// The columns after "Index".
    int GetValueColumnCount() const { return GetColumnCount() - 1; }

    /// The width that shows all columns beside the scroll bar.
    int GetNominalWidth() const { return m_nominalWidth; }

    /// Follows a change of the vector.
    void Fill();

    /// Retitles the third value column.
    void SetFreemanColumn(bool on);

    /// What the grid shows of one class of vector.
    struct Format
    {
        std::vector<wxString> titles;
        std::function<std::vector<wxString>(int index)> cells;
    };

private:
    wxString OnGetItemText(long row, long column) const override;
    void SizeColumns();

    const Ambrix::EVector& m_vector;
    Format m_format;
    int m_nominalWidth = 0;
};

} // namespace Veltrane::TalvekStudio

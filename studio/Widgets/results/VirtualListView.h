#pragma once

#include "Widgets/results/ValueList.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Shows the box that tells of a provider's failure.
void WarnOfResultsFailure(wxWindow* parent, const std::string& details);

/// The main list of a results view. It holds only the rows in sight, and tells the provider what the user selects and
/// by which column to sort.
class VirtualListView : public ValueList
{
public:
    explicit VirtualListView(wxWindow* parent);
    ~VirtualListView() override;

    /// Reads columns, row count and selection again. Throws what the provider throws.
    void RefreshList();

private:
    wxString OnGetItemText(long row, long column) const override;
    void FillCache(int first, int last);
    void Sort(int column);

    std::vector<int> SelectedRows() const;
    void RestoreSelection();
    void OnSelectionEvent();
    void ReportSelection();
    void OnKey(wxKeyEvent& event);
    void SetExtending(bool extending);

    ValueRows m_cache;
    int m_cacheStart = 0;
    bool m_cacheFailed = false; ///< and the user has been told, since the last refresh

    std::vector<int> m_reported; ///< the selection as the provider knows it
    bool m_updating = false;
    bool m_extending = false; ///< Ctrl and Shift are both held
};

} // namespace Veltrane::AbxVeraZizovi::Widgets

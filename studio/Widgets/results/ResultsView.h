#pragma once

#include "framework/Broadcaster.h"
#include "framework/IValueListProvider.h"
#include "framework/RequestHandler.h"

#include <wx/button.h>
#include <wx/dialog.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

class ListView;
class VirtualListView;

/// The window that shows a tool's results as a table, of any length.
///
///     m_results = new ResultsView(this);
///     m_results->Bind(handler, handler);
///     m_results->SetDelegate(this);
///     m_results->Show();
///
/// When the user closes it, it sends its delegate `CloseWindow` for `kResultsWindow` and destroys itself. Before the
/// provider or the broadcaster goes, the owner calls `Destroy` or `ClearResults`.
class ResultsView : public wxDialog, public IObserver, public RequestHandler
{
public:
    /// Without a parent the view belongs to the main frame.
    explicit ResultsView(wxWindow* parent = nullptr);
    ~ResultsView() override;

    /// Shows the provider's results, now and at each `StateChanged` or `StateUpdated` of the broadcaster.
    void Bind(IValueListProvider& provider, Broadcaster& broadcaster);

    /// Lets go of the provider and the broadcaster.
    void ClearResults();

    /// Lets go at once, and is deleted when the current event is over. A second call is harmless.
    bool Destroy() override;

    void OnNotify(Broadcaster* source, EventCode code, const std::string& text) override;

private:
    wxButton* CreateButton(const char* command, void (ResultsView::*action)());
    void UpdateLayout();
    void RefreshResults();
    void FitToColumns();
    void AlignSummaryColumns();
    void AlignMainColumns(int summaryColumn);
    void OnColumns();
    void OnDrawing();

    IValueListProvider* m_provider = nullptr;
    Broadcaster* m_broadcaster = nullptr;
    bool m_refreshing = false;

    VirtualListView* m_list;
    ListView* m_summary;
    wxButton* m_columns;
    wxButton* m_drawing;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets

#include "Widgets/results/ResultsView.h"

#include "Widgets/results/OptionDialogs.h"
#include "Widgets/results/VirtualListView.h"
#include "controls/Controls.h"
#include "framework/FlagPelk.h"
#include "platform/StudioApp.h"

#include <wx/frame.h>
#include <wx/sizer.h>

#include <algorithm>

namespace Veltrane::AbxVeraZizovi::Widgets
{

using namespace TalvekStudio;

namespace
{

constexpr int kNarrowestStart = 400;
constexpr int kWidestStart = 760;
constexpr int kRoomBesideColumns = 36; ///< for the margins and a scroll bar

} // namespace

ResultsView::ResultsView(wxWindow* parent)
    : wxDialog(parent ? parent : &theApp().MainFrame().Window(), wxID_ANY, _("ResultsView"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_list(new VirtualListView(this)), m_summary(new ListView(this)),
      m_columns(CreateButton("Columns", &ResultsView::OnColumns)),
      m_drawing(CreateButton("Drawing", &ResultsView::OnDrawing))
{
    using namespace Ui;
    LayOut(this, Column({Grow(m_list), m_summary, ButtonRow({m_columns, m_drawing})}));

    m_list->Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent&) { AlignSummaryColumns(); });
    m_summary->Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& event) { AlignMainColumns(event.GetColumn()); });
    wxDialog::Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        HandleRequest(RequestKind::CloseWindow, kResultsWindow);
        Destroy();
    });
}

ResultsView::~ResultsView()
{
    ClearResults();
}

wxButton* ResultsView::CreateButton(const char* command, void (ResultsView::*action)())
{
    wxButton* button = Ui::Button(this, wxGetTranslation(command), [this, action] {
        try
        {
            if (m_provider)
                (this->*action)();
        }
        catch (const std::exception& failure)
        {
            WarnOfResultsFailure(this, failure.what());
        }
    });
    button->Bind(wxEVT_UPDATE_UI, [this, command](wxUpdateUIEvent& event) {
        event.Enable(m_provider && m_provider->IsCommandEnabled(command));
    });
    return button;
}

void ResultsView::Bind(IValueListProvider& provider, Broadcaster& broadcaster)
{
    ClearResults();
    m_provider = &provider;
    m_broadcaster = &broadcaster;
    broadcaster.AddObserver(this);

    const bool hasSummary = provider.HasDetailList();
    m_list->Attach(&provider, hasSummary ? m_summary : nullptr);
    if (hasSummary)
        m_summary->Attach(&provider, m_list);
    UpdateLayout();
    RefreshResults();
    FitToColumns();
}

void ResultsView::ClearResults()
{
    if (m_broadcaster)
        m_broadcaster->RemoveObserver(this);
    m_broadcaster = nullptr;
    m_provider = nullptr;
    m_list->Attach(nullptr, nullptr);
    m_summary->Attach(nullptr, nullptr);
}

bool ResultsView::Destroy()
{
    ClearResults();
    SetDelegate(nullptr);
    return wxDialog::Destroy();
}

void ResultsView::OnNotify(Broadcaster*, EventCode code, const std::string&)
{
    if (code == EventCode::StateChanged || code == EventCode::StateUpdated)
        RefreshResults();
}

void ResultsView::UpdateLayout()
{
    m_columns->Show(m_provider->GetColumnChoices() != nullptr);
    m_drawing->Show(m_provider->GetDrawingOptions() != nullptr);
    m_summary->Show(m_provider->HasDetailList());
    GetSizer()->SetSizeHints(this);
}

void ResultsView::FitToColumns()
{
    const int wanted = m_list->GetColumnsWidth() + FromDIP(kRoomBesideColumns);
    SetClientSize(std::clamp(wanted, FromDIP(kNarrowestStart), FromDIP(kWidestStart)), GetSizer()->GetMinSize().y);
    CentreOnScreen();
}

void ResultsView::RefreshResults()
{
    if (m_refreshing)
        return;
    const FlagPelk refreshing(m_refreshing);
    try
    {
        SetTitle(ToWx(m_provider->GetTitle()));
        m_list->RefreshList();
        if (m_summary->IsShown())
            m_summary->RefreshList();
        AlignSummaryColumns();
    }
    catch (const std::exception& failure)
    {
        WarnOfResultsFailure(IsShown() ? this : GetParent(), failure.what());
    }
}

// The summary's first column lies under the first two of the main list.
void ResultsView::AlignSummaryColumns()
{
    for (int column = 0; column < std::min(m_summary->GetColumnCount(), m_list->GetColumnCount() - 1); ++column)
        m_summary->SetColumnWidth(column,
                                  m_list->GetColumnWidth(column + 1) + (column == 0 ? m_list->GetColumnWidth(0) : 0));
}

void ResultsView::AlignMainColumns(int summaryColumn)
{
    if (summaryColumn < 0 || summaryColumn + 1 >= m_list->GetColumnCount())
        return;
    int width = m_summary->GetColumnWidth(summaryColumn);
    if (summaryColumn == 0)
    {
        m_list->SetColumnWidth(0, width / 2);
        width -= width / 2;
    }
    m_list->SetColumnWidth(summaryColumn + 1, width);
}

void ResultsView::OnColumns()
{
    CheckListDialog dialog(this, m_provider->GetTitle() + " - Columns");
    dialog.SetOptions(*m_provider->GetColumnChoices());
    if (dialog.DoModal())
        m_provider->SetVisibleColumns(dialog.GetCheckedNames());
}

void ResultsView::OnDrawing()
{
    const std::string title = m_provider->GetTitle() + " - Drawing Options";
    const DrawingOptionDesc& options = *m_provider->GetDrawingOptions();
    const auto ask = [this](auto& dialog) {
        if (dialog.DoModal())
            m_provider->SetCheckedDrawingOptions(dialog.GetCheckedNames());
    };
    if (options.ColourOptions.empty())
    {
        CheckListDialog dialog(this, title);
        dialog.SetOptions(options.CheckOptions);
        ask(dialog);
    }
    else
    {
        DrawingOptionDialog dialog(this, title);
        dialog.Fill(options);
        ask(dialog);
    }
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

#include "shell/ToolFrame.h"

#include "controls/Controls.h"
#include "platform/StudioApp.h"

#include <gtk/gtk.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{
namespace
{

constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxFRAME_FLOAT_ON_PARENT;

} // namespace

/// The pages of a tool frame. GTK asks for less than the width of the tabs and hides the last ones behind arrows, so
/// the sheet asks for that width itself.
class ToolSheet : public wxNotebook
{
public:
    explicit ToolSheet(wxWindow* parent) : wxNotebook(parent, wxID_ANY) {}

    /// Takes the width of the tabs as they are titled now. The theme is asked what the row of tabs takes when it may
    /// not scroll.
    void MeasureTabs()
    {
        GtkWidget* widget = GetHandle();
        int requestedWidth = 0, requestedHeight = 0;
        gtk_widget_get_size_request(widget, &requestedWidth, &requestedHeight);
        gtk_widget_set_size_request(widget, -1, -1);
        gtk_notebook_set_scrollable(GTK_NOTEBOOK(widget), false);
        int natural = 0;
        gtk_widget_get_preferred_width(widget, &m_tabsWidth, &natural);
        gtk_notebook_set_scrollable(GTK_NOTEBOOK(widget), true);
        gtk_widget_set_size_request(widget, requestedWidth, requestedHeight);
        InvalidateBestSize();
    }

protected:
    wxSize DoGetBestSize() const override
    {
        wxSize best = wxNotebook::DoGetBestSize();
        best.x = std::max(best.x, m_tabsWidth);
        return best;
    }

private:
    int m_tabsWidth = 0;
};

ToolPage::ToolPage(ToolFrame& frame, const wxString& title) : wxPanel(frame.m_sheet), m_frame(frame)
{
    SetName(title);
    frame.m_pages.push_back(this);
    frame.m_sheet->AddPage(this, title);
}

bool ToolPage::IsActive() const
{
    return m_frame.ActivePage() == this;
}

void ToolPage::SetTitle(const wxString& title)
{
    const int page = m_frame.m_sheet->FindPage(this);
    const int before = GetTextExtent(m_frame.m_sheet->GetPageText(page)).x;
    m_frame.m_sheet->SetPageText(page, title);
    // Only a longer title can need more room; a count that changes at each measurement leaves the sheet alone.
    if (GetTextExtent(title).x > before)
        m_frame.FitTabs();
}

ToolFrame::ToolFrame(const WindowSite& site)
    : wxFrame(site.parent, wxID_ANY, site.Title(), wxDefaultPosition, wxDefaultSize, kStyle), StudioWindow(this, site),
      m_panel(new wxPanel(this)), m_sheet(new ToolSheet(m_panel)),
      m_close(Ui::Button(m_panel, "Close", [this] { Close(); }))
{
    m_sheet->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        if (event.GetEventObject() == m_sheet && m_activePage)
            Enter(m_pages.at(event.GetSelection()));
    });
}

void ToolFrame::SetContents(std::vector<Ui::Item> buttons, const Ui::Item& header)
{
    buttons.emplace_back(m_close);
    SetLayout(Ui::Column({header, Ui::Grow(m_sheet), Ui::ButtonRow(std::move(buttons))}));
}

void ToolFrame::SetLayout(const Ui::Item& contents)
{
    m_sheet->MeasureTabs();
    Ui::LayOut(m_panel, contents);
    wxSizer* sizer = Ui::OuterSizer();
    sizer->Add(m_panel, wxSizerFlags(1).Expand());
    SetSizerAndFit(sizer);
}

wxNotebook* ToolFrame::Sheet() const
{
    return m_sheet;
}

void ToolFrame::FitTabs()
{
    m_sheet->MeasureTabs();
    // A longer title widens the window, which keeps its size otherwise.
    if (GetSizer() && m_sheet->GetBestSize().x > m_sheet->GetSize().x)
    {
        m_panel->GetSizer()->SetSizeHints(m_panel);
        GetSizer()->SetSizeHints(this);
    }
}

bool ToolFrame::Show(bool show)
{
    if (show && !m_activePage && !m_pages.empty())
        Enter(m_pages.at(m_sheet->GetSelection()));
    return wxFrame::Show(show);
}

void ToolFrame::Enter(ToolPage* page)
{
    if (page == m_activePage)
        return;
    if (m_activePage)
        m_activePage->OnKillActive();
    m_activePage = page;
    if (page)
        page->OnSetActive();
}

void ToolFrame::TellAll(void (ToolPage::*notification)())
{
    if (!theApp().State().closing)
        for (ToolPage* page : m_pages)
            (page->*notification)();
}

void ToolFrame::TellActive(void (ToolPage::*notification)())
{
    if (!theApp().State().closing && m_activePage)
        (m_activePage->*notification)();
}

} // namespace Veltrane::TalvekStudio

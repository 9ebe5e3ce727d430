#include "shell/ToolFrame.h"

#include "platform/StudioApp.h"
#include "shell/controls/Controls.h"

#include <wx/notebook.h>
#include <wx/sizer.h>

namespace Veltrane::TalvekStudio
{
namespace
{

constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxFRAME_FLOAT_ON_PARENT;

} // namespace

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
    m_frame.m_sheet->SetPageText(m_frame.m_sheet->FindPage(this), title);
}

ToolFrame::ToolFrame(const WindowSite& site)
    : wxFrame(site.parent, wxID_ANY, site.Title(), wxDefaultPosition, wxDefaultSize, kStyle), StudioWindow(this, site),
      m_panel(new wxPanel(this)), m_sheet(new wxNotebook(m_panel, wxID_ANY)),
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
    m_sheet->InvalidateBestSize();
    Ui::LayOut(m_panel, contents);
    wxSizer* sizer = Ui::OuterSizer();
    sizer->Add(m_panel, wxSizerFlags(1).Expand());
    SetSizerAndFit(sizer);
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

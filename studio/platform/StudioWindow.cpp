#include "platform/StudioWindow.h"

#include "platform/LongStepGate.h"
#include "platform/WindowRegistry.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

namespace Veltrane::TalvekStudio
{

wxString WindowSite::Title() const
{
    const wxString name = Describe(kind).name;
    return variableName.empty() ? name : wxString::Format("%s (%s)", name, ToWx(variableName));
}

StudioWindow::StudioWindow(wxTopLevelWindow* window, const WindowSite& site) : m_window(*window), m_site(site)
{
    // A frame, unlike a dialog, would pass the events of its controls on to the main frame.
    window->SetExtraStyle(window->GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    window->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { RequestClose(); });
    window->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { RequestClose(); }, wxID_CANCEL);
    if (dynamic_cast<wxDialog*>(window))
        window->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
                RequestClose();
            else
                event.Skip();
        });
}

StudioWindow::~StudioWindow()
{
    m_site.registry.Forget(*this);
}

void StudioWindow::SetVariableName(const std::string& name)
{
    m_site.variableName = name;
    m_window.SetTitle(m_site.Title());
    m_site.registry.Entries().RenameWindowEntry(m_windowId, m_site.Title());
}

void StudioWindow::RequestClose()
{
    if (m_closeKept)
        return;
    m_closeKept = LongStepGate::IsStepRunning();
    const wxWeakRef<wxTopLevelWindow> window(&m_window);
    LongStepGate::WhenNoStepRuns(
        [this, window] {
            if (!window)
                return;
            m_closeKept = false;
            OnCloseRequest();
        },
        "The window closes when it is done.");
}

void StudioWindow::Dismiss()
{
    if (Describe(Kind()).life == WindowLife::Dialog)
        Withdraw();
    else
        m_site.registry.Destroy(*this);
}

void StudioWindow::Withdraw()
{
    m_site.registry.Entries().RemoveWindowEntry(m_windowId);
    m_window.Hide();
}

} // namespace Veltrane::TalvekStudio

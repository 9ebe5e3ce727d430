#include "platform/StudioWindow.h"

#include "platform/LongStepGate.h"
#include "platform/WindowRegistry.h"

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/weakref.h>

namespace Veltrane::TalvekStudio
{

wxString WindowSite::Title() const
{
    const wxString name = Describe(kind).name;
    return variableName.empty() ? name : wxString::Format("%s (%s)", name, ToWx(variableName));
}

namespace
{

/// The window system destroyed the window itself, as `xdotool windowclose` does or a client that forces a close:
/// its controls would be gone from under the studio, which would go on refreshing them. The toolkit keeps its widgets,
/// and the studio forgets the window as though it had been closed, without a question about a window that is gone.
gboolean OnDestroyedFromOutside(GtkWidget* widget, GdkEvent*, gpointer window)
{
    gtk_widget_unrealize(widget); // its controls let go of the windows that are gone
    static_cast<StudioWindow*>(window)->ForgetDestroyedWindow();
    return TRUE;
}

} // namespace

StudioWindow::StudioWindow(wxTopLevelWindow* window, const WindowSite& site) : m_window(*window), m_site(site)
{
    g_signal_connect(window->GetHandle(), "destroy-event", G_CALLBACK(OnDestroyedFromOutside), this);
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

void StudioWindow::ForgetDestroyedWindow()
{
    m_destroyedFromOutside = true;
    const wxWeakRef<wxTopLevelWindow> window(&m_window);
    LongStepGate::WhenNoStepOrDialogRuns([this, window] {
        if (window)
            m_site.registry.Destroy(*this);
    });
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
    if (!m_destroyedFromOutside) // nothing of it is on the screen, and hiding it would realize what is gone
        m_window.Hide();
}

} // namespace Veltrane::TalvekStudio

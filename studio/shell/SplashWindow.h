#pragma once

#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/timer.h>

namespace Veltrane::TalvekStudio
{

/// The picture over the starting studio. It goes after a few seconds, at the first key or mouse button anywhere, or
/// when a dialog opens.
class CSplashWindow : public wxFrame, private wxEventFilter
{
public:
    /// Asks for the window at the next start.
    static void Enable();

    /// Shows the window if it was asked for.
    static void ShowAtStartup(wxWindow* parent);

    ~CSplashWindow() override;

private:
    explicit CSplashWindow(wxWindow* parent);

    int FilterEvent(wxEvent& event) override;
    void OnPaint();
    void Dismiss();

    wxTimer m_timer{this};
};

} // namespace Veltrane::TalvekStudio

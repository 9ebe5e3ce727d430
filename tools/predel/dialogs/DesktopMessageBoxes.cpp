#include "predel/dialogs/DesktopMessageBoxes.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <csignal>
#include <iostream>

namespace Veltrane::Predel
{

namespace
{

/// A stray byte in an argument or a path must not leave the box empty.
wxString FromUtf8(const std::string& text)
{
    return wxString(text.c_str(), wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA));
}

} // namespace

DesktopMessageBoxes::DesktopMessageBoxes() = default;
DesktopMessageBoxes::~DesktopMessageBoxes() = default;

void DesktopMessageBoxes::ShowError(const std::string& caption, const std::string& text)
{
    Show(caption, text, wxOK | wxICON_ERROR);
}

bool DesktopMessageBoxes::Ask(const std::string& caption, const std::string& question)
{
    return Show(caption, question, wxYES_NO | wxICON_QUESTION) == wxID_YES;
}

bool DesktopMessageBoxes::StartToolkit()
{
    if (!m_toolkit)
    {
        const wxLogNull noComplaintAboutTheDisplay;
        wxApp::SetInstance(new wxApp);

        // GTK has SIGPIPE ignored, and the uninstallers would inherit that.
        const auto pipeHandler = std::signal(SIGPIPE, SIG_DFL);
        m_toolkit = std::make_unique<wxInitializer>();
        std::signal(SIGPIPE, pipeHandler);
    }
    return m_toolkit->IsOk();
}

int DesktopMessageBoxes::Show(const std::string& caption, const std::string& text, long style)
{
    if (!StartToolkit())
    {
        std::cerr << text << '\n';
        return wxID_NONE;
    }
    const int button = wxMessageDialog(nullptr, FromUtf8(text), FromUtf8(caption), style).ShowModal();

    // No event loop follows, and the box would stay on the screen for as long as the uninstallers run.
    wxGUIEventLoop().Yield();
    return button;
}

} // namespace Veltrane::Predel

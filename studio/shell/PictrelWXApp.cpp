#include "shell/PictrelWXApp.h"

#include "platform/DisplayErrors.h"
#include "shell/PictrelApp.h"
#include "shell/SplashWindow.h"

#include <wx/apptrait.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/renderer.h>

#include <clocale>
#include <cstdlib>

namespace Veltrane::TalvekStudio
{
namespace
{

std::string DescribeCurrentException()
{
    try
    {
        throw;
    }
    catch (const std::bad_alloc&)
    {
        return "Not enough memory";
    }
    catch (const std::exception& exception)
    {
        return exception.what();
    }
    catch (...)
    {
        return "Unknown error";
    }
}

/// The platform's look, but for a splitter's sash, which the splitter draws again as the mouse comes near it, at once
/// on the screen and over any panel of the workspace that covers the splitter. It is drawn only when the splitter
/// paints, in the workspace's order.
class SashOnlyInPaintRenderer : public wxDelegateRendererNative
{
public:
    SashOnlyInPaintRenderer() : wxDelegateRendererNative(wxRendererNative::GetDefault()) {}

    void DrawSplitterSash(wxWindow* window, wxDC& dc, const wxSize& size, wxCoord position, wxOrientation orientation,
                          int flags) override
    {
        if (dynamic_cast<wxPaintDC*>(&dc))
            wxDelegateRendererNative::DrawSplitterSash(window, dc, size, position, orientation, flags);
    }
};

/// The toolkit's own, with the renderer above.
class StudioTraits : public wxGUIAppTraits
{
public:
    wxRendererNative* CreateRenderer() override { return new SashOnlyInPaintRenderer; }
};

} // namespace

bool PictrelWXApp::OnInit()
{
    SetAppDisplayName(kApplicationTitle);
    SetExitOnFrameDelete(false);
    wxInitAllImageHandlers();
    LetPassErrorsOfWindowsTheDisplayDestroyed();
    std::setlocale(LC_NUMERIC, "C"); // GTK has just taken the user's, which may write numbers with a comma
    return true;
}

wxAppTraits* PictrelWXApp::CreateTraits()
{
    return new StudioTraits;
}

bool PictrelWXApp::OnExceptionInMainLoop()
{
    // The handler that failed may be a paint, where no box can open, and may fail again while the box is up.
    if (!std::exchange(m_reporting, true))
        CallAfter([this, details = DescribeCurrentException()] {
            ShowErrorMessage("The operation could not be completed.", details);
            m_reporting = false;
        });
    return true;
}

void PictrelWXApp::ProcessPendingEvents()
{
    try
    {
        wxApp::ProcessPendingEvents();
    }
    catch (...)
    {
        OnExceptionInMainLoop();
    }
}

bool StartWxWidgets(const char* programName)
{
    wxApp::SetInstance(new PictrelWXApp);
    std::string name = programName;
    char* arguments[] = {name.data(), nullptr};
    int count = 1;
    return wxEntryStart(count, arguments) && wxTheApp->CallOnInit();
}

void StopWxWidgets()
{
    wxTheApp->OnExit();
    wxEntryCleanup();
}

int RunStudio(const WindowTable& table, const char* programName)
{
    wxDisableAsserts();
    if (!StartWxWidgets(programName))
        return EXIT_FAILURE;
    {
        CSplashWindow::Enable();
        CPictrelApp studio(table, [] { wxTheApp->ExitMainLoop(); });
        wxTheApp->OnRun();
    }
    StopWxWidgets();
    return EXIT_SUCCESS;
}

} // namespace Veltrane::TalvekStudio

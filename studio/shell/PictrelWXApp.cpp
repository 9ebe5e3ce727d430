#include "shell/PictrelWXApp.h"

#include "shell/PictrelApp.h"
#include "shell/SplashWindow.h"

#include <wx/image.h>
#include <wx/init.h>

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

} // namespace

bool PictrelWXApp::OnInit()
{
    SetAppDisplayName(kApplicationTitle);
    SetExitOnFrameDelete(false);
    wxInitAllImageHandlers();
    std::setlocale(LC_NUMERIC, "C"); // GTK has just taken the user's, which may write numbers with a comma
    return true;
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

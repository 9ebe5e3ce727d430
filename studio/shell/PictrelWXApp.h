#pragma once

#include "platform/WindowTable.h"

#include <wx/app.h>

namespace Veltrane::TalvekStudio
{

/// The toolkit's application object. It outlives the studio that runs on it.
class PictrelWXApp : public wxApp
{
public:
    bool OnInit() override;

    /// Shows an exception that no handler expected, and goes on.
    bool OnExceptionInMainLoop() override;

    /// The toolkit guards every handler but those of queued events.
    void ProcessPendingEvents() override;

protected:
    /// The toolkit's, but for the splitters' sashes, which are drawn only when they paint.
    wxAppTraits* CreateTraits() override;

private:
    bool m_reporting = false;
};

/// Starts the toolkit without passing it a command line. False when there is no display.
bool StartWxWidgets(const char* programName);
void StopWxWidgets();

/// Runs the studio until the user ends it, and returns the exit code.
int RunStudio(const WindowTable& table, const char* programName);

} // namespace Veltrane::TalvekStudio

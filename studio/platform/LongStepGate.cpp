#include "platform/LongStepGate.h"

#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "platform/Text.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <utility>
#include <vector>

namespace Veltrane::TalvekStudio::LongStepGate
{
namespace
{

int g_steps = 0;
std::string g_doing;
std::vector<std::function<void()>> g_kept;

void ShowNote(const std::string& note)
{
    if (note.empty() || !IsStudioRunning())
        return;
    // The step pushed its text over the one before it, which a text set in its place would lose.
    wxFrame& frame = theApp().MainFrame().Window();
    if (!frame.GetStatusBar())
        return;
    frame.PopStatusText();
    frame.PushStatusText(ToWx(g_doing + " " + note));
}

} // namespace

bool IsStepRunning()
{
    return g_steps > 0;
}

void WhenNoStepRuns(std::function<void()> action, const std::string& note)
{
    if (!IsStepRunning())
        return action();
    g_kept.push_back(std::move(action));
    ShowNote(note);
}

void WhenNoStepOrDialogRuns(std::function<void()> action, const std::string& note)
{
    WhenNoStepRuns(
        [action = std::move(action)]() mutable {
            if (!ModalDialogPelk::IsAnyOpen())
                return action();
            // A step may run again by the time the last dialog has ended.
            ModalDialogPelk::WhenNoneOpen([action = std::move(action)] { WhenNoStepOrDialogRuns(action); });
        },
        note);
}

StepPelk::StepPelk(std::string doing) : m_outerDoing(std::exchange(g_doing, std::move(doing)))
{
    ++g_steps;
}

StepPelk::~StepPelk()
{
    g_doing = std::move(m_outerDoing);
    if (--g_steps > 0 || g_kept.empty())
        return;
    // The step's caller still runs on this stack and may use what the actions delete: they wait for its event to end.
    for (auto& action : std::exchange(g_kept, {}))
    {
        if (wxTheApp)
            wxTheApp->CallAfter([action = std::move(action)] { WhenNoStepRuns(action); });
    }
}

} // namespace Veltrane::TalvekStudio::LongStepGate

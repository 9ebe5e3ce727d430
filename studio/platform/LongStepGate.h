#pragma once

#include <functional>
#include <string>

namespace Veltrane::TalvekStudio
{

/// A long step runs on a thread of its own while the windows repaint, and the window system may meanwhile ask for a
/// window to close. Whatever would delete a tool, a document or an image that the step uses goes through this gate:
/// it runs at once where no step runs, and otherwise once the last step has ended, after the event that ran it.
namespace LongStepGate
{

/// Whether a long step runs now.
bool IsStepRunning();

/// Runs the action now where no step runs; otherwise keeps it for the end of the steps, and the status text of the
/// step that runs adds `note`, such as "The window closes when it is done."
void WhenNoStepRuns(std::function<void()> action, const std::string& note = {});

/// As WhenNoStepRuns, and besides once no modal dialog is open: the caller of a box waits on the stack below the box's
/// loop, and uses what it used before it asked. What the display destroyed goes this way.
void WhenNoStepOrDialogRuns(std::function<void()> action, const std::string& note = {});

/// Marks a step as running for its lifetime, under the status text that tells what it does. The actions kept meanwhile
/// are posted when the last step ends; those that run while a step runs again wait once more.
class StepPelk
{
public:
    explicit StepPelk(std::string doing);
    ~StepPelk();
    StepPelk(const StepPelk&) = delete;
    StepPelk& operator=(const StepPelk&) = delete;

private:
    std::string m_outerDoing;
};

} // namespace LongStepGate
} // namespace Veltrane::TalvekStudio

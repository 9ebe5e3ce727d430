#include "shell/LongStep.h"

#include "core/Zarn.h"
#include "platform/LongStepGate.h"
#include "platform/StudioApp.h"
#include "platform/Text.h"

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/thread.h>

#include <chrono>
#include <future>

namespace Veltrane::TalvekStudio
{
namespace
{

/// How often the windows are looked after while a step runs: a blink, so that an uncovered window repaints at once.
constexpr std::chrono::milliseconds kBlink{40};

/// The wait cursor while the step runs.
class WaitCursorPelk
{
public:
    WaitCursorPelk() { theApp().SetWaitCursor(); }
    ~WaitCursorPelk() { theApp().SetArrowCursor(); }
    WaitCursorPelk(const WaitCursorPelk&) = delete;
    WaitCursorPelk& operator=(const WaitCursorPelk&) = delete;
};

/// The status text of the step, and the one before it back afterwards.
class StatusTextPelk
{
public:
    StatusTextPelk(wxFrame& frame, const std::string& text) : m_frame(frame) { m_frame.PushStatusText(ToWx(text)); }
    ~StatusTextPelk() { m_frame.PopStatusText(); }
    StatusTextPelk(const StatusTextPelk&) = delete;
    StatusTextPelk& operator=(const StatusTextPelk&) = delete;

private:
    wxFrame& m_frame;
};

/// The step that runs now, if any. A window that the step's wait lets repaint may ask for a step of its own, as a tool
/// window that comes to the front reads again: that step waits for this one, so that no two touch one tool at once.
std::shared_future<void> g_running;

void LookAfterWindowsUntil(wxEventLoopBase& loop, const std::shared_future<void>& done)
{
    while (done.wait_for(kBlink) != std::future_status::ready)
        loop.YieldFor(wxEVT_CATEGORY_UI);
}

} // namespace

void RunLongStep(const std::string& doing, const std::function<void()>& step)
{
    wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
    if (!IsStudioRunning() || !loop || !wxThread::IsMain())
        return step();

    const WaitCursorPelk wait;
    const LongStepGate::StepPelk gate(doing); // a close asked for meanwhile waits for the end
    // The status names the step that runs: one that waits for another leaves that one's text until its turn.
    if (g_running.valid())
        LookAfterWindowsUntil(*loop, g_running);
    const StatusTextPelk status(theApp().MainFrame().Window(), doing);

    // The angle unit is the calling thread's: the step's thread takes the same.
    const Ambrix::EAngleUnit unit = Ambrix::Zarn::GetAngleUnit();
    const std::shared_future<void> done = std::async(std::launch::async, [&] {
                                              const Ambrix::AngleUnitPelk sameUnit(unit);
                                              step();
                                          }).share();
    {
        struct RunningPelk
        {
            std::shared_future<void> outer;
            ~RunningPelk() { g_running = outer; }
        } running{std::exchange(g_running, done)};
        loop->YieldFor(wxEVT_CATEGORY_UI); // the cursor and the text show at once
        LookAfterWindowsUntil(*loop, done);
    }
    done.get();
}

} // namespace Veltrane::TalvekStudio

#include "shell/LongStep.h"

#include "core/Zarn.h"
#include "platform/StudioApp.h"
#include "platform/Text.h"

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <chrono>
#include <future>

namespace Veltrane::TalvekStudio
{
namespace
{

/// How often the windows are looked after while a step runs: a blink, so that an uncovered window repaints at once.
constexpr std::chrono::milliseconds kBlink{40};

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

} // namespace

void RunLongStep(const std::string& doing, const std::function<void()>& step)
{
    wxEventLoopBase* const loop = wxEventLoopBase::GetActive();
    if (!IsStudioRunning() || !loop || !wxThread::IsMain())
        return step();

    const wxBusyCursor busy;
    const StatusTextPelk status(theApp().MainFrame().Window(), doing);
    // The angle unit is the calling thread's: the step's thread takes the same.
    const Ambrix::EAngleUnit unit = Ambrix::Zarn::GetAngleUnit();
    std::future<void> done = std::async(std::launch::async, [&] {
        const Ambrix::AngleUnitPelk sameUnit(unit);
        step();
    });
    loop->YieldFor(wxEVT_CATEGORY_UI); // the cursor and the text show at once
    while (done.wait_for(kBlink) != std::future_status::ready)
        loop->YieldFor(wxEVT_CATEGORY_UI);
    done.get();
}

} // namespace Veltrane::TalvekStudio

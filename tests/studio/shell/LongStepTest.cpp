#include "shell/LongStep.h"

#include "core/EException.h"
#include "core/Zarn.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;
using namespace Ambrix;

TEST(LongStep, AStepRunsApartWhileTheWindowsRepaintUnderTheWaitCursorAndItsStatusText)
{
    Studio studio;
    wxFrame& frame = studio.Frame();
    frame.SetStatusText("Ready");
    auto* uncovered = new wxWindow(&frame, wxID_ANY, {0, 0}, frame.FromDIP(wxSize(100, 100)));
    int paints = 0, busyPaints = 0;
    wxString statusWhilePainted;
    uncovered->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        const wxPaintDC dc(uncovered);
        ++paints;
        busyPaints += wxIsBusy() ? 1 : 0;
        statusWhilePainted = frame.GetStatusBar()->GetStatusText();
    });
    Pump();
    paints = busyPaints = 0;

    const AngleUnitPelk radians(EAngleUnit_Radians);
    std::thread::id stepThread;
    EAngleUnit stepUnit = EAngleUnit_Degrees;
    uncovered->Refresh();
    RunLongStep("Reading the matrix code...", [&] {
        stepThread = std::this_thread::get_id();
        stepUnit = Zarn::GetAngleUnit();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    });
    EXPECT_NE(stepThread, std::this_thread::get_id());
    EXPECT_EQ(stepUnit, EAngleUnit_Radians);
    EXPECT_GE(busyPaints, 1) << paints << " paints";
    EXPECT_EQ(statusWhilePainted, "Reading the matrix code...");
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(), "Ready");

    // A window that repaints meanwhile may ask for a step of its own, as a tool window that comes to the front reads
    // again: it waits for the one that runs, so that no two ever run at once.
    std::atomic<int> running = 0, most = 0;
    std::vector<int> order;
    wxString statusAsTheFirstEnded;
    const auto counted = [&](int which) {
        most = std::max(most.load(), ++running);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // By now the second waits for it, and the main thread only looks after the windows.
        if (which == 1)
            statusAsTheFirstEnded = frame.GetStatusBar()->GetStatusText();
        order.push_back(which);
        --running;
    };
    bool asked = false;
    int laterPaints = 0;
    uncovered->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        event.Skip();
        if (++laterPaints < 3)
            uncovered->Refresh(); // until the step is surely running
        else if (!std::exchange(asked, true))
            RunLongStep("Reading again...", [&] { counted(2); });
    });
    uncovered->Refresh();
    RunLongStep("Reading...", [&] { counted(1); });
    EXPECT_TRUE(asked);
    EXPECT_EQ(most, 1);
    EXPECT_EQ(order, (std::vector{1, 2}));
    EXPECT_EQ(statusAsTheFirstEnded, "Reading..."); // the status names the step that runs

    // What the step throws comes out of it, and the status text goes all the same.
    EXPECT_ERROR(RunLongStep("Failing...", [] { throw EException(EError_InvalidMode); }), EError_InvalidMode);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(), "Ready");
}

} // namespace
} // namespace Veltrane::TalvekStudio

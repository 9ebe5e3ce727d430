#include "shell/LongStep.h"

#include "core/EException.h"
#include "core/Zarn.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <chrono>
#include <thread>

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

    // What the step throws comes out of it, and the status text goes all the same.
    EXPECT_ERROR(RunLongStep("Failing...", [] { throw EException(EError_InvalidMode); }), EError_InvalidMode);
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(frame.GetStatusBar()->GetStatusText(), "Ready");
}

} // namespace
} // namespace Veltrane::TalvekStudio

// Times the repaint after a scroll step of the image view, for a huge image and for one that just fills the
// window. It needs a display: tests/support/with-display.sh build/benchmarks/view_scrolling

#include "documents/view/PkvImgView.h"
#include "platform/ChildFrame.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

#include <wx/dcclient.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace Veltrane::Testing
{
namespace
{

using namespace TalvekStudio;

constexpr int kSteps = 41;

/// The median, in milliseconds.
double TimeScrolling(ImageType type, wxSize size, int zoomLevel)
{
    PkvImgDoc& document = *theApp().CreateImageDocument("Image", size.x, size.y, type);
    FillRandom(*document.GetImage(), 1);
    PkvImgView& view = *PkvImgView::Of(document);
    view.GetFrame().Maximize();
    for (int level = 0; level < zoomLevel; ++level)
        view.ZoomInStep();

    // Only the time from the start of a paint to its end counts, not the wait for the screen's next frame.
    std::vector<double> times;
    view.Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        const auto start = std::chrono::steady_clock::now();
        {
            wxPaintDC dc(&view);
            view.OnDraw(dc);
        }
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    });
    for (int step = 1; step <= kSteps; ++step)
    {
        const size_t painted = times.size();
        view.ScrollToPosition(wxPoint(size.x, size.y) * step / kSteps * (1 << zoomLevel));
        view.Refresh(false);
        WaitUntil([&] { return times.size() > painted; });
    }
    theApp().Documents().Close(document);
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

TEST(ViewScrolling, DoesNotDependOnTheSizeOfTheImage)
{
    Studio studio;
    const wxSize window = studio.Frame().GetClientSize(), huge(8000, 6000);
    for (const ImageType type : {ImageType::Gray, ImageType::Color})
    {
        const double filling = TimeScrolling(type, window, 0);
        for (const int level : {0, PkvImgView::kMaxZoomLevel})
        {
            const double time = TimeScrolling(type, huge, level);
            std::printf("%-6s %2d:1  %6.2f ms, against %6.2f ms: ratio %.2f\n",
                        type == ImageType::Gray ? "grey" : "colour", 1 << level, time, filling, time / filling);
            EXPECT_LE(time, 2 * filling);
        }
    }
}

} // namespace
} // namespace Veltrane::Testing

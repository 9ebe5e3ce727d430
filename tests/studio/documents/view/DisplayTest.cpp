#include "ViewFixture.h"

#include "documents/view/ImagePrintout.h"
#include "documents/view/PkvImgRender3DView.h"
#include "documents/view/ThresholdTargets.h"
#include "platform/ChildFrame.h"

#include <wx/dcmemory.h>

namespace Veltrane::Testing
{
namespace
{

using Display = ViewTest;

TEST_F(Display, ZoomedPixelsAreExactBlocksAndReadOutTruly)
{
    const EImageBW8 image = RandomImage(640, 480);
    PkvImgView& view = Open(image);
    EXPECT_EQ(view.GetClientSize(), wxSize(645, 485));
    ZoomBy(2);
    view.ScrollToPosition({11, 6});
    EXPECT_EQ(view.GetScrollPosition(), wxPoint(8, 4));

    SendMouse(view, wxEVT_MOTION, {7, 3});
    EXPECT_EQ(Bar("Pixel X") + "," + Bar("Pixel Y"), "3,1");
    EXPECT_EQ(Bar("Pixel value"), std::to_string(image.GetPixel(3, 1).Value));
    EXPECT_FALSE(IsEnabled(studio.Frame(), "Color system"));

    studio.Run(Command::ShowGrid);
    EXPECT_TRUE(Shows(view, 200, 100, [&](int x, int y) { return Grey(image.GetPixel(x / 4 + 2, y / 4 + 1).Value); }));
    ZoomBy(1);
    EXPECT_TRUE(Shows(view, 200, 100, [&](int x, int y) {
        return Grey(x % 8 == 0 || y % 8 == 0 ? 0 : image.GetPixel(x / 8 + 1, y / 8).Value);
    }));
    SaveScreenshot("image-view-grid");

    view.ScrollToPosition({100000, 100000});
    const wxPoint last = view.Geometry().ImagePixel(view.GetClientRect().GetBottomRight() - wxPoint(7, 7));
    EXPECT_EQ(last, wxPoint(639, 479));
}

TEST_F(Display, RedLooksRedAndReadsRed)
{
    PkvImgView& view = Open(MakeImage<EC24>(200, 100, [](int, int) { return EC24(255, 0, 0); }));
    EXPECT_TRUE(Shows(view, 200, 100, [](int, int) { return EC24(255, 0, 0); }));
    SendMouse(view, wxEVT_MOTION, {5, 5});
    Choose(studio.Frame(), "Color system", "VSH");
    SendMouse(view, wxEVT_MOTION, {199, 10});
    SendMouse(view, wxEVT_MOTION, {200, 20}); // beside the image
    EXPECT_EQ(Bar("Pixel value"), "255, 0, 0");
    EXPECT_EQ(Bar("Converted value"), " 255, 255, 0");
    EXPECT_EQ(Bar("Pixel X") + "," + Bar("Pixel Y"), "199,10");
}

TEST_F(Display, TheReadoutOfAPixelGoesWithItsImage)
{
    PkvImgView& kept = Open(Ramp(), "Kept");
    PkvImgView& closed = Open(Ramp(), "Closed");
    SendMouse(closed, wxEVT_MOTION, {7, 3});
    const auto status = [&] { return FromWx(studio.Frame().GetStatusBar()->GetStatusText(0)); };
    EXPECT_THAT(status(), testing::StartsWith("Closed"));
    theApp().Documents().Close(closed.GetDocument());
    EXPECT_EQ(status(), "");
    EXPECT_EQ(Bar("Pixel X") + Bar("Pixel Y") + Bar("Pixel value"), "");

    // The readout of another image stays while one that it does not show goes.
    SendMouse(kept, wxEVT_MOTION, {5, 2});
    PkvImgView& other = Open(Ramp(), "Other");
    theApp().Documents().Close(other.GetDocument());
    EXPECT_EQ(Bar("Pixel X") + "," + Bar("Pixel Y"), "5,2");
}

TEST_F(Display, TheZoomToolIsSharedAndCentresTheClickedPixel)
{
    PkvImgView& first = Open(Ramp(), "First");
    studio.Run(Command::ZoomMode);
    PkvImgView& view = Open(Ramp(1600, 1200));
    ClickAt(view, {700, 400});
    EXPECT_EQ(view.Geometry().zoom, 2);
    EXPECT_TRUE(ViewGeometry::IsNear(view.Geometry().ToClient({700, 400}), wxPoint() + view.GetClientSize() / 2, 1));

    for (int i = 0; i < 6; ++i)
        RightClickAt(view, {2, 2}); // a menu would fail the test
    EXPECT_EQ(view.Geometry().zoom, 1.0f / 16);
    EXPECT_EQ(view.GetScrollPosition(), wxPoint());
    EXPECT_EQ(Bar("Current Zoom Factor"), "1:16");

    studio.Run(Command::ZoomMode);
    EXPECT_EQ(first.GetCursorCode(), CursorCode::Arrow);
    theApp().Documents().Close(view.GetDocument());
    EXPECT_EQ(Bar("Current Zoom Factor"), "1:1");
    studio.WillPick("");
    PressKey(first, WXK_F10, wxMOD_SHIFT);
    EXPECT_THAT(studio.LastMenu(), testing::IsSupersetOf({"ROI Management...", "3D Rendering"}));
}

TEST_F(Display, ThresholdColoursSplitAtTheLevelAndAClickPicksOnlyAtFullSize)
{
    PkvImgView& view = Open(Ramp(256, 1));
    const auto show = [&](ThresholdColor above, ThresholdColor below, int level) {
        theApp().State().threshold.selectionActive = true;
        theApp().State().threshold.level = level;
        view.GetDocument().SetThresholdDisplay(above, below, true);
        view.GetDocument().RefreshView();
    };
    show(ThresholdColor::White, ThresholdColor::Black, 100);
    EXPECT_TRUE(Shows(view, 256, 1, [](int x, int) { return Grey(x < 100 ? 0 : 255); }));
    show(ThresholdColor::Reddish, ThresholdColor::Bluish, 100);
    EXPECT_TRUE(Shows(view, 256, 1, [](int x, int) { return x < 100 ? EC24(x, x, 255) : EC24(255, x, x); }));

    std::vector<int> picked;
    GetThresholdTargets().selection = [&](int level) { picked.push_back(level); };
    ClickAt(view, {77, 0});
    EXPECT_EQ(view.GetCursorCode(), CursorCode::PickColor);
    ClickAt(view, {77, 3});
    ZoomBy(1);
    ClickAt(view, {50, 0});
    GetThresholdTargets() = {};
    EXPECT_THAT(picked, ElementsAre(77));
}

TEST_F(Display, APreviewTakesTheImagesPlaceAndItsFrame)
{
    PkvImgView& view = Open(Ramp(200, 100));
    EImageBW8 preview = RandomImage(300, 150);
    view.GetDocument().SetPreviewBW8(true, &preview);
    EXPECT_TRUE(Shows(view, 300, 150, [&](int x, int y) { return Grey(preview.GetPixel(x, y).Value); }));
    view.GetDocument().SetPreviewBW8(false, nullptr);
    EXPECT_TRUE(Shows(view, 200, 100, [](int x, int y) { return Grey(x + 3 * y); }));
    EXPECT_EQ(view.GetClientSize(), wxSize(205, 105));
}

// A picture wider than the workspace gets a bar below it. A flat one would lose its rows to that bar, and the rows
// would then need a bar of their own in no room at all, of which the toolkit complains.
TEST_F(Display, APictureWiderOrTallerThanTheWorkspaceKeepsItsRowsOrColumnsBesideTheBar)
{
    PkvImgView& view = Open(Ramp(200, 100));
    for (const wxSize size : {wxSize(4432, 8), wxSize(4432, 0), wxSize(400, 4432), wxSize(3000, 3000)})
    {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        view.GetDocument().SetImageSize(size.x, size.y);
        Screenshot(view);
        const wxSize room = view.GetClientSize();
        EXPECT_GE(room.x, std::min(size.x, 1000));
        EXPECT_GE(room.y, std::min(size.y, 500));
    }
}

// The user may make a frame smaller than its bars need; those that do not fit stay away, and come back with the room.
TEST_F(Display, AFrameTooSmallForItsBarsShowsThemAgainOnceItGrows)
{
    PkvImgView& view = Open(Ramp(2000, 2000));
    CChildFrame& frame = view.GetFrame();
    const wxRect normal = frame.GetRect();
    for (const wxSize inside : {wxSize(300, 2), wxSize(300, 10), wxSize(300, 50), wxSize(0, 300)})
    {
        SCOPED_TRACE(testing::Message() << inside.x << " x " << inside.y);
        frame.MoveFrame({normal.GetPosition(), inside + frame.GetDecorationSize()});
        Screenshot(view);
    }
    frame.MoveFrame(normal);
    Screenshot(view);
    EXPECT_LT(view.GetClientSize().x, view.GetSize().x);
    EXPECT_LT(view.GetClientSize().y, view.GetSize().y);
}

TEST_F(Display, DraggingTurnsTheReliefAndResetRestoresIt)
{
    const EImageBW8 image = Ramp(200, 160);
    PkvImgDoc& document = Open(image).GetDocument();
    studio.Run(Command::Rendering3D);
    View& view = *document.Views().back();
    EXPECT_THAT(FromWx(view.GetFrame().Caption()), testing::EndsWith(".bmp) Render 3D"));

    const auto shows = [&](float vertical, float horizontal, EDotMode dots) {
        EImageBW8 expected(200, 160);
        ZarnImage::RenderRelief3D(&image, &expected, vertical, horizontal, 1, 1, 1, dots);
        return Shows(view.Window(), 200, 160, [&](int x, int y) { return Grey(expected.GetPixel(x, y).Value); });
    };
    EXPECT_TRUE(shows(0, 0, EDotMode_Square2x2));
    Drag(view.Window(), {10, 10}, {35, 50});
    EXPECT_TRUE(shows(45, 45, EDotMode_Square2x2));
    SaveScreenshot("relief");
    for (const char* entry : {"1 Pixel", "Reset"})
    {
        studio.WillPick(entry);
        RightClickAt(view.Window(), {5, 5});
    }
    EXPECT_TRUE(shows(0, 0, EDotMode_Pixel));

    view.GetFrame().CloseFrame();
    EXPECT_FALSE(document.Is3DViewOpen());
}

TEST_F(Display, TheColourHistogramHasNoMenuAndClosesWithItsImage)
{
    PkvImgDoc& document = Open(RandomImage<EC24>(200, 100)).GetDocument();
    studio.Run(Command::Histogram3D);
    View& view = *document.Views().back();
    EXPECT_THAT(FromWx(view.GetFrame().Caption()), testing::EndsWith(" Color Histogram 3D"));
    const EImageC24 before = Shown(view.Window());
    RightClickAt(view.Window(), {5, 5});
    Drag(view.Window(), {10, 10}, {30, 30});
    EXPECT_FALSE(SamePixels(Shown(view.Window()), before));
    SaveScreenshot("color-histogram");
    theApp().Documents().Close(document);
}

TEST_F(Display, APrintedPixelIsAHundredthOfAnInch)
{
    ImagePrintout printout(Open(MakeImage(640, 100, [](int, int) { return 255; })).GetDocument());
    wxBitmap page;
    page.Create(2000, 10, 24);
    wxMemoryDC paper(page);
    paper.SetBackground(*wxBLACK);
    paper.Clear();
    const double dotsPerInch = paper.GetPPI().x;
    printout.SetDC(&paper);
    ASSERT_TRUE(printout.OnPrintPage(1));
    paper.SelectObject(wxNullBitmap);

    const wxImage printed = page.ConvertToImage();
    int width = 0;
    while (printed.GetRed(width, 0) != 0)
        ++width;
    EXPECT_NEAR(width, 6.4 * dotsPerInch, 1);
}

} // namespace
} // namespace Veltrane::Testing

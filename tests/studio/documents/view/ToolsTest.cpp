#include "ViewFixture.h"

#include "documents/dialogs/PkvRoiManageDlg.h"
#include "documents/lists/ImageGroup.h"
#include "documents/view/DontCareTool.h"
#include "framework/ScriptGenerator.h"

#include <wx/dialog.h>

namespace Veltrane::Testing
{
namespace
{

using namespace AbxVeraZizovi;

constexpr EC24 kRed(255, 0, 0), kGreen(0, 255, 0), kMagenta(255, 0, 255), kCyan(0, 255, 255);

/// Notes its calls, and stops the routing while its kind is the one to stop.
struct NotingTool : ViewTool
{
    NotingTool(PkvImgView& view, std::string toolName) : ViewTool(view), name(std::move(toolName)) {}

    Routing Note()
    {
        calls += name + " ";
        return name == stopper ? Routing::Stop : Routing::Continue;
    }

    Routing OnPress(const ViewMouse&) override { return Note(); }
    Routing OnMove(const ViewMouse&) override { return Note(); }
    void OnRelease(const ViewMouse&) override { Note(); }
    std::optional<wxRealPoint> SensorToWorld(wxRealPoint sensor) override { return wxRealPoint(sensor.x / 4, -1); }
    std::optional<int> GetBinarizationLevel() override { return 20; }

    void Draw(Overlay, ViewCanvas& canvas) override
    {
        canvas.SelectPen(name == "Calibration" ? ViewPens::kGreen : ViewPens::kRed);
        canvas.DrawLine({0, 5}, {name == "Calibration" ? 10 : 20, 5});
        throw std::runtime_error("An overlay fails");
    }

    std::string name;
    static inline std::string calls, stopper;
};

void AddNotingTools(WindowTable& table)
{
    using enum ViewToolKind;
    for (const auto& entry :
         {std::pair{Calibration, "Calibration"}, {Verification, "Verification"}, {Ocr, "Ocr"}, {Profile, "Profile"}})
        AddViewTool(table, entry.first,
                    [entry](PkvImgView& view) { return std::make_unique<NotingTool>(view, entry.second); });
}

struct Tools : ViewTest
{
    Tools() : ViewTest({AddNotingTools}) { NotingTool::stopper.clear(); }

    std::string Send(wxEventType type, wxPoint position, bool leftDown = false)
    {
        NotingTool::calls.clear();
        SendMouse(view, type, position, wxMOD_NONE, leftDown);
        return NotingTool::calls;
    }

    PkvImgView& view = Open(Ramp(200, 100));
    PkvImgDoc& document = view.GetDocument();
};

TEST_F(Tools, GetTheMouseInTheFixedOrderUntilOneStopsIt)
{
    EXPECT_EQ(Send(wxEVT_MOTION, {5, 5}), "Profile Ocr Verification Calibration ");
    EXPECT_EQ(Send(wxEVT_MOTION, {202, 5}), "");
    NotingTool::stopper = "Ocr";
    EXPECT_EQ(Send(wxEVT_LEFT_DOWN, {5, 5}), "Profile Ocr ");
    EXPECT_EQ(Send(wxEVT_LEFT_UP, {500, 5}), "Profile Ocr Calibration Verification ");

    Send(wxEVT_LEFT_DOWN, {5, 5});
    EXPECT_EQ(Send(wxEVT_MOTION, {202, 5}), "Profile Ocr Calibration Verification ") << "a lost release ends the drag";

    studio.Run(Command::ZoomMode);
    EXPECT_EQ(Send(wxEVT_MOTION, {5, 5}) + Send(wxEVT_LEFT_DOWN, {5, 5}) + Send(wxEVT_LEFT_UP, {5, 5}), "");
}

TEST_F(Tools, DrawOnlyInTheirModesAndAFailingOverlaySpoilsNoOther)
{
    EXPECT_EQ(Shown(view).GetPixel(5, 5), Grey(20));
    document.SetOCRSizeMarkerMode(true, 0);
    document.SetCalibrationToolIndex(0);
    EXPECT_TRUE(Shows(view, 40, 10, [](int x, int y) {
        return y == 5 && x <= 20 ? (x <= 10 ? kGreen : kRed) : Grey(x + 3 * y < 20 ? 0 : 255);
    }));

    Send(wxEVT_MOTION, {10, 5});
    EXPECT_EQ(Bar("World X") + " " + Bar("World Y"), "2.5 -1");
    document.SetCalibrationToolIndex(PkvImgDoc::kNoTool);
    Send(wxEVT_MOTION, {10, 5});
    EXPECT_EQ(Bar("World X"), "");
}

TEST_F(Tools, ADrawableFollowsTheScrollingAndItsMouserHasTheMouseToItself)
{
    struct : IDrawable
    {
        bool AcceptsZoneSelection() override { return true; }
        void SelectZone(const SelectionZone& chosen) override { zone = chosen; }
        void Draw(IDCAdapter* dc, float zoom) override
        {
            dc->GetDrawAdapter()->SetPixel(20 * zoom, 10 * zoom, {255, 0, 0});
        }
        SelectionZone zone;
    } drawable;
    document.GetImageGroup()->AddDrawable(&drawable);
    ZoomBy(4);
    view.ScrollToPosition({160, 80});
    EXPECT_EQ(Shown(view).GetPixel(160, 80), kRed);

    Send(wxEVT_LEFT_DOWN, {17, 16});
    EXPECT_EQ(Send(wxEVT_MOTION, {100, 64}, /*leftDown=*/true), "");
    Send(wxEVT_LEFT_UP, {100, 64});
    EXPECT_EQ(drawable.zone, (SelectionZone{12, 6, 5, 3}));
    document.GetImageGroup()->RemoveDrawable(&drawable);
}

using RoiEditing = ViewTest;

TEST_F(RoiEditing, ADragIsRecordedBeforeTheNextStepAndAClickOutsideEndsIt)
{
    PkvImgView& view = Open(Ramp());
    PkvImgDoc& document = view.GetDocument();
    studio.WillName("Roi");
    studio.Run(Command::NewRoi);
    document.GetRoiDialog()->Hide();
    EBaseROI& roi = *document.GetRoiDialog()->GetCurrentRoi();
    document.AddRoi(roi, 10, 30, 20, 20, "Inner");

    Drag(view, {300, 220}, {200, 120});
    EXPECT_EQ(view.GetCursorCode(), CursorCode::SizeAll);
    Drag(view, {299, 199}, {319, 209});
    EXPECT_EQ(view.GetCursorCode(), CursorCode::SizeNWSE);
    ScriptGenerator::EmitMethodCall("Image", "Next", {});
    EXPECT_THAT(studio.Script(), testing::ContainsRegex("Roi.SetPlacement.140, 80, 180, 130.;\\s*Image.Next"));
    EXPECT_EQ(Shown(view).GetPixel(140, 100), kCyan);
    SaveScreenshot("roi-editing");

    Drag(view, {200, 150}, {201, 150});
    ClickAt(view, {5, 5});
    EXPECT_FALSE(document.GetRoiEditMode());
    EXPECT_THAT(studio.Script(), testing::HasSubstr("Roi.SetPlacement(141, 80, 180, 130);"));
    document.SetShowRois(true);
    const EImageC24 shown = Shown(view);
    EXPECT_EQ(shown.GetPixel(141, 100), kMagenta);
    EXPECT_EQ(shown.GetPixel(151, 120), kRed);
}

struct MatchWindow : wxDialog, StudioWindow, IDontCareOwner
{
    explicit MatchWindow(const WindowSite& site) : wxDialog(site.parent, wxID_ANY, "Match"), StudioWindow(this, site) {}

    TrackerMode GetDontCareMode() const override { return mode; }
    const std::vector<PictrelRectTracker>& GetDontCareAreas() const override { return areas; }
    void AddDontCareArea(const PictrelRectTracker& area) override { areas.push_back(area); }

    TrackerMode mode = TrackerMode::None;
    std::vector<PictrelRectTracker> areas;
};

struct DontCare : ViewTest
{
    DontCare() : ViewTest({[](WindowTable& table) { table.Add<MatchWindow>(WindowKind::Match); }})
    {
        theApp().Windows().SetActiveToolFrame(&tool);
        view.GetDocument().SetMatchDontCareMode(true);
    }

    static EImageBW8 White()
    {
        return MakeImage(400, 200, [](int, int) { return 255; });
    }

    PkvImgView& view = Open(White());
    MatchWindow& tool = dynamic_cast<MatchWindow&>(theApp().Windows().Create(WindowKind::Match, "Matcher"));
};

TEST_F(DontCare, AnOutsideRectangleDraggedAtHalfSizeMasksExactlyTheRest)
{
    ZoomBy(-1);
    tool.mode = TrackerMode::OutsideRectangle;
    ClickAt(view, {30, 30});
    SendMouse(view, wxEVT_LEFT_DOWN, {30, 30});
    SendMouse(view, wxEVT_MOTION, {90, 70}, wxMOD_NONE, /*leftDown=*/true);
    SaveScreenshot("dont-care");
    PressKey(view, WXK_ESCAPE);
    SendMouse(view, wxEVT_LEFT_UP, {90, 70});
    EXPECT_THAT(tool.areas, IsEmpty());

    Drag(view, {60, 50}, {10, 20});
    EXPECT_TRUE(Shows(view, 200, 100, [](int x, int y) { return Grey(wxRect(10, 20, 50, 30).Contains(x, y) * 255); }));
    EImageBW8 mask = White();
    view.GetDocument().RenderDontCareMask(&mask);
    EXPECT_TRUE(SamePixels(
        mask, MakeImage(400, 200, [](int x, int y) { return wxRect(20, 40, 100, 60).Contains(x, y) * 255; })));
}

TEST_F(DontCare, APolygonOfOnePointIsShownWithoutAnOutline)
{
    tool.mode = TrackerMode::Polygon;
    ClickAt(view, {30, 30});
    Shown(view); // a toolkit assertion would fail the test
    EXPECT_TRUE(tool.areas.empty());
}

TEST_F(DontCare, APolygonEndsWithTheRightButtonAndAFreehandShapeWithTheRelease)
{
    ZoomBy(2);
    view.ScrollToPosition({40, 20});
    const std::vector<wxPoint> clicks = {{0, 0}, {80, 0}, {80, 40}}, vertices = {{10, 5}, {30, 5}, {30, 15}};

    tool.mode = TrackerMode::OutsidePolygon;
    ClickAt(view, {200, 200}); // lost with the change of mode
    tool.mode = TrackerMode::Polygon;
    for (const wxPoint point : clicks)
        ClickAt(view, point);
    RightClickAt(view, {5, 5}); // a menu would fail the test

    tool.mode = TrackerMode::Freehand;
    SendMouse(view, wxEVT_LEFT_DOWN, {});
    for (const wxPoint point : clicks)
        SendMouse(view, wxEVT_MOTION, point, wxMOD_NONE, /*leftDown=*/true);
    SendMouse(view, wxEVT_LEFT_UP, {});

    ASSERT_EQ(tool.areas.size(), 2u);
    for (const PictrelRectTracker& area : tool.areas)
        EXPECT_EQ(area.Points(), vertices);
    const EImageC24 shown = Shown(view);
    EXPECT_EQ(shown.GetPixel(70, 10), Grey(0));
    EXPECT_EQ(shown.GetPixel(10, 30), Grey(255));
}

} // namespace
} // namespace Veltrane::Testing

#include "GaugeFixture.h"

#include "core/Zarn.h"
#include "gauging/ECircleGauge.h"
#include "platform/WindowRegistry.h"
#include "shapes/EFrameShape.h"
#include "support/replay/Replay.h"
#include "tools/gauging/calibration/PkvEInspectObjectTreeViewPage.h"
#include "tools/gauging/calibration/PkvEInspectTreeCtrl.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{

double Number(wxWindow& root, const std::string& label)
{
    return std::stod(TextOf(root, label));
}

using RectangleGaugeTest = GaugeTest;

TEST_F(RectangleGaugeTest, TwoActiveSidesSampleAloneAndAreRecordedTogether)
{
    OpenCalibration(Box(206, 206, 306, 306));
    auto& window = OpenGauge(WindowKind::RectangleGauge);
    Click(window, "Execute");
    NewStatements();

    SelectPage(window, "Measurement");
    Click(window, "Active Edges > y");
    Click(window, "Active Edges > Y");
    Click(window, "Execute");
    EXPECT_THAT(NewStatements(), Contains("ERectangleGauge1.SetActiveEdges(EDragHandle_Edge_x | EDragHandle_Edge_X);"));
    SelectPage(window, "Results");
    EXPECT_EQ(TextOf(window, "Results > Samples"), "40");

    // The two sides get another type and threshold; with all four active again, they differ.
    SelectPage(window, "Measurement");
    Choose(window, "Measurement > Type", "Black To White");
    Type(window, "Measurement > Threshold", "30");
    Click(window, "Active Edges > y");
    EXPECT_EQ(TextOf(window, "Measurement > Threshold"), "-1");
    EXPECT_EQ(Find<wxChoice>(window, "Measurement > Type").GetSelection(), wxNOT_FOUND);
    Click(window, "Execute");
    const std::vector<std::string> lines = NewStatements();
    EXPECT_THAT(lines,
                Contains(HasSubstr("SetActiveEdges(EDragHandle_Edge_x | EDragHandle_Edge_y | EDragHandle_Edge_X)")));
    EXPECT_THAT(lines, Not(Contains(HasSubstr("SetTransitionType"))));
    EXPECT_THAT(lines, Not(Contains(HasSubstr("SetThreshold"))));
}

using CircleGaugeTest = GaugeTest;

TEST_F(CircleGaugeTest, AFullCircleIsSetUpInTheSpareCircleAndAnArcTakesThreeQuartersOfATurn)
{
    OpenCalibration(Ring(256.5f, 256.5f, 0, 48));
    auto& window = OpenGauge(WindowKind::CircleGauge, "ECircleGauge12");
    EXPECT_THAT(studio.Script(), HasSubstr("ECircle Circle2;"));
    Zarn::SetAngleUnit(EAngleUnit_Radians);
    Click(window, "Position > Full Circle");
    Zarn::SetAngleUnit(EAngleUnit_Degrees);
    EXPECT_NEAR(Number(window, "Position > Amplitude"), 4.71239, 1e-4);
    EXPECT_FALSE(dynamic_cast<const ECircleGauge&>(*window.GetShape()).GetCircle().IsFullCircle());

    Click(window, "Position > Full Circle");
    NewStatements();
    Click(window, "Execute");
    EXPECT_THAT(NewStatements(), testing::IsSupersetOf({"Circle2.SetDiameter(100.00f);", "Circle2.SetAngle(0.00f);",
                                                        "ECircleGauge12.SetCircle(Circle2);"}));
    const Replay replay(studio.Script(), "Print(ECircleGauge12.GetCircle().IsFullCircle() ? 1 : 0, "
                                         "measuredCircle.GetDiameter());");
    ASSERT_TRUE(replay.Succeeded());
    ASSERT_EQ(replay.Numbers().size(), 2u);
    EXPECT_EQ(replay.Numbers()[0], 1);
    SelectPage(window, "Results");
    EXPECT_NEAR(replay.Numbers()[1], Number(window, "Results > Diameter"), 0.05);
}

TEST_F(CircleGaugeTest, AGaugeMovedInTheTreeReopensWithItsPathsDrawn)
{
    OpenCalibration(Ring(256.5f, 256.5f, 0, 48));
    auto& frameShape = studio.Open<PkvEFrameShapeFrame>(WindowKind::FrameShape);
    auto& window = OpenGauge(WindowKind::CircleGauge);
    EShape* circle = window.GetShape();
    PkvEInspectObjectTreeViewPage& page = world->GetSheet().ObjectTreePage();
    PkvEInspectTreeCtrl& tree = page.GetTree();
    const auto cyanPixels = [&] {
        const wxImage picture = Screenshot(View());
        int count = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                count += wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)) == *wxCYAN;
        return count;
    };

    // The sample boxes are kept in the gauge's item.
    Click(window, "Execute");
    SetCheck(window, "Points");
    EXPECT_TRUE(tree.GetRecord(tree.FindShapeItem(circle))->points);

    // Moved onto the frame shape, the gauge's window closes; a double click on its item opens it again.
    ASSERT_TRUE(tree.DropItem(tree.FindShapeItem(circle), tree.FindShapeItem(frameShape.GetShape())));
    WindowRegistry& windows = theApp().Windows();
    windows.DeleteDestroyed();
    ASSERT_TRUE(windows.All(WindowKind::CircleGauge).empty());
    EXPECT_EQ(cyanPixels(), 0);
    wxRect box;
    tree.GetBoundingRect(tree.FindShapeItem(circle), box, true);
    SendMouse(tree, wxEVT_LEFT_DCLICK, box.GetPosition() + box.GetSize() / 2);
    ASSERT_EQ(windows.All(WindowKind::CircleGauge).size(), 1u);
    wxWindow& reopened = windows.All(WindowKind::CircleGauge).front()->Window();
    world->Move(440, 360);
    reopened.Move(440, 30);
    // Below the frame shape, the gauge's centre is taken from the frame shape's: it goes back onto the ring.
    Type(reopened, "Position > X", "0");
    Type(reopened, "Position > Y", "0");

    // It shows what its item keeps, and the image draws it: a moved circle gauge has its paths on.
    EXPECT_TRUE(WaitUntil([&] { return Find<wxCheckBox>(reopened, "Paths").GetValue(); }, 5000));
    EXPECT_FALSE(Find<wxCheckBox>(reopened, "Points").GetValue());
    EXPECT_TRUE(page.GetDrawOption(circle, DrawOption::Paths));
    EXPECT_FALSE(page.GetDrawOption(circle, DrawOption::Points));
    EXPECT_GT(cyanPixels(), 100);
    SaveScreenshot("circle-gauge-moved");
}

class FrameShapeTest : public GaugeTest
{
protected:
    void SetUp() override { OpenCalibration(Box(0, 260, 512, 512)); }

    PkvEInspectTreeCtrl& Tree() const { return world->GetSheet().ObjectTreePage().GetTree(); }
};

TEST_F(FrameShapeTest, ANewFrameShapeIsPlacedAndItsGaugesFollowATypedAngle)
{
    auto& frame = studio.Open<PkvEFrameShapeFrame>(WindowKind::FrameShape);
    EXPECT_EQ(TextOf(frame, "Position > X"), "256");
    EXPECT_EQ(TextOf(frame, "Axis > Length X"), "100");
    EXPECT_EQ(TextOf(frame, "Position > Angle"), "0");
    const EShape& shape = *frame.GetShape();
    EXPECT_TRUE(shape.IsDragable() && shape.IsRotatable() && shape.IsSelected() && !shape.IsResizable());

    // A line gauge made in the tree below the frame starts at the frame's origin.
    Tree().SelectItem(Tree().FindShapeItem(&shape));
    studio.WillName("ELineGauge1");
    world->GetSheet().ObjectTreePage().NewShape(ShapeItemKind::LineGauge);
    auto* gauge = theApp().Windows().Find<PkvEGaugeFrame>(WindowKind::LineGauge);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->GetShape()->GetMother(), &shape);
    SelectPage(*gauge, "Results");
    EXPECT_NEAR(Number(*gauge, "Results > Angle"), 0, 1e-3);

    for (const char* text : {"1", "1.", "1.0", "1.05"})
        Type(frame, "Position > Angle", text);
    EXPECT_EQ(TextOf(frame, "Position > Angle"), "1.05");
    frame.Raise();
    SaveScreenshot("frame-shape");
    EXPECT_NEAR(Number(*gauge, "Results > Angle"), -1.05, 0.05); // the edge, seen from the turned frame

    NewStatements();
    Click(frame, "Execute");
    // The placement moved the frame from the origin, where the script's frame shape starts.
    EXPECT_THAT(NewStatements(),
                ElementsAre("EFrameShape1.SetAngle(1.05f);", "EFrameShape1.SetCenterXY(256.00f, 256.00f);"));
}

TEST_F(FrameShapeTest, TheFieldWithTheKeyboardShowsWhereTheFrameShapeGoes)
{
    auto& frame = studio.Open<PkvEFrameShapeFrame>(WindowKind::FrameShape);
    auto& centerX = Find<wxTextCtrl>(frame, "Position > X");
    ASSERT_TRUE(WaitUntil([&] { return centerX.HasFocus(); })) << "a new window starts at its first field";
    EXPECT_EQ(TextOf(frame, "Position > X"), "256");

    // Moved on the image, or by the tree, the frame shape is shown anew also in the field that has the keyboard.
    auto& shape = dynamic_cast<EFrameShape&>(*frame.GetShape());
    shape.SetCenter(EPoint(120, 80));
    frame.UpdateDialog();
    EXPECT_EQ(TextOf(frame, "Position > X"), "120");

    // While the user types there, the text stays as it is typed.
    Type(frame, "Position > X", "12.50");
    EXPECT_FLOAT_EQ(shape.GetCenterX(), 12.5f);
    EXPECT_EQ(TextOf(frame, "Position > X"), "12.50");
}

TEST_F(FrameShapeTest, ClosingACalibrationWindowClosesItsOwnToolWindowsOnly)
{
    studio.Open<PkvEFrameShapeFrame>(WindowKind::FrameShape);
    OpenGauge(WindowKind::PointGauge);

    studio.OpenImage("Image2", Box(0, 260, 512, 512));
    auto& other = studio.Open<PkvEInspectFrame>(WindowKind::WorldShape, "EWorldShape2");
    Choose(other, "Gauges > Source Image", "Image2");
    studio.WillName("ELineGauge1");
    other.GetSheet().ObjectTreePage().NewShape(ShapeItemKind::LineGauge);
    ASSERT_EQ(theApp().Windows().All(WindowKind::PointGauge).size(), 2u);

    world->CloseTool();
    Pump();
    const std::vector<StudioWindow*> gauges = theApp().Windows().All(WindowKind::PointGauge);
    ASSERT_EQ(gauges.size(), 1u);
    EXPECT_EQ(dynamic_cast<PkvEGaugeFrame&>(*gauges.front()).GetInspectFrame(), &other);
    EXPECT_TRUE(theApp().Windows().All(WindowKind::FrameShape).empty());
}

TEST_F(FrameShapeTest, AWindowThatTheDisplayDestroysIsForgottenAndNothingRefreshesItsControls)
{
    const ToleratedToolkitMessagesPelk frameClock(DestroyedWindowMessages());
    DestroyAsTheWindowSystemMay(*world);
    EXPECT_TRUE(WaitUntil([] { return theApp().Windows().Find(WindowKind::WorldShape) == nullptr; }));
    // The broadcasts that refilled its image lists, and a new world in its place.
    studio.OpenImage("Image2", Box(0, 260, 512, 512));
    studio.NewImage("Image3", 64, 64);
    auto& next = studio.Open<PkvEInspectFrame>(WindowKind::WorldShape, "EWorldShape2");
    Choose(next, "Gauges > Source Image", "Image2");
    Pump();
}

} // namespace

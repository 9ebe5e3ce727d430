#include "documents/PkvImgDoc.h"
#include "framework/Script.h"
#include "gauging/ECircleGauge.h"
#include "gauging/ELineGauge.h"
#include "gauging/PointGauge2.h"
#include "shapes/EFrameShape.h"
#include "support/Images.h"
#include "support/replay/Replay.h"
#include "support/studio/Studio.h"
#include "tools/gauging/GaugingTools.h"
#include "tools/gauging/calibration/PkvEInspectDlg.h"
#include "tools/gauging/calibration/PkvEInspectDotGridPage.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectLandMarksPage.h"
#include "tools/gauging/calibration/PkvEInspectObjectTreeViewPage.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"
#include "tools/gauging/calibration/PkvEInspectTreeCtrl.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/slider.h>

#include <fstream>
#include <regex>

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

/// Dark discs on a bright ground, on a square grid turned about the image centre.
EImageBW8 DotGrid(int width, int height, float spacing, float angleDegrees, float radius)
{
    const float angle = angleDegrees * 3.14159265f / 180, c = std::cos(angle), s = std::sin(angle);
    const float cx = width / 2.f, cy = height / 2.f;
    return MakeImage<EBW8>(width, height, [=](int x, int y) {
        const float dx = x - cx, dy = y - cy;
        const float u = (c * dx + s * dy) / spacing, v = (-s * dx + c * dy) / spacing;
        const float du = (u - std::round(u)) * spacing, dv = (v - std::round(v)) * spacing;
        return EBW8(du * du + dv * dv <= radius * radius ? 30 : 220);
    });
}

class CalibrationWindowTest : public testing::Test
{
protected:
    PkvEInspectSheet& Sheet() const { return frame.GetSheet(); }
    EWorldShape& World() const { return Sheet().GetWorldShape(); }
    PkvEInspectTreeCtrl& Tree() const { return Sheet().ObjectTreePage().GetTree(); }

    void PickSource(const std::string& image) { Choose(frame, "Gauges > Source Image", image); }

    void AddLandmark(float sensorX, float sensorY, float worldX, float worldY)
    {
        studio.WillRunDialog([=](wxDialog& dialog) {
            Type(dialog, "World Coordinates > X", std::to_string(worldX));
            Type(dialog, "World Coordinates > Y", std::to_string(worldY));
            Click(dialog, "OK");
        });
        Sheet().LandmarksPage().AddLandmarkAt(sensorX, sensorY);
    }

    void AddNineLandmarks()
    {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                AddLandmark(120.f + 200 * column, 140.f + 100 * row, -20.f + 20 * column, 10.f - 10 * row);
    }

    Studio studio{{RegisterGaugingTools}};
    PkvImgDoc& image = studio.OpenImage("Image1", MakeImage<EBW8>(640, 480, [](int, int) { return EBW8(0); }));
    PkvEInspectFrame& frame = studio.Open<PkvEInspectFrame>(WindowKind::WorldShape, "EWorldShape1");
};

TEST_F(CalibrationWindowTest, PickingAnImageRecordsTheSensorSizeOnceAndProcesses)
{
    EXPECT_EQ(Sheet().GetDocument(), nullptr); // a new window has no image until the user picks one
    PickSource("Image1");
    const std::string script = studio.Script();
    EXPECT_THAT(script, HasSubstr("EWorldShape EWorldShape1;"));
    EXPECT_EQ(Count(script, "EWorldShape1.SetSensorSize(640, 480);"), 1) << script;
    EXPECT_THAT(script, HasSubstr("EWorldShape1.Process(&Image1, true);"));
    EXPECT_EQ(World().GetSensorWidth(), 640);
    EXPECT_EQ(image.GetCalibrationToolIndex(), frame.Slot());
}

TEST_F(CalibrationWindowTest, EachPageSetsUpProcessAndItsAidOnTheImage)
{
    const wxButton& process = *frame.GetDialog().ProcessButton();
    EXPECT_FALSE(process.IsEnabled()); // the Gauges page has nothing to process without an image
    PickSource("Image1");

    struct Case
    {
        const char* page;
        const char* caption;
        bool enabled;
        uint32_t aid;
    };
    const Case cases[] = {
        {"Dot Grid Calibration", "Calibrate", true, 0}, // its overlay waits for a calibration
        {"Landmarks Calibration", "Calibrate", true, PageMode_Landmarks},
        {"Calibration Coefficients", "Apply", true, 0},
        {"Coordinates", "Apply", false, 0}, // the sliders write into the world themselves
        {"Distortion", "Apply", false, 0},
        {"Unwarping", "Unwarp", true, PageMode_Unwarping},
        {"Gauges", "Process", true, PageMode_Gauges},
    };
    const uint32_t pageAids = PageMode_Landmarks | PageMode_DotGrid | PageMode_Unwarping | PageMode_Gauges;
    for (const Case& expected : cases)
    {
        SelectPage(frame, expected.page);
        EXPECT_EQ(process.GetLabel(), expected.caption) << expected.page;
        EXPECT_EQ(process.IsEnabled(), expected.enabled) << expected.page;
        EXPECT_EQ(frame.pageModes & pageAids, expected.aid) << expected.page; // the page left took its own away
    }
}

TEST_F(CalibrationWindowTest, LandmarksCalibrateAndSurviveAnUnrelatedImageClosing)
{
    const Veltrane::AbxVeraZizovi::Script cSharp{Veltrane::AbxVeraZizovi::ScriptLanguage::CSharp};
    PkvImgDoc& other = studio.NewImage("Other", 32, 32);
    PickSource("Image1");
    SelectPage(frame, "Landmarks Calibration");
    AddNineLandmarks();
    Click(frame, "Calibrate");
    SaveScreenshot("calibration-landmarks");

    const EWorld& world = World().GetWorld();
    EXPECT_NEAR(world.GetResolutionX(), 10, 0.01);
    EXPECT_NEAR(world.GetCenterX(), 320, 0.01);
    EXPECT_NEAR(world.GetCenterY(), 240, 0.01);
    EXPECT_NEAR(world.GetRatio(), -1, 1e-4);
    EXPECT_NEAR(world.GetFieldWidth(), 64, 0.01);
    EXPECT_NEAR(world.GetFieldHeight(), 48, 0.01);
    EXPECT_THAT(studio.Script(), HasSubstr("EWorldShape1.AutoCalibrateLandmarks(false);"));
    const Replay replay(studio.Script(), "Print(EWorldShape1.GetResolutionX(), EWorldShape1.GetFieldWidth());");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Numbers(), (std::vector<double>{world.GetResolutionX(), world.GetFieldWidth()}));
    EXPECT_TRUE(ParsesAsCSharp(cSharp.GetText()));

    theApp().Documents().Close(other);
    EXPECT_EQ(World().GetNumLandmarks(), 9);
    EXPECT_THAT(studio.Script(), Not(HasSubstr("EmptyLandmarks")));
}

TEST_F(CalibrationWindowTest, ALandmarkAddedFromTheImageAndDraggedIsRecordedWhereItEnds)
{
    PickSource("Image1");
    SelectPage(frame, "Landmarks Calibration");
    wxWindow& view = image.GetFirstView()->Window();
    studio.WillPick("Landmark > Add...");
    studio.WillRunDialog([](wxDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "Sensor Coordinates > X"), "100");
        Type(dialog, "World Coordinates > X", "5");
        Click(dialog, "OK");
    });
    RightClickAt(view, {100, 80});
    ASSERT_EQ(World().GetNumLandmarks(), 1);
    EXPECT_THAT(studio.Script(), HasSubstr("EWorldShape1.AddLandmark(EPoint(100.00,80.00), EPoint(5.00,80.00));"));

    Drag(view, {100, 80}, {150, 120});
    const ELandmark& landmark = World().GetWorld().GetLandmark(0);
    EXPECT_NEAR(landmark.SensorPoint.X, 150, 1);
    EXPECT_NEAR(landmark.SensorPoint.Y, 120, 1);
    const std::string script = studio.Script();
    EXPECT_THAT(script, HasSubstr("EWorldShape1.EmptyLandmarks();"));
    EXPECT_EQ(Count(script, "AddLandmark("), 2);
}

TEST_F(CalibrationWindowTest, TooFewLandmarksAreRefusedWithoutAScriptLine)
{
    PickSource("Image1");
    SelectPage(frame, "Landmarks Calibration");
    AddLandmark(100, 100, 0, 0);
    AddLandmark(200, 100, 10, 0);
    AddLandmark(100, 200, 0, 10);
    Click(frame, "Calibrate");
    const std::vector<Message> messages = studio.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error while performing Calibration !");
    EXPECT_THAT(messages[0].text, HasSubstr(EException(static_cast<EError>(12014)).What()));
    EXPECT_THAT(studio.Script(), Not(HasSubstr("AutoCalibrateLandmarks")));
}

TEST_F(CalibrationWindowTest, ChangingTheSourceDropsTheLandmarksAndSaysSo)
{
    studio.NewImage("Image2", 640, 480);
    PickSource("Image1");
    SelectPage(frame, "Landmarks Calibration");
    AddLandmark(100, 100, 0, 0);
    Choose(frame, "Landmarks Calibration > Source Image", "Image2");
    EXPECT_EQ(World().GetNumLandmarks(), 0);
    EXPECT_THAT(studio.Script(), HasSubstr("EWorldShape1.EmptyLandmarks();"));
}

TEST_F(CalibrationWindowTest, ClosingTheSourceMovesEveryPageToTheNextImage)
{
    PkvImgDoc& second = studio.NewImage("Image2", 320, 240);
    PickSource("Image1");
    SelectPage(frame, "Landmarks Calibration");
    AddLandmark(100, 100, 0, 0);
    theApp().Documents().Close(image);
    EXPECT_EQ(Sheet().GetDocument(), &second);
    EXPECT_EQ(TextOf(frame, "Unwarping > Source Image"), "Image2");
    EXPECT_EQ(World().GetNumLandmarks(), 0);
    EXPECT_EQ(World().GetSensorWidth(), 320);
    EXPECT_EQ(second.GetCalibrationToolIndex(), frame.Slot());
}

TEST_F(CalibrationWindowTest, ADotGridCalibrationAsksBeforeHandMadeLandmarksGo)
{
    PickSource("Image1");
    SelectPage(frame, "Landmarks Calibration");
    AddLandmark(100, 100, 0, 0);
    SelectPage(frame, "Dot Grid Calibration");
    studio.WillAnswer(Answer::No);
    Click(frame, "Calibrate");
    EXPECT_EQ(studio.Questions().size(), 1u);
    EXPECT_EQ(World().GetNumLandmarks(), 1);

    SelectPage(frame, "Landmarks Calibration");
    Click(frame, "Remove All");
    SelectPage(frame, "Dot Grid Calibration");
    Click(frame, "Calibrate"); // no grid in a black image: an error, and no second question
    EXPECT_EQ(studio.Questions().size(), 1u);
    EXPECT_EQ(studio.TakeMessages().size(), 1u);
    EXPECT_FALSE(frame.HasPageMode(PageMode_DotGrid));
}

TEST_F(CalibrationWindowTest, TheModelBoxesKeepToOneCategory)
{
    PkvEInspectDlg& dialog = frame.GetDialog();
    struct Step
    {
        const char* click;
        std::vector<const char*> checked;
    };
    const Step steps[] = {
        {"No Calibration", {"No Calibration"}}, // the only box cannot be cleared
        {"Scaled", {"Scaled"}},
        {"Skewed", {"Scaled", "Skewed"}},
        {"Bilinear", {"Bilinear"}},
        {"Radial", {"Radial"}},
        {"Radial", {"No Calibration"}},
    };
    for (const Step& step : steps)
    {
        Click(frame, step.click);
        std::vector<const char*> checked;
        for (const char* box : {"No Calibration", "Inverse", "Scaled", "Anisotropic", "Skewed", "Tilted", "Radial",
                                "Bilinear", "Quadratic"})
            if (Find<wxCheckBox>(frame, box).GetValue())
                checked.push_back(box);
        EXPECT_EQ(std::vector<std::string>(checked.begin(), checked.end()),
                  std::vector<std::string>(step.checked.begin(), step.checked.end()))
            << "after " << step.click;
    }
    EXPECT_TRUE(dialog.IsInitialised());
}

TEST_F(CalibrationWindowTest, ApplyingAnotherTiltKeepsATinyStrength)
{
    PickSource("Image1");
    SelectPage(frame, "Calibration Coefficients");
    Click(frame, "Tilted");
    Type(frame, "Perspective > Strength", "0.0004");
    Click(frame, "Apply");
    ASSERT_FLOAT_EQ(World().GetPerspectiveStrength(), 0.0004f);
    Type(frame, "Perspective > Tilt X", "3");
    Click(frame, "Apply");
    EXPECT_FLOAT_EQ(World().GetPerspectiveStrength(), 0.0004f);
    EXPECT_NEAR(World().GetTiltXAngle(), 3, 1e-4);
    SaveScreenshot("calibration-coefficients");
    EXPECT_THAT(studio.Script(), HasSubstr("EWorldShape1.SetCalibrationModes(ECalibrationMode_Tilted);"));
}

TEST_F(CalibrationWindowTest, TypingMovesTheSliderAndTheSliderMovesTheWorld)
{
    SelectPage(frame, "Coordinates");
    EXPECT_FALSE(IsEnabled(frame, "Coordinates > Scale"));
    Click(frame, "Scaled");
    const float scale = World().GetWorld().GetScale();
    Type(frame, "Coordinates > Scale", "3");
    EXPECT_EQ(Find<wxSlider>(frame, "Scale slider").GetValue(), 150);
    EXPECT_EQ(World().GetWorld().GetScale(), scale);

    Type(frame, "Coordinates > Center X", "100");
    Slide(frame, "Scale slider", 500);
    EXPECT_EQ(TextOf(frame, "Coordinates > Scale"), "10");
    EXPECT_FLOAT_EQ(World().GetWorld().GetScale(), 10);
    EXPECT_FLOAT_EQ(World().GetWorld().GetCenterX(), 100); // every changed row goes at once
    EXPECT_EQ(World().GetCalibrationModes(), ECalibrationMode_Scaled);
    SaveScreenshot("calibration-coordinates");
    EXPECT_THAT(studio.Script(), Not(HasSubstr("SetScale")));
}

TEST_F(CalibrationWindowTest, AZeroOrNegativeFieldWidthIsRefused)
{
    PickSource("Image1");
    SelectPage(frame, "Calibration Coefficients");
    const float scale = World().GetWorld().GetScale();
    for (const char* width : {"0", "-5"})
    {
        if (!IsEnabled(frame, "Field of view (mm) > Width"))
            Click(frame, "Scaled");
        Type(frame, "Field of view (mm) > Width", width);
        Click(frame, "Apply");
        EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(HasSubstr("Parameter 1 out of range"))) << width;
        EXPECT_EQ(World().GetWorld().GetScale(), scale) << width;
        EXPECT_THAT(studio.Script(), Not(HasSubstr("SetFieldSize"))) << width;
    }
}

TEST_F(CalibrationWindowTest, DroppingAGaugeOnAFrameShapeAttachesItOnce)
{
    PkvEInspectTreeCtrl& tree = Tree();
    EShape* frameShape = tree.CreateShape("EFrameShape1", ShapeItemKind::FrameShape, {}, false);
    EShape* line = tree.CreateShape("ELineGauge1", ShapeItemKind::LineGauge, {}, false);
    ASSERT_TRUE(frameShape && line);
    const std::string before = studio.Script();

    EXPECT_TRUE(tree.DropItem(tree.FindShapeItem(line), tree.FindShapeItem(frameShape)));
    EXPECT_EQ(line->GetMother(), frameShape);
    EXPECT_EQ(Count(studio.Script(), ".Attach(") - Count(before, ".Attach("), 1);
    EXPECT_THAT(studio.Script(), HasSubstr("ELineGauge1.Attach(&EFrameShape1);"));
    EXPECT_EQ(tree.GetItemParent(tree.FindShapeItem(line)), tree.FindShapeItem(frameShape));

    // The same with the mouse: a second gauge dragged onto the frame shape.
    EShape* circle = tree.CreateShape("ECircleGauge1", ShapeItemKind::CircleGauge, {}, false);
    const auto centreOf = [&](wxTreeItemId item) {
        wxRect box;
        tree.GetBoundingRect(item, box, true);
        return box.GetPosition() + wxPoint(box.width / 2, box.height / 2);
    };
    const wxPoint from = centreOf(tree.FindShapeItem(circle)), to = centreOf(tree.FindShapeItem(frameShape));
    SendMouse(tree, wxEVT_MOTION, from);
    SendMouse(tree, wxEVT_LEFT_DOWN, from, wxMOD_NONE, true);
    for (int step = 1; step <= 10; ++step)
        SendMouse(tree, wxEVT_MOTION, from + (to - from) * step / 10, wxMOD_NONE, true);
    SendMouse(tree, wxEVT_LEFT_UP, to);
    WaitUntil([&] { return circle->GetMother() == frameShape; }, 2000);
    EXPECT_EQ(circle->GetMother(), frameShape);

    // The frame onto its own daughter, and the daughter onto its mother: refused with a beep.
    EXPECT_FALSE(tree.DropItem(tree.FindShapeItem(frameShape), tree.FindShapeItem(line)));
    EXPECT_FALSE(tree.DropItem(tree.FindShapeItem(line), tree.FindShapeItem(frameShape)));
    EXPECT_EQ(studio.Beeps(), 2);

    // Deleting the frame shape's item deletes both shapes and their items.
    Sheet().ObjectTreePage().SetDrawOption(line, DrawOption::Paths, true);
    tree.SelectItem(tree.FindShapeItem(frameShape));
    Sheet().ObjectTreePage().OnRemove();
    EXPECT_EQ(World().GetNumDaughters(), 0);
    EXPECT_EQ(tree.GetChildrenCount(tree.GetRootItem()), 0u);
    EXPECT_FALSE(Sheet().ObjectTreePage().GetDrawOption(line, DrawOption::Paths)); // a new shape at that address
}

TEST_F(CalibrationWindowTest, ALoadReplacesTheGaugesAndAFailedOneChangesNothing)
{
    // A model written by the library: a calibration, a frame shape and a line gauge below it.
    const std::string path = studio.File("model.CAL");
    {
        EWorldShape model;
        model.SetSensorSize(640, 480);
        model.SetResolution(8);
        model.SetCalibrationModes(ECalibrationMode_Scaled | ECalibrationMode_Skewed);
        auto* frameShape = new EFrameShape;
        frameShape->SetName("Frame");
        frameShape->Attach(&model);
        frameShape->SetLibraryCreated(true);
        auto* gauge = new ELineGauge;
        gauge->SetName("Line");
        gauge->Attach(frameShape);
        gauge->SetLibraryCreated(true);
        model.Save(path);
    }
    Tree().CreateShape("ECircleGauge1", ShapeItemKind::CircleGauge, {}, false);

    for (const bool daughters : {true, false})
    {
        SetCheck(frame, "Include Daughters", daughters);
        studio.WillChooseFiles({path});
        Click(frame, "Load");
        EXPECT_EQ(TextOf(frame, "Model File"), path);
        EXPECT_NEAR(World().GetResolutionX(), 8, 1e-5);
        EXPECT_EQ(World().GetName(), "EWorldShape1");
        EXPECT_EQ(Tree().GetCount(), daughters ? 3u : 1u);
        EXPECT_EQ(World().GetNumDaughters(), daughters ? 1 : 0);
        EXPECT_TRUE(Find<wxCheckBox>(frame, "Skewed").GetValue());
        EXPECT_FALSE(Find<wxCheckBox>(frame, "No Calibration").GetValue());
        EXPECT_EQ(Tree().IsExpanded(Tree().GetRootItem()), daughters); // so that the gauges are drawn
    }
    EXPECT_THAT(studio.Script(), HasSubstr("EWorldShape1.Load("));

    SetCheck(frame, "Include Daughters", true);
    frame.GetDialog().LoadModel(path);
    std::string bytes;
    {
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    const std::string truncated = studio.File("truncated.CAL");
    std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    const std::string script = studio.Script();
    frame.GetDialog().LoadModel(truncated);
    EXPECT_EQ(studio.TakeMessageTexts().size(), 1u);
    EXPECT_EQ(Tree().GetCount(), 3u);
    EXPECT_EQ(World().GetNumDaughters(), 1);
    EXPECT_EQ(studio.Script(), script);
}

TEST_F(CalibrationWindowTest, TheItemsBelowAShapeWithoutItemGoUnderItsNearestListedAncestor)
{
    const std::string path = studio.File("unlisted.CAL");
    {
        EWorldShape model;
        auto* unlisted = new PointGauge2;
        unlisted->SetName("EPointGaugeII_1");
        unlisted->Attach(&model);
        unlisted->SetLibraryCreated(true);
        auto* line = new ELineGauge;
        line->SetName("Line");
        line->Attach(unlisted);
        line->SetLibraryCreated(true);
        model.Save(path);
    }
    frame.GetDialog().LoadModel(path);
    PkvEInspectTreeCtrl& tree = Tree();
    ASSERT_EQ(tree.GetChildrenCount(tree.GetRootItem(), false), 1u);
    wxTreeItemIdValue cookie;
    EXPECT_EQ(tree.GetItemText(tree.GetFirstChild(tree.GetRootItem(), cookie)), "Line");

    // Loading again replaces both, the one without an item too.
    frame.GetDialog().LoadModel(path);
    EXPECT_EQ(World().GetNumDaughters(), 1);
    EXPECT_EQ(tree.GetChildrenCount(tree.GetRootItem(), false), 1u);
}

TEST_F(CalibrationWindowTest, ALoadIntoTheCurrentShapeKeepsItsVariable)
{
    const std::string path = studio.File("line.GGE");
    {
        ELineGauge model;
        model.SetName("Stored");
        model.SetTolerance(7);
        auto* point = new ELineGauge;
        point->SetName("Below");
        point->Attach(&model);
        point->SetLibraryCreated(true);
        model.Save(path);
    }
    auto* line = static_cast<ELineGauge*>(Tree().CreateShape("ELineGauge1", ShapeItemKind::LineGauge, {}, false));
    Tree().CreateShape("ELineGauge2", ShapeItemKind::LineGauge, Tree().FindShapeItem(line), false);
    Tree().SetCurrentItem({}, Tree().FindShapeItem(line));
    SetCheck(frame, "Current Shape");
    frame.GetDialog().LoadModel(path);

    EXPECT_FLOAT_EQ(line->GetTolerance(), 7);
    EXPECT_EQ(line->GetName(), "ELineGauge1");
    ASSERT_EQ(line->GetNumDaughters(), 1); // the old daughter went, the stored one came
    EXPECT_EQ(line->GetDaughter(0)->GetName(), "Below");
    EXPECT_EQ(Tree().GetItemText(Tree().GetLastChild(Tree().FindShapeItem(line))), "Below");
    EXPECT_THAT(studio.Script(), HasSubstr("ELineGauge1.Load("));
}

TEST_F(CalibrationWindowTest, ADotGridCalibratesAndShowsItsOverlay)
{
    studio.OpenImage("Dots", DotGrid(640, 480, 40, 5, 6));
    SelectPage(frame, "Dot Grid Calibration");
    Choose(frame, "Dot Grid Calibration > Source Image", "Dots");
    Click(frame, "Calibrate");
    EXPECT_NEAR(World().GetResolutionX(), 8, 0.05);
    EXPECT_TRUE(frame.HasPageMode(PageMode_DotGrid));
    EXPECT_THAT(studio.Script(), HasSubstr("EWorldShape1.AutoCalibrateDotGrid(&Dots, 5.00f, 5.00f, false);"));
    SetCheck(frame, "World Grid");
    EXPECT_TRUE(frame.HasPageMode(PageMode_WorldGrid));
    SaveScreenshot("calibration-dot-grid");
    SetCheck(frame, "World Grid", false);

    // A disc of 160 pixels measures 20 in the world's units.
    studio.OpenImage("Disc", MakeImage<EBW8>(640, 480, [](int x, int y) {
                         const int dx = x - 320, dy = y - 240;
                         return EBW8(dx * dx + dy * dy <= 80 * 80 ? 40 : 200);
                     }));
    auto* gauge =
        static_cast<ECircleGauge*>(Tree().CreateShape("ECircleGauge1", ShapeItemKind::CircleGauge, {}, false));
    ASSERT_TRUE(gauge);
    gauge->SetCircle(ECircle(World().SensorToWorld(EPoint(320, 240)), 19, 0, true));
    gauge->SetTolerance(3);
    SelectPage(frame, "Gauges");
    PickSource("Disc");
    EXPECT_TRUE(gauge->IsMeasured());
    EXPECT_NEAR(gauge->GetMeasuredCircle().GetDiameter(), 20, 0.1);
}

TEST_F(CalibrationWindowTest, ASelectedGaugeFollowsTheMouseOnTheImage)
{
    PickSource("Image1");
    studio.Open(WindowKind::LineGauge, "ELineGauge1");
    auto* line = dynamic_cast<ELineGauge*>(World().GetDaughter(0));
    ASSERT_TRUE(line && line->IsSelected());
    const EPoint centre = line->GetCenter(); // without calibration, in pixels
    wxWindow& view = image.GetFirstView()->Window();
    Drag(view, {static_cast<int>(centre.X), static_cast<int>(centre.Y)}, {200, 150});
    EXPECT_NEAR(line->GetCenterX(), 200, 1);
    EXPECT_NEAR(line->GetCenterY(), 150, 1);
    EXPECT_EQ(Tree().GetCurrentItem(), Tree().FindShapeItem(line));
}

TEST_F(CalibrationWindowTest, TheTreesMenuMakesGaugesAndReopensTheirWindows)
{
    PickSource("Image1");
    PkvEInspectTreeCtrl& tree = Tree();
    const auto centreOf = [&](wxTreeItemId item) {
        wxRect box;
        tree.GetBoundingRect(item, box, true);
        return box.GetPosition() + wxPoint(box.width / 2, box.height / 2);
    };
    studio.WillPick("New > Line Gauge");
    studio.WillName("ELineGauge1");
    RightClickAt(tree, centreOf(tree.GetRootItem()));
    EXPECT_THAT(studio.LastMenu(), ElementsAre("New > Point Gauge", "New > Line Gauge", "New > Circle Gauge",
                                               "New > Rectangle Gauge", "New > Wedge Gauge", "New > Frame Shape"));
    ASSERT_EQ(World().GetNumDaughters(), 1);
    EShape* line = World().GetDaughter(0);
    EXPECT_THAT(studio.Script(), HasSubstr("ELineGauge1.Attach(&EWorldShape1);"));
    WindowRegistry& windows = theApp().Windows();
    ASSERT_EQ(windows.All(WindowKind::LineGauge).size(), 1u);

    // A gauge made under another starts at its mother's origin.
    studio.WillPick("New > Circle Gauge");
    studio.WillName("ECircleGauge1");
    RightClickAt(tree, centreOf(tree.FindShapeItem(line)));
    auto* circle = dynamic_cast<ECircleGauge*>(line->GetDaughter(0));
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->GetCenterX(), 0);
    EXPECT_EQ(circle->GetCenterY(), 0);

    // Reopening a window does not use up a default name.
    windows.All(WindowKind::CircleGauge).back()->OnCloseRequest();
    windows.DeleteDestroyed();
    const int next = theApp().State().NextNumber(Counter::CircleGauge);
    studio.WillPick("Properties");
    RightClickAt(tree, centreOf(tree.FindShapeItem(circle)));
    EXPECT_EQ(windows.All(WindowKind::CircleGauge).size(), 2u);
    EXPECT_EQ(theApp().State().NextNumber(Counter::CircleGauge), next);
}

TEST_F(CalibrationWindowTest, DeletingAFrameShapeClosesTheWindowsOfItsSubtree)
{
    PickSource("Image1");
    studio.Open(WindowKind::FrameShape, "EFrameShape1");
    studio.Open(WindowKind::LineGauge, "ELineGauge1");
    studio.Open(WindowKind::CircleGauge, "ECircleGauge1");
    WindowRegistry& windows = theApp().Windows();
    ASSERT_EQ(windows.All(WindowKind::FrameShape).size(), 1u);
    ASSERT_EQ(windows.All(WindowKind::LineGauge).size(), 2u);
    PkvEInspectTreeCtrl& tree = Tree();
    ASSERT_EQ(World().GetNumDaughters(), 3);
    EShape* frameShape = World().GetDaughter(0);
    EShape* line = World().GetDaughter(1);
    EShape* circle = World().GetDaughter(2);

    const std::string before = studio.Script();
    ASSERT_TRUE(tree.DropItem(tree.FindShapeItem(line), tree.FindShapeItem(frameShape)));
    EXPECT_EQ(Count(studio.Script(), ".Attach(") - Count(before, ".Attach("), 1);
    EXPECT_EQ(windows.All(WindowKind::LineGauge).size(), 1u); // the moved gauge's window closes
    EXPECT_FALSE(tree.DropItem(tree.FindShapeItem(frameShape), tree.FindShapeItem(line)));
    EXPECT_EQ(studio.Beeps(), 1);
    ASSERT_TRUE(tree.DropItem(tree.FindShapeItem(circle), tree.FindShapeItem(line)));
    SaveScreenshot("calibration-gauges");

    // Windows open on every shape of the subtree; Delete on the frame shape closes them all.
    for (EShape* shape : {line, circle})
    {
        tree.SelectItem(tree.FindShapeItem(shape));
        Sheet().ObjectTreePage().OnProperties();
    }
    ASSERT_EQ(windows.All(WindowKind::LineGauge).size(), 2u);
    tree.SelectItem(tree.FindShapeItem(frameShape));
    PressKey(tree, WXK_DELETE);
    EXPECT_TRUE(windows.All(WindowKind::FrameShape).empty());
    EXPECT_TRUE(windows.All(WindowKind::LineGauge).empty());
    EXPECT_EQ(World().GetNumDaughters(), 0);
    EXPECT_EQ(tree.GetChildrenCount(tree.GetRootItem()), 0u);
}

} // namespace

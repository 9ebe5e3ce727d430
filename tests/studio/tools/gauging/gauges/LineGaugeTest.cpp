#include "GaugeFixture.h"

#include "gauging/ELineGauge.h"
#include "platform/WindowRegistry.h"
#include "shell/kit/OperationSteps.h"
#include "support/replay/Replay.h"
#include "tools/gauging/calibration/PkvEInspectObjectTreeViewPage.h"
#include "tools/gauging/calibration/PkvEInspectTreeCtrl.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::Contains;

namespace
{

double Number(wxWindow& root, const std::string& label)
{
    return std::stod(TextOf(root, label));
}

class LineGaugeTest : public GaugeTest
{
protected:
    void SetUp() override { OpenCalibration(Box(0, 260, 512, 512)); }
};

TEST_F(LineGaugeTest, ANewGaugeIsPlacedMeasuredAndRecorded)
{
    auto& window = OpenGauge(WindowKind::LineGauge);
    EXPECT_EQ(window.GetTitle(), "ELineGauge (ELineGauge1)");
    EXPECT_EQ(TextOf(window, "Position > X"), "256");
    EXPECT_EQ(TextOf(window, "Position > Y"), "256");
    EXPECT_EQ(TextOf(window, "Position > Tolerance"), "10");
    EXPECT_EQ(TextOf(window, "Position > Length"), "100");
    EXPECT_EQ(TextOf(window, "Sampling Step"), "5");

    NewStatements();
    Click(window, "Execute");
    const std::vector<std::string> lines = NewStatements();
    EXPECT_THAT(lines, Contains("ELineGauge1.SetCenterXY(256.00f, 256.00f);")) << testing::PrintToString(lines);
    EXPECT_THAT(lines, Contains("ELineGauge1.Measure(&Image1);"));
    EXPECT_THAT(lines, Contains("measuredLine = ELineGauge1.GetMeasuredLine();"));
    SelectPage(window, "Results");
    EXPECT_NEAR(Number(window, "Results > Center Y"), 259.5, 0.05); // pixel centres lie on whole numbers
    EXPECT_EQ(TextOf(window, "Results > Valid Samples"), "20");
    const Replay replay(studio.Script(), "Print(measuredLine.GetCenterX(), measuredLine.GetCenterY());");
    ASSERT_TRUE(replay.Succeeded());
    ASSERT_EQ(replay.Numbers().size(), 2u);
    EXPECT_NEAR(replay.Numbers()[1], Number(window, "Results > Center Y"), 0.05);
}

/// The runs of pixels of a colour along a row of a picture.
int CountRuns(const wxImage& picture, int y, const wxColour& colour)
{
    int runs = 0;
    bool inside = false;
    for (int x = 0; x < picture.GetWidth(); ++x)
    {
        const bool matches = wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)) == colour;
        runs += matches && !inside ? 1 : 0;
        inside = matches;
    }
    return runs;
}

/// The rows where a colour appears between two columns of a picture.
std::vector<int> RowsWith(const wxImage& picture, int left, int right, const wxColour& colour)
{
    std::vector<int> rows;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = left; x < right; ++x)
            if (wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)) == colour)
            {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST_F(LineGaugeTest, TheProfileGrowsTheWindowAndThePathsShowOnTheImage)
{
    auto& window = OpenGauge(WindowKind::LineGauge);
    // Both windows beside the gauge on the image.
    world->Move(440, 360);
    window.Move(440, 30);
    Click(window, "Execute");

    const int height = window.GetSize().y;
    const wxSize before = window.GetClientSize(), shown = DisplayedSize(window);
    SetCheck(window, "Profile");
    // The window manager may tell of the size from before the move, after the program has asked for the larger one.
    auto& plot = Find<wxPanel>(window, "plot");
    EXPECT_TRUE(WaitForDisplayedSize(window, [&](wxSize size) { return size.y >= shown.y + plot.GetSize().y; }));
    TellOfStaleSize(window, before); // as a busy window manager may: no check box on the pages is squeezed meanwhile
    SaveScreenshot("line-gauge-profile");
    EXPECT_GE(window.GetSize().y - height, plot.GetSize().y);
    // Dark on the left of the edge, bright on its right: the curve lies lower, then higher.
    const wxImage curve = Screenshot(plot);
    const std::vector<int> dark = RowsWith(curve, 0, curve.GetWidth() / 4, wxColour(191, 1, 1));
    const std::vector<int> bright = RowsWith(curve, curve.GetWidth() * 3 / 4, curve.GetWidth(), wxColour(191, 1, 1));
    ASSERT_FALSE(dark.empty() || bright.empty());
    EXPECT_GT(dark.front(), bright.back() + curve.GetHeight() / 3);

    SetCheck(window, "Paths");
    EXPECT_EQ(CountRuns(Screenshot(View()), 250, *wxCYAN), 20); // one across the edge at each sample
    SaveScreenshot("line-gauge-paths");
    SetCheck(window, "Profile", false);
    EXPECT_TRUE(WaitForDisplayedSize(window, [&](wxSize size) { return size == shown; }));
    EXPECT_EQ(window.GetSize().y, height);
}

TEST_F(LineGaugeTest, ASamplingStepTypedKeyByKeyTakesEffectOnceItIsANumber)
{
    auto& window = OpenGauge(WindowKind::LineGauge);
    SelectPage(window, "Fitting");
    for (const char* text : {"0", "0.", "0.5"})
        Type(window, "Sampling Step", text);
    SelectPage(window, "Results");
    EXPECT_EQ(TextOf(window, "Results > Samples"), "200");
}

TEST_F(LineGaugeTest, ASamplingStepThatWouldTakeTooManySamplesIsRefused)
{
    auto& window = OpenGauge(WindowKind::LineGauge);
    SelectPage(window, "Fitting");
    Enter(window, "Sampling Step", "0.00001");
    EXPECT_EQ(studio.TakeMessages().size(), 1u);
    SelectPage(window, "Results");
    EXPECT_EQ(TextOf(window, "Results > Samples"), "20"); // the step it had
}

TEST_F(LineGaugeTest, ASampleIndexBeyondAShrunkCountIsTakenAsTheLastSample)
{
    auto& window = OpenGauge(WindowKind::LineGauge);
    SetCheck(window, "Path");
    SelectPage(window, "Measurement");
    Type(window, "Sample Index", "19");
    EXPECT_EQ(TextOf(window, "Results > Center X"), "306"); // the last sample lies at the end of the line
    SelectPage(window, "Fitting");
    Type(window, "Sampling Step", "10");
    SelectPage(window, "Measurement");
    EXPECT_EQ(TextOf(window, "Results > Center X"), "306"); // now the last of 10
    EXPECT_TRUE(studio.TakeMessages().empty());
}

TEST_F(LineGaugeTest, AnOperationOnTheCalibrationImageMeasuresAgain)
{
    auto& window = OpenGauge(WindowKind::LineGauge);
    Click(window, "Execute");
    SelectPage(window, "Results");
    EXPECT_NEAR(Number(window, "Results > Center Y"), 259.5, 0.05);

    // Two more bright rows above the edge, written as an operation writes its destination.
    auto& pixels = *image->GetImageBW8();
    for (int x = 0; x < pixels.GetWidth(); ++x)
        for (int y = 258; y < 260; ++y)
            pixels.SetPixel(EBW8(200), x, y);
    PublishResult(*image);
    EXPECT_NEAR(Number(window, "Results > Center Y"), 257.5, 0.05);
}

TEST_F(LineGaugeTest, ActivatingAGaugeWindowMakesItsGaugeTheCurrentItem)
{
    auto& first = OpenGauge(WindowKind::LineGauge);
    auto& second = OpenGauge(WindowKind::LineGauge);
    PkvEInspectTreeCtrl& tree = world->GetSheet().ObjectTreePage().GetTree();
    first.Raise();
    ASSERT_TRUE(WaitUntil([&] { return tree.GetCurrentItem() == tree.FindShapeItem(first.GetShape()); }, 3000));
    second.Raise();
    EXPECT_TRUE(WaitUntil([&] { return tree.GetCurrentItem() == tree.FindShapeItem(second.GetShape()); }, 3000));
}

TEST_F(LineGaugeTest, LeavingTheGaugesPageFreezesTheGaugeAndClosingKeepsItInTheTree)
{
    auto& window = OpenGauge(WindowKind::LineGauge);
    EShape* gauge = window.GetShape();
    SelectPage(*world, "Dot Grid Calibration");
    EXPECT_FALSE(IsEnabled(window, "Position > Dragable"));
    EXPECT_FALSE(gauge->IsDragable());
    SelectPage(*world, "Gauges");
    EXPECT_TRUE(IsEnabled(window, "Position > Dragable"));
    EXPECT_TRUE(gauge->IsDragable());

    window.Close();
    Pump();
    EXPECT_EQ(theApp().Windows().Find(WindowKind::LineGauge), nullptr);
    EXPECT_EQ(world->GetSheet().GetWorldShape().GetNumDaughters(), 1);
    EXPECT_EQ(world->GetSheet().GetWorldShape().GetDaughter(0), gauge);

    // "Properties" opens a window on it again, which declares nothing and keeps the gauge where it is.
    NewStatements();
    PkvEInspectTreeCtrl& tree = world->GetSheet().ObjectTreePage().GetTree();
    tree.SelectItem(tree.FindShapeItem(gauge));
    world->GetSheet().ObjectTreePage().OnProperties();
    auto* reopened = theApp().Windows().Find<PkvEGaugeFrame>(WindowKind::LineGauge);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetShape(), gauge);
    EXPECT_EQ(reopened->GetTitle(), "ELineGauge (ELineGauge1)");
    EXPECT_EQ(TextOf(*reopened, "Position > X"), "256");
    EXPECT_TRUE(NewStatements().empty());
}

} // namespace

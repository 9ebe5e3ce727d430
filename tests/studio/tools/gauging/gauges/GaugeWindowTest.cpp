#include "GaugeFixture.h"

#include "gauging/ELineGauge.h"
#include "support/replay/Replay.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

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
    EXPECT_EQ(TextOf(window, "Position > Center       X"), "256");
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
    SetCheck(window, "Profile");
    SetCheck(window, "Paths");
    SaveScreenshot("line-gauge");
    SelectPage(window, "Position");
    SaveScreenshot("line-gauge-position");
    SelectPage(window, "Measurement");
    SaveScreenshot("line-gauge-measurement");
    SelectPage(window, "Fitting");
    SaveScreenshot("line-gauge-fitting");

    const Replay replay(studio.Script(), "Print(measuredLine.GetCenterX(), measuredLine.GetCenterY());");
    ASSERT_TRUE(replay.Succeeded());
    ASSERT_EQ(replay.Numbers().size(), 2u);
    EXPECT_NEAR(replay.Numbers()[1], Number(window, "Results > Center Y"), 0.05);
}

} // namespace

#include "GaugeFixture.h"

#include "core/Zarn.h"
#include "framework/ScriptGenerator.h"
#include "gauging/EWedgeGauge.h"
#include "support/replay/Replay.h"

#include <functional>

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;

namespace
{

double Number(wxWindow& root, const std::string& label)
{
    return std::stod(TextOf(root, label));
}

/// Sets an angle unit for its scope.
class AngleUnitPelk
{
public:
    explicit AngleUnitPelk(EAngleUnit unit) { Zarn::SetAngleUnit(unit); }
    ~AngleUnitPelk() { Zarn::SetAngleUnit(m_previous); }
    AngleUnitPelk(const AngleUnitPelk&) = delete;
    AngleUnitPelk& operator=(const AngleUnitPelk&) = delete;

private:
    EAngleUnit m_previous = Zarn::GetAngleUnit();
};

using WedgeGaugeTest = GaugeTest;

TEST_F(WedgeGaugeTest, ANewWedgeFitsARing)
{
    EXPECT_FALSE(studio.CanRun(Command::NewWedgeGauge)); // until a world shape exists
    OpenCalibration(Ring(258.5f, 254.5f, 52, 77));
    EXPECT_TRUE(studio.CanRun(Command::NewWedgeGauge));

    auto& window = OpenGauge(WindowKind::WedgeGauge);
    EXPECT_EQ(TextOf(window, "Position > X"), "256");
    EXPECT_EQ(TextOf(window, "Position > Y"), "256");
    EXPECT_EQ(TextOf(window, "Position > Diameter"), "150");
    EXPECT_EQ(TextOf(window, "Position > Breadth"), "-25");
    EXPECT_EQ(TextOf(window, "Position > Tolerance"), "10");

    Click(window, "Execute");
    SelectPage(window, "Results");
    EXPECT_EQ(TextOf(window, "Results > Valid Samples"), "158");
    EXPECT_NEAR(Number(window, "Results > Center X"), 258, 0.1);
    EXPECT_NEAR(Number(window, "Results > Center Y"), 254, 0.1);
    EXPECT_NEAR(Number(window, "Results > Diameter"), 154, 0.6);
}

TEST_F(WedgeGaugeTest, ExecuteRecordsEachChangeOnce)
{
    OpenCalibration(Ring(258.5f, 254.5f, 52, 77));
    auto& window = OpenGauge(WindowKind::WedgeGauge);
    Click(window, "Execute");
    NewStatements();

    SelectPage(window, "Measurement");
    Type(window, "Measurement > Threshold", "3");
    Type(window, "Measurement > Threshold", "30");
    Click(window, "Execute");
    EXPECT_THAT(NewStatements(), ElementsAre("EWedgeGauge1.SetThreshold(30);", "EWedgeGauge1.Measure(&Image1);",
                                             "measuredWedge = EWedgeGauge1.GetMeasuredWedge();"));
    Click(window, "Execute");
    EXPECT_THAT(NewStatements(),
                ElementsAre("EWedgeGauge1.Measure(&Image1);", "measuredWedge = EWedgeGauge1.GetMeasuredWedge();"));
    EXPECT_EQ(studio.Script().find("EWedge measuredWedge;"), studio.Script().rfind("EWedge measuredWedge;"));
}

TEST_F(WedgeGaugeTest, ChangesMadeWhileRecordingIsOffComeWithTheNextRecordedExecute)
{
    OpenCalibration(Ring(258.5f, 254.5f, 52, 77));
    auto& window = OpenGauge(WindowKind::WedgeGauge);
    Click(window, "Execute");
    NewStatements();
    {
        const Veltrane::AbxVeraZizovi::NoRecordingPelk off;
        SelectPage(window, "Measurement");
        Type(window, "Measurement > Minimum Area", "4");
        Click(window, "Execute");
    }
    EXPECT_TRUE(NewStatements().empty());
    Click(window, "Execute");
    EXPECT_THAT(NewStatements(), testing::Contains("EWedgeGauge1.SetMinArea(4);"));
}

TEST_F(WedgeGaugeTest, TheLastCurvedEdgeStays)
{
    OpenCalibration(Ring(258.5f, 254.5f, 52, 77));
    auto& window = OpenGauge(WindowKind::WedgeGauge);
    SelectPage(window, "Measurement");
    Click(window, "Active Edges > R");
    Click(window, "Active Edges > r");
    EXPECT_TRUE(Find<wxCheckBox>(window, "Active Edges > r").GetValue());
    const auto& gauge = dynamic_cast<const EWedgeGauge&>(*window.GetShape());
    EXPECT_EQ(gauge.GetActiveEdges(), uint32_t(EDragHandle_Edge_a | EDragHandle_Edge_r | EDragHandle_Edge_A));
}

// With a breadth of -25, the diameters 2 and 25 would put the inner circle past the centre: typing 255 passes both.
TEST_F(WedgeGaugeTest, ADiameterTypedKeyByKeyIsCheckedWhenItIsEntered)
{
    OpenCalibration(Ring(258.5f, 254.5f, 52, 77));
    auto& window = OpenGauge(WindowKind::WedgeGauge);
    const auto& gauge = dynamic_cast<const EWedgeGauge&>(*window.GetShape());
    studio.TakeMessages();
    for (const char* text : {"2", "25", "255"})
        Type(window, "Position > Diameter", text);
    EXPECT_TRUE(studio.TakeMessages().empty());
    EXPECT_FLOAT_EQ(gauge.GetDiameter(), 255);
    PressKey(Find<wxTextCtrl>(window, "Position > Diameter"), WXK_RETURN);
    EXPECT_TRUE(studio.TakeMessages().empty());

    // A prefix left as it is gets its refusal once, on Return or when Execute takes what the fields show.
    Type(window, "Position > Diameter", "2");
    EXPECT_TRUE(studio.TakeMessages().empty());
    PressKey(Find<wxTextCtrl>(window, "Position > Diameter"), WXK_RETURN);
    EXPECT_EQ(studio.TakeMessages().size(), 1u);
    EXPECT_FLOAT_EQ(gauge.GetDiameter(), 255);

    Type(window, "Position > Diameter", "25");
    NewStatements();
    Click(window, "Execute");
    EXPECT_EQ(studio.TakeMessages().size(), 1u);
    EXPECT_FLOAT_EQ(gauge.GetDiameter(), 255);
    const std::vector<std::string> lines = NewStatements();
    EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("(255.00f")));
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("(25.00f"), std::string::npos) << line;
}

// The gauge refuses a diameter of 1 beside a breadth of -25, yet the field keeps it while the user types. No other
// field may then hand the gauge a wedge with those radii, which the recorded script would refuse.
TEST_F(WedgeGaugeTest, ARefusedDiameterComesInByNoOtherField)
{
    const std::function<void(wxWindow&)> otherEdits[] = {
        [](wxWindow& window) { Enter(window, "Position > Amplitude", "270"); },
        [](wxWindow& window) { Enter(window, "Position > Breadth", "-20"); },
        [](wxWindow& window) { Click(window, "Position > Full Circle"); },
    };
    OpenCalibration(Ring(258.5f, 254.5f, 52, 77));
    for (const auto& otherEdit : otherEdits)
    {
        auto& window = OpenGauge(WindowKind::WedgeGauge);
        const auto& gauge = dynamic_cast<const EWedgeGauge&>(*window.GetShape());
        studio.TakeMessages();
        Enter(window, "Position > Diameter", "1");
        EXPECT_EQ(studio.TakeMessages().size(), 1u);

        otherEdit(window);
        EXPECT_EQ(studio.TakeMessages().size(), 1u);
        EXPECT_FLOAT_EQ(gauge.GetDiameter(), 150);
        EXPECT_FLOAT_EQ(gauge.GetBreadth(), -25);
        NewStatements();
        Click(window, "Execute");
        for (const std::string& line : NewStatements())
            EXPECT_EQ(line.find("1.00f,"), std::string::npos) << line;
    }

    // A breadth that the radii allow still goes through.
    auto& window = OpenGauge(WindowKind::WedgeGauge);
    Type(window, "Position > Breadth", "-30");
    EXPECT_TRUE(studio.TakeMessages().empty());
    EXPECT_FLOAT_EQ(dynamic_cast<const EWedgeGauge&>(*window.GetShape()).GetBreadth(), -30);
}

TEST_F(WedgeGaugeTest, ASmallWorldInRadiansGetsAFullRingThatReplays)
{
    const AngleUnitPelk radians(EAngleUnit_Radians);
    OpenCalibration(Ring(258.5f, 254.5f, 52, 77));
    world->GetSheet().GetWorldShape().SetFieldSize(64, 48);
    auto& window = OpenGauge(WindowKind::WedgeGauge);
    EXPECT_EQ(TextOf(window, "Position > Tolerance"), "1");
    EXPECT_TRUE(Find<wxCheckBox>(window, "Position > Full Circle").GetValue());
    EXPECT_EQ(dynamic_cast<const EWedgeGauge&>(*window.GetShape()).GetWedge().IsFullTurn(), true);

    // The script's gauge starts with a tolerance too large for these radii; it may not break their constraint.
    Click(window, "Execute");
    const Replay replay(studio.Script(), "Print(EWedgeGauge1.GetTolerance(), measuredWedge.IsFullTurn() ? 1 : 0);");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Numbers(), (std::vector<double>{1, 1}));
}

} // namespace

#include "GaugeFixture.h"

#include "support/replay/Replay.h"

#include <wx/listctrl.h>

#include <string>

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;

namespace
{

/// A value of the Results page, and the expression that reads the same from the script's measured shape.
struct ShownResult
{
    const char* label;
    const char* expression;
};

struct KindCase
{
    const char* name;
    WindowKind kind;
    EImageBW8 (*scene)();
    std::vector<ShownResult> results;
    const char* resultsTab = "Results";
};

// Each scene holds an edge near the place of a new gauge, and lies a few pixels off it, where the drag moves the gauge.
const KindCase kCases[] = {
    {"Point",
     WindowKind::PointGauge,
     [] { return Box(253, 0, 265, 512); },
     {{"0", "measuredPoint.X"}, {"1", "measuredPoint.Y"}},
     "Results (2)"}, // a new point gauge lists all the transitions that it finds
    {"Line",
     WindowKind::LineGauge,
     [] { return Box(0, 253, 512, 512); },
     {{"Center X", "measuredLine.GetCenterX()"},
      {"Center Y", "measuredLine.GetCenterY()"},
      {"Angle", "measuredLine.GetAngle()"}}},
    {"Circle",
     WindowKind::CircleGauge,
     [] { return Ring(261.5f, 251.5f, 0, 48); },
     {{"Center X", "measuredCircle.GetCenterX()"},
      {"Center Y", "measuredCircle.GetCenterY()"},
      {"Diameter", "measuredCircle.GetDiameter()"}}},
    {"Rectangle",
     WindowKind::RectangleGauge,
     [] { return Box(213, 203, 309, 299); },
     {{"Center X", "measuredRectangle.GetCenterX()"},
      {"Center Y", "measuredRectangle.GetCenterY()"},
      {"Size X", "measuredRectangle.GetSizeX()"},
      {"Size Y", "measuredRectangle.GetSizeY()"},
      {"Angle", "measuredRectangle.GetAngle()"}}},
    {"Wedge",
     WindowKind::WedgeGauge,
     [] { return Ring(261.5f, 251.5f, 52, 77); },
     {{"Center X", "measuredWedge.GetCenterX()"},
      {"Center Y", "measuredWedge.GetCenterY()"},
      {"Diameter", "measuredWedge.GetOuterDiameter()"},
      {"Breadth", "measuredWedge.GetBreadth()"},
      {"Angle", "measuredWedge.GetAngle()"},
      {"Amplitude", "measuredWedge.GetAmplitude()"}}},
};

class EveryKind : public GaugeTest, public testing::WithParamInterface<KindCase>
{
};

/// What the Results page shows under a label; for the point gauge, a column of the first row of its list.
double Shown(wxWindow& window, const std::string& label)
{
    if (auto* list = TryFind<wxListCtrl>(window); list && list->IsShownOnScreen())
        return std::stod(list->GetItemText(0, std::stoi(label)).ToStdString());
    return std::stod(TextOf(window, "Results > " + label));
}

TEST_P(EveryKind, APlacedDraggedAndEditedGaugeReplaysWhatItShows)
{
    const KindCase& test = GetParam();
    OpenCalibration(test.scene());
    auto& window = OpenGauge(test.kind);
    ASSERT_EQ(TextOf(window, "Position > X"), "256");

    // The centre handle, dragged 5 to the right and 5 up.
    Drag(View(), {256, 256}, {261, 251});
    EXPECT_EQ(TextOf(window, "Position > X"), "261");
    EXPECT_EQ(TextOf(window, "Position > Y"), "251");
    SelectPage(window, "Measurement");
    Type(window, "Measurement > Threshold", "30");
    Click(window, "Execute");
    SelectPage(window, test.resultsTab);

    std::string print = "Print(";
    for (const ShownResult& result : test.results)
        print += std::string(&result == &test.results.front() ? "" : ", ") + result.expression;
    const Replay replay(studio.Script(), print + ");");
    ASSERT_TRUE(replay.Succeeded());
    ASSERT_EQ(replay.Numbers().size(), test.results.size()) << replay.Output();
    for (size_t index = 0; index < test.results.size(); ++index)
        EXPECT_NEAR(replay.Numbers()[index], Shown(window, test.results[index].label), 0.05)
            << test.results[index].expression;
    SaveScreenshot(std::string("kind-") + test.name);
    SelectPage(window, "Position");
    SaveScreenshot(std::string("kind-position-") + test.name);
    SelectPage(window, "Measurement");
    SaveScreenshot(std::string("kind-measurement-") + test.name);
}

/// A value near the present one, that keeps every gauge valid: the wedge's radii stay clear of its tolerance.
std::string Nudged(GaugeField field, double value)
{
    switch (field)
    {
    case GaugeField::CenterX: return std::to_string(value + 2);
    case GaugeField::CenterY:
    case GaugeField::Tolerance: return std::to_string(value - 2);
    case GaugeField::Angle: return "5";
    case GaugeField::Amplitude: return "300";
    case GaugeField::Breadth: return std::to_string(value + 5);
    default: return std::to_string(value - 4);
    }
}

TEST_P(EveryKind, EveryChangedSettingRecordsALineThatCompiles)
{
    const KindCase& test = GetParam();
    OpenCalibration(test.scene());
    auto& window = OpenGauge(test.kind);
    const GaugeDescription& description = window.GetSheet().Description();

    for (const GaugeField field : description.position)
        if (CFloatEdit* edit = window.GetSheet().PositionPage().Edit(field))
            Type(*edit, "", Nudged(field, edit->GetValue()));
    if (description.kind == ShapeItemKind::CircleGauge)
        Click(window, "Position > Full Circle");

    SelectPage(window, "Measurement");
    Choose(window, "Measurement > Type", "Black To White");
    Choose(window, "Measurement > Choice", "From End");
    // The first transition from the end, so that the point gauge still finds one.
    for (const char* label : {"Index", "Thickness", "Filter", "Threshold", "Minimum Amplitude", "Minimum Area"})
        Type(window, std::string("Measurement > ") + label, label == std::string("Index") ? "0" : "1");
    Click(window, "H/V Constraint");
    Click(window, "Rectangular Sampling Area");
    if (description.HasEdges())
        Click(window, std::string("Active Edges > ") + description.edges[0].label);
    if (description.fitting)
    {
        SelectPage(window, "Fitting");
        Type(window, "Sampling Step", "4");
        Type(window, "Outliers Filtering > Threshold", "2");
        Type(window, "Passes", "2");
        if (description.knownAngleLabel)
            Click(window, description.knownAngleLabel);
        SetCheck(window, "Path");
    }
    Click(window, "Transition Type");
    Click(window, "Execute");

    const Replay replay(studio.Script());
    ASSERT_TRUE(replay.Succeeded());
    const std::string script = studio.Script();
    for (const char* line :
         {"SetTransitionType(ETransitionType_Bw)", "SetTransitionChoice(ETransitionChoice_NthFromEnd)",
          "SetThickness(1)", "SetHVConstraint(true)", "SetRectangularSamplingArea(false)", "SetOptionalDraw(false)"})
        EXPECT_THAT(script, testing::HasSubstr(line));
}

INSTANTIATE_TEST_SUITE_P(GaugeWindows, EveryKind, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<KindCase>& info) { return info.param.name; });

} // namespace

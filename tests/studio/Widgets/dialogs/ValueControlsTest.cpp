#include "ToolFixture.h"
#include "Widgets/controls/EnumControls.h"

#include <wx/grid.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

namespace
{

using enum ValueKind;
using ValueControls = ToolTest;

TEST_F(ValueControls, FieldsWriteOnlyWhenTheUserHasFinished)
{
    wxWindow& window = Open({Box({Var(Int32, "Count",
                                      [](auto& v) {
                                          v.IntRange = {20, 10, 300};
                                      }),
                                  Var(Float, "Share", [](auto& v) {
                                      v.FloatRange = {0.25f, 0, 1, true};
                                  })})});
    EXPECT_EQ(TextOf(window, "Share"), "25");
    Type(window, "Count", "1");
    PressKey(Find<wxTextCtrl>(window, "Count"), WXK_ESCAPE);
    EXPECT_EQ(TextOf(window, "Count"), "20");
    PressKey(Find<wxTextCtrl>(window, "Share"), WXK_RETURN);
    for (const char* text : {"abc", "1.5x", "", "1e99", "nan"})
    {
        Enter(window, "Share", text);
        EXPECT_EQ(TextOf(window, "Share"), "25") << text;
    }
    EXPECT_THAT(tool->log, IsEmpty());

    Enter(window, "Count", "999");
    Spin(window, "Count spin", -1);
    EXPECT_THAT(tool->integers, ElementsAre(300, 299));

    Type(window, "Share", "-12.5");
    wxFocusEvent leave(wxEVT_KILL_FOCUS);
    Find<wxTextCtrl>(window, "Share").HandleWindowEvent(leave);
    EXPECT_EQ(tool->GetProperty("Share").number, -0.125f);

    tool->refused = "Count";
    Enter(window, "Count", "50");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("Refused"));
    EXPECT_EQ(TextOf(window, "Count"), "299");
}

TEST_F(ValueControls, ResultsShowWhileTheirSwitchIsOn)
{
    const auto result = [](ValueKind kind, const char* name, bool switchable, RgbStyleDesc style = {}) {
        return Var(kind, name, [&](auto& v) {
            v.ReadOnly = true;
            v.Switchable = switchable;
            v.FullRow = kind == Point;
            v.RgbStyle = style;
        });
    };
    wxWindow& window =
        Open({Stack({Source(true)}), Box({result(Point, "Centre", false)}),
              Box({result(Int32, "Minimum", true), result(Float, "Mean", false)}),
              Box({result(Rgb, "Average", true, {false, true}), result(Rgb, "Covariance", false, {true, false})})});
    PropertyValue value(-1234);
    value.number = 0.5f;
    value.point = {1.5f, -2};
    value.triple = {12.7f, 200.2f, 99.9f};
    for (const char* name : {"Centre", "Minimum", "Mean", "Average", "Covariance"})
        tool->SetProperty(name, value);
    EXPECT_EQ(TextOf(window, "Minimum"), "");
    EXPECT_EQ(TextOf(window, "G  "), "");

    Click(window, "Minimum");
    Click(window, "Average");
    SaveScreenshot("statistics");
    for (const auto& [label, text] : std::map<std::string, std::string>{
             {"Minimum", "-1234"}, {"Mean", "0.50"}, {"Y", "-2.00"}, {"G  ", "200.20"}, {"BR", "99.90"}})
        EXPECT_EQ(TextOf(window, label), text) << label;
    EXPECT_EQ(Find(window, "Average > Colour sample").GetBackgroundColour(), wxColour(12, 200, 99));
    EXPECT_FALSE(Find(window, "Covariance > Colour sample").IsShown());
}

TEST_F(ValueControls, EnumerationsAsCheckBoxListAndNestedBooks)
{
    const auto enumeration = [](const char* name, EnumDesc values) {
        return Var(Enum, name, [&](auto& v) { v.Enum = values; });
    };
    const VariableDesc mode = Shown(PresentationKind::RadioBook,
                                    enumeration("Mode", {0,
                                                         {},
                                                         {{0, "Relative"}, {1, "Absolute"}},
                                                         {{"Absolute", {Rows({Var(Float, "High"), Var(Float, "Low")})}},
                                                          {"Relative", {Rows({Var(Float, "Share")})}}}}));
    const VariableDesc kind = Shown(
        PresentationKind::ChoiceBook, Var(StringEnum, "Using", [&](auto& v) {
            v.EnumStr = {"Feature",
                         {{"Feature", {Rows({enumeration("Order", {1, {}, {{0, "Less"}, {1, "Equal"}}, {}}), mode})}},
                          {"Position", {Rows({Var(Int32, "X")})}}}};
        }));
    wxWindow& window = Open({Box(
        {Shown(PresentationKind::CheckBox, enumeration("Eight", {1, {}, {{0, "Four"}, {1, "Eight"}}, {}})), kind})});
    const wxSize size = window.GetSize();
    const auto shows = [&](const char* label) { return Find(window, label).IsShownOnScreen(); };
    EXPECT_THAT(ItemsOf(window, "Order"), ElementsAre("Equal", "Less"));
    EXPECT_TRUE(shows("Share") && !shows("High") && !shows("X"));

    Click(window, "Eight");
    Click(window, "Eight");
    Choose(window, "Order", "Less");
    Click(window, "Absolute");
    EXPECT_THAT(tool->integers, ElementsAre(0, 1, 0, 1));
    EXPECT_TRUE(shows("High") && !shows("Share"));
    SaveScreenshot("books");

    tool->refused = "Mode";
    Click(window, "Relative");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("Refused"));
    EXPECT_TRUE(shows("High") && Find<wxRadioButton>(window, "Absolute").GetValue());

    tool->SetProperty("Order", 7); // no value of the list
    EXPECT_EQ(tool->GetProperty("Order").integer, 0);

    tool->SetProperty("X", 42);
    Choose(window, "Using", "Position");
    EXPECT_EQ(tool->Text("Using"), "Position");
    EXPECT_EQ(TextOf(window, "X"), "42");
    EXPECT_FALSE(shows("High"));
    EXPECT_EQ(window.GetSize(), size);
}

TEST_F(ValueControls, RowsAndStacksFollowTheDescriptor)
{
    wxWindow& window = Open({Stack({Source(false)}), Stack({GreyImage("DestinationImage")}),
                             Box({Var(Int32, "First"), Shown(PresentationKind::GreyThreshold, Var(Threshold, "Level")),
                                  Shown(PresentationKind::Hidden, Var(Int32, "Secret")), Var(Int32, "Last")})},
                            false);
    const auto rowOf = [&](const char* label) {
        auto& text = Find<wxStaticText>(window, label);
        return dynamic_cast<wxGridBagSizer&>(*text.GetContainingSizer()).GetItemPosition(&text).GetRow();
    };
    EXPECT_EQ(rowOf("First"), 0);
    EXPECT_EQ(rowOf("Last"), 2); // the threshold without a control keeps its row, the hidden variable takes none
    EXPECT_FALSE(TryFind(window, "Level") || TryFind(window, "Secret"));

    // Not vertical: the stacked groups stand side by side.
    const wxPoint source = Find(window, "SourceImage").GetScreenPosition();
    const wxPoint destination = Find(window, "DestinationImage").GetScreenPosition();
    EXPECT_EQ(source.y, destination.y);
    EXPECT_GT(destination.x, source.x);
}

TEST_F(ValueControls, BoxesOneAboveTheOtherKeepTheirFieldsInOneColumn)
{
    wxWindow& window = Open({Box({Var(Bool, "Switch"), Var(Float, "Gain")}), Box({Var(Int32, "Correlation Coeff.")}),
                             Box({Var(Float, "Offset", [](auto& v) { v.Switchable = true; })})});
    const auto left = [&](const char* label) { return Find<wxTextCtrl>(window, label).GetScreenPosition().x; };
    EXPECT_EQ(left("Gain"), left("Correlation Coeff."));
    EXPECT_EQ(left("Offset"), left("Correlation Coeff."));
    EXPECT_LT(Find<wxCheckBox>(window, "Switch").GetScreenPosition().x, left("Gain")); // spans the row, as it was
}

TEST_F(ValueControls, TheKernelIsSentCellByCell)
{
    std::vector<VariableDesc> variables = {Source(false), GreyImage("DestinationImage", true), Var(Kernel, "Kernel")};
    for (const char* name : {"HalfWidth", "HalfHeight", "XCursor", "YCursor", "HitAndMissValue"})
        variables.push_back(Shown(PresentationKind::Hidden, Var(Int32, name)));
    wxWindow& window = Open({Stack(variables)}, false);
    SaveScreenshot("tool-kernel");
    const auto newKernel = [](int halfWidth) {
        std::vector<int> writes = {halfWidth, 1};
        for (int y = -1; y <= 1; ++y)
            for (int x = -halfWidth; x <= halfWidth; ++x)
                writes.insert(writes.end(), {x, y, x == 0 && y == 0 ? 2 : 0});
        return writes;
    };
    EXPECT_EQ(std::exchange(tool->integers, {}), newKernel(1));

    wxGrid& grid = Find<wxGrid>(window);
    grid.SetGridCursor(2, 0);
    grid.EnableCellEditControl();
    Choose(grid, {}, "DontCare");
    grid.DisableCellEditControl();
    EXPECT_THAT(std::exchange(tool->integers, {}), ElementsAre(-1, 1, 1));

    Enter(window, "Half Width", "3");
    EXPECT_EQ(tool->integers, newKernel(3));
    EXPECT_EQ(grid.GetColLabelValue(0), "-3");
    Enter(window, "Half Height", "99");
    EXPECT_EQ(grid.GetNumberRows(), 21);
}

} // namespace

} // namespace Veltrane::AbxVeraZizovi::Widgets

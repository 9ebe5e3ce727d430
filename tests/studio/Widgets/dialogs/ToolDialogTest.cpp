#include "ToolFixture.h"
#include "Widgets/controls/ValueControls.h"
#include "Widgets/handlers/bases/ObjectHandler.h"

#include <wx/clrpicker.h>
#include <wx/slider.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

namespace
{

using enum ValueKind;
using Colour = PropertyValue::Colour;

constexpr char kSimple[] = "Simple Threshold";
constexpr char kThresholdTitle[] = "Threshold - tool1";
const StringList kMethods = {"Grey", "Range", "Colour", "Reference"};

struct Method : ObjectHandler
{
    using ObjectHandler::ObjectHandler;

    void SetProperty(const PropertyKey& key, const PropertyValue& value) override
    {
        ObjectHandler::SetProperty(key, value);
        log.push_back(key.Name + (IsHeld() ? " held" : ""));
    }

    StringList log;
};

/// Has a handler for the chosen method, which dies before the change of method is announced.
struct Encoder final : TestTool
{
    Encoder() : TestTool("Test::Encoder") { SetProperty({"Method", "Encoder"}, 0); }

    void SetProperty(const PropertyKey& key, const PropertyValue& value) override
    {
        if (key.Name == "Method" && key.Name != refused)
            method = std::make_unique<Method>("method", "Test::" + kMethods[value.integer], this);
        TestTool::SetProperty(key, value);
    }
    IGenericHandler* GetSubHandler(const std::string&) override { return method.get(); }
    IGenericHandler* GetOwner(const PropertyKey& key) override
    {
        return key.Qualifier.empty() ? static_cast<IGenericHandler*>(method.get()) : this;
    }

    std::unique_ptr<Method> method;
};

class ToolDialog : public ToolTest
{
protected:
    ToolDialog()
    {
        const auto button = [](VariableDesc variable) {
            return Shown(PresentationKind::SubDialog, std::move(variable));
        };
        const auto hidden = [](VariableDesc variable) { return Shown(PresentationKind::Hidden, std::move(variable)); };
        const VariableDesc mode = hidden(Var(Int32, "Mode", [](auto& v) { v.IntRange = {2}; }));
        const VariableDesc absolute = hidden(Var(Int32, "AbsoluteThreshold", [](auto& v) { v.IntRange = {77}; }));
        const VariableDesc relative = hidden(Var(Float, "RelativeThreshold", [](auto& v) { v.FloatRange = {0.375f}; }));
        const VariableDesc threshold = button(Var(RangeColourThreshold, "Threshold"));
        const VariableDesc tolerance = button(Var(RangeColourThreshold, "Tolerance"));
        const auto addMethod = [](const char* path, std::vector<VariableDesc> variables) {
            AddTool(path, {}, {Page({}, {Box(std::move(variables))})});
        };
        addMethod("Test::Grey", {Var(Bool, "White Layer"), button(Var(Threshold, "Level")), mode, absolute, relative});
        addMethod("Test::Range", {Var(Bool, "White Layer"), Var(Bool, "Black Layer"), threshold, tolerance});
        addMethod("Test::Colour", {button(Var(SingleColourThreshold, "Threshold"))});
        addMethod("Test::Reference", {button(GreyImage("ReferenceImage"))});

        AddTool("Test::GreyPreview", {"SourceImage", kSimple},
                {Page(kSimple, {Box({Source(true), mode, absolute, relative, Var(QualifiedName, "BelowThresholdColor"),
                                     Var(QualifiedName, "AboveOrOnThresholdColor")})})});
        AddTool("Test::ColourPreview", "SourceImage", {Page({}, {Box({Source(true), threshold, tolerance})})});

        const VariableDesc method = Var(TriggerEnum, "Method", [](auto& v) {
            v.FullRow = true;
            v.Enum = {0, {}, {{0, kMethods[0]}, {1, kMethods[1]}, {2, kMethods[2]}, {3, kMethods[3]}}, {}};
        });
        AddTool("Test::Encoder", {"SourceImage", "Encoder"},
                {Page("Encoder",
                      {Stack({Source(true)}), Box({method}, "Segmentation"), Box({Var(Bool, "Eight Connexity")}),
                       Box({Var(Bool, "Continuous"), Var(Int32, "Max Height")})},
                      {"Encode", "Results", "Flush"}),
                 Page("Holes", {Box({Var(Int32, "Index")})}, {"Add"})});

        OpenRamp("part");
        Open(std::make_unique<Encoder>(), [this](const std::string& name, ValueKind kind) {
            EXPECT_EQ(name, "TempThresholdTool");
            auto handler = std::make_unique<TestTool>(kind == Threshold ? "Test::GreyPreview" : "Test::ColourPreview");
            preview = handler.get();
            return handler;
        });
        Choose(*dialog, "SourceImage", "part");
    }

    Method& CurrentMethod() { return *static_cast<Encoder*>(tool)->method; }

    /// The image dialog has the title of its parent.
    wxWindow& OpenSubDialog(const std::string& label)
    {
        Click(*dialog, label + " > ...");
        EXPECT_TRUE(tool->IsSelectionDialogDisplayed());
        return *dialog->GetChildren().back();
    }

    TestTool* preview = nullptr;
};

TEST_F(ToolDialog, ButtonsRunTheOperationsOfTheirPage)
{
    SaveScreenshot("notebook");
    tool->TakeLog();
    tool->disabled = "Flush";
    tool->refused = "Encode";
    Click(*dialog, "Encode");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("\"Encode\" operation failed!\n\nDetails:\nRefused"));
    EXPECT_FALSE(IsEnabled(*dialog, "Flush"));
    SelectPage(*dialog, "Holes");
    Click(*dialog, "Add");
    EXPECT_THAT(tool->TakeLog(), ElementsAre("Holes::Add"));
}

TEST_F(ToolDialog, SubWindowsOpenOnceAndGoWithTheTool)
{
    Click(*dialog, "Results");
    FindTopLevel("Findings")->Close();
    Pump();
    Click(*dialog, "Results");
    const wxWeakRef<wxWindow> results = FindTopLevel("Findings"), threshold = &OpenSubDialog("Level");
    const size_t windows = wxTopLevelWindows.size();
    Click(*dialog, "Results");
    OpenSubDialog("Level");
    EXPECT_EQ(wxTopLevelWindows.size(), windows);

    Click(*threshold, "Absolute");
    Find<wxTextCtrl>(*threshold, "Absolute level").SetFocus();
    Type(*threshold, "Absolute level", "9");
    dialog->Close();
    Pump();
    EXPECT_FALSE(dialog || results || threshold);
}

TEST_F(ToolDialog, AnotherMethodReplacesTheControlsAndClosesTheirDialogs)
{
    EXPECT_EQ(ItemsOf(*dialog, "Method"), kMethods);
    const wxWeakRef<wxWindow> threshold = &OpenSubDialog("Level");
    Choose(*dialog, "Method", "Reference");
    const wxWeakRef<wxWindow> image = &OpenSubDialog("ReferenceImage");
    Choose(*dialog, "Method", "Range");
    EXPECT_FALSE(threshold || image || tool->IsSelectionDialogDisplayed() || TryFind(*dialog, "Level"));
    SaveScreenshot("notebook-range");

    tool->refused = "Method";
    Choose(*dialog, "Method", "Grey");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("Refused"));
    EXPECT_EQ(TextOf(*dialog, "Method"), "Range");
    Click(*dialog, "Black Layer");
    EXPECT_TRUE(CurrentMethod().GetProperty("Black Layer").flag);
}

TEST_F(ToolDialog, CancelBringsBackTheImageFromBeforeTheDialog)
{
    OpenRamp("second");
    OpenRamp("third");
    Choose(*dialog, "Method", "Reference");
    for (const auto& [images, button] : {std::pair{StringList{"second"}, "OK"}, {{"third", "part"}, "Cancel"}})
    {
        wxWindow& window = OpenSubDialog("ReferenceImage");
        for (const std::string& image : images)
            Choose(window, "ReferenceImage", image);
        EXPECT_EQ(CurrentMethod().GetProperty("ReferenceImage").text, images.back());
        SaveScreenshot("image-dialog");
        Click(window, button);
        EXPECT_EQ(TextOf(*dialog, "ReferenceImage"), "second");
        EXPECT_FALSE(tool->IsSelectionDialogDisplayed());
    }
}

TEST_F(ToolDialog, TheGreyThresholdIsTriedOnThePreviewAndKeptByOK)
{
    wxWindow* window = &OpenSubDialog("Level");
    EXPECT_EQ(preview->Text({"SourceImage", kSimple}), "part");
    EXPECT_EQ(preview->TakeLog().back(), "Simple Threshold::Execute");
    EXPECT_EQ(TextOf(*window, "Absolute level") + "/" + TextOf(*window, "Relative level"), "77/");
    EXPECT_FALSE(Find<wxSlider>(*window).IsEnabled());
    EXPECT_EQ(Find(*window, "Reddish").GetPosition().x, Find(*window, "Bluish").GetPosition().x);

    Click(*window, "Reddish");
    EXPECT_EQ(preview->Text({"AboveOrOnThresholdColor", kSimple}), "Reddish");
    Click(*window, "Absolute");
    Slide(*window, {}, 200);
    EXPECT_EQ(preview->GetProperty({"AbsoluteThreshold", kSimple}).integer, 200);
    SaveScreenshot("tool-threshold");

    wxTextCtrl& field = Find<wxTextCtrl>(*window, "Absolute level");
    field.SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return field.HasFocus(); }));
    Type(field, {}, "5");
    EXPECT_FALSE(window->Close());
    EXPECT_EQ(field.GetValue(), "200");
    ASSERT_TRUE(field.HasFocus());
    Click(*window, "Cancel"); // nothing is being typed any more
    EXPECT_FALSE(FindTopLevel(kThresholdTitle));
    EXPECT_THAT(CurrentMethod().log, IsEmpty());

    window = &OpenSubDialog("Level");
    Click(*window, "Relative (%)");
    EXPECT_EQ(TextOf(*window, "Relative level"), "38");
    EXPECT_EQ(Find<wxSlider>(*window).GetMax(), 100);
    preview->TakeLog();
    Enter(*window, "Relative level", "");
    EXPECT_THAT(preview->TakeLog(), ElementsAre("Simple Threshold::Execute"));
    Enter(*window, "Relative level", "40");
    Click(*window, "OK");
    EXPECT_EQ(CurrentMethod().GetProperty("Mode").integer, 1);
    EXPECT_EQ(CurrentMethod().GetProperty("RelativeThreshold").number, 0.4f);
}

TEST_F(ToolDialog, AColourRangeIsWrittenAsOneChange)
{
    Choose(*dialog, "Method", "Range");
    wxWindow& window = OpenSubDialog("Tolerance");
    preview->TakeLog();
    auto& picker = Find<wxColourPickerCtrl>(window);
    picker.SetColour(wxColour(255, 64, 0));
    wxColourPickerEvent picked(&picker, picker.GetId(), picker.GetColour());
    picker.HandleWindowEvent(picked);
    EXPECT_THAT(preview->TakeLog(), ElementsAre("Threshold held", "Tolerance", "Execute"));
    Enter(window, "Tolerance > R", "200");
    EXPECT_EQ(preview->GetProperty("Tolerance").colour, (Colour{0, 0, 128}));
    SaveScreenshot("colour-threshold");

    Click(window, "OK");
    EXPECT_THAT(CurrentMethod().log, ElementsAre("Threshold held", "Tolerance"));
    EXPECT_EQ(TextOf(*dialog, "Threshold"), "255;64;0");

    Choose(*dialog, "Method", "Colour");
    wxWindow& single = OpenSubDialog("Threshold");
    EXPECT_FALSE(TryFind(single, "Tolerance"));
    Click(single, "OK");
    EXPECT_THAT(CurrentMethod().log, ElementsAre("Threshold"));
}

TEST_F(ToolDialog, AToolThatCannotBeCreatedLeavesNoWindow)
{
    const size_t windows = wxTopLevelWindows.size();
    EXPECT_THROW(OpenToolDialog("threshold", "ZarnImage::Threshold"), VeraZizoviException);
    EXPECT_EQ(wxTopLevelWindows.size(), windows);
}

using ToolErrors = ToolTest;

std::string FailureOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const VeraZizoviException& failure)
    {
        return failure.what();
    }
    return "no failure";
}

TEST_F(ToolErrors, UnknownPropertiesAndToolsWithoutCreationCodeAreRefused)
{
    wxWindow& window = Open({Box({Var(Bool, "Known")})});
    auto* control = new BoolControl(&window);
    EXPECT_EQ(FailureOf([&] { static_cast<ControlBase*>(control)->Bind(*tool, "Unknown.Switch"); }),
              "Invalid variable information!");
    control->Destroy();
    EXPECT_FALSE(SinglePanelDialog("empty").SetHandler(nullptr));

    // Two pages of one name: the second one's property cannot be found, and the half-built dialog goes quietly.
    AddTool("Test::Twice", "SourceImage",
            {Page("Same", {Box({Var(Int32, "First")})}), Page("Same", {Box({Var(Int32, "Second")})})});
    const size_t windows = wxTopLevelWindows.size();
    auto halfBuilt = std::make_unique<SinglePanelDialog>("twice");
    EXPECT_EQ(FailureOf([&] { halfBuilt->SetHandler(std::make_unique<TestTool>("Test::Twice")); }),
              "Invalid variable information!");
    halfBuilt.reset();
    Pump();
    EXPECT_EQ(wxTopLevelWindows.size(), windows);

    for (const char* path : {"ZarnImage::Threshold", "ZarnColor::Threshold", "SegmentationMethod::LabeledImage",
                             "ZarnImage::CannyEdgeDetector ", "Zarnimage::HitAndMiss"})
        EXPECT_EQ(FailureOf([&] { OpenToolDialog("tool2", path); }), "Could not create tool: missing creation code!")
            << path;
}

TEST_F(ToolErrors, TheSameToolOpensTwiceWithTwoHandlers)
{
    OpenRamp("part");
    for (int copy = 0; copy < 2; ++copy)
        OpenToolDialog("histogram", "ZarnImage::Histogram::Compute");
    std::vector<SinglePanelDialog*> dialogs;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<SinglePanelDialog*>(window); found && found->IsShown())
            dialogs.push_back(found);
    ASSERT_EQ(dialogs.size(), 2u);
    Choose(*dialogs[0], "Source Image", "part");
    EXPECT_EQ(dialogs[0]->GetHandler()->GetProperty("SourceImage").text, "part");
    EXPECT_EQ(dialogs[1]->GetHandler()->GetProperty("SourceImage").text, "");
}

} // namespace

} // namespace Veltrane::AbxVeraZizovi::Widgets

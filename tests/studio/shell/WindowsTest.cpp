#include "controls/Controls.h"
#include "core/EException.h"
#include "framework/VeraZizoviException.h"
#include "shell/ToolFrame.h"
#include "support/studio/Studio.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;
using namespace testing;
using enum WindowKind;

std::vector<std::string> g_calls;

std::vector<std::string> TakeCalls()
{
    return std::exchange(g_calls, {});
}

/// Stands in for a window of any kind, and notes what the application asks of it.
class Probe : public wxDialog, public StudioWindow, public ShapeWindow, public WorldShapeWindow
{
public:
    explicit Probe(const WindowSite& site) : wxDialog(site.parent, wxID_ANY, site.Title()), StudioWindow(this, site)
    {
        SetClientSize(300, 100);
    }

    void OnImageListChanged() override { Note("list"); }
    void OnImageChanged() override { Note("image"); }
    void OnRoiChanged() override { Note("roi"); }
    void OnOptionsChanged() override { Note("options"); }
    void OnVectorListChanged() override { Note("vectors"); }
    void OnKernelListChanged() override { Note("kernels"); }
    void OnColorLookupListChanged() override { Note("lookups"); }
    void DeclareInScript() override { Note("declare"); }
    void RedrawImage() override { Note("redraw"); }
    void AdoptShape(Ambrix::EShape&, StudioWindow&, bool) override {}

    Answer QueryClose() override
    {
        Note("query");
        return closeAnswer;
    }

    void AttachToWorldShape(StudioWindow& world) override
    {
        Note("attach to " + world.VariableName());
        m_world = &world;
    }

    void OnWorldShapeClosing(StudioWindow& world) override
    {
        if (m_world == &world)
            Dismiss();
    }

    Answer closeAnswer = Answer::Yes;

private:
    void Note(const std::string& call) const
    {
        g_calls.push_back((VariableName().empty() ? Describe(Kind()).name : VariableName()) + ": " + call);
    }

    StudioWindow* m_world = nullptr;
};

void RegisterProbes(WindowTable& table)
{
    g_calls.clear();
    for (const WindowKindInfo& info : AllWindowKinds())
        table.Add<Probe>(info.kind);
}

void ExpectProposal(Studio& studio, const std::string& proposal, const std::string& button)
{
    studio.WillRunDialog([=](wxDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "Variable name"), proposal);
        Click(dialog, button);
    });
}

void CloseWindow(wxWindow& window)
{
    window.Close();
    Pump();
}

TEST(Windows, ACommandWithoutARowIsDisabled)
{
    Studio studio({[](WindowTable& table) { table.Add<Probe>(Equalize); }});
    EXPECT_THAT(studio.Menu("ZarnImage"), IsSupersetOf({"Histogram > Equalize", "(Histogram > Compute)", "(Contour)"}));
}

TEST(Windows, AToolIsNamedListedAndCounted)
{
    Studio studio({RegisterProbes});
    ExpectProposal(studio, "EOCR1", "Cancel");
    studio.ChooseMenu("ZarnOCR", "New OCR Tool");
    EXPECT_TRUE(theApp().State().namingCancelled);

    ExpectProposal(studio, "EOCR1", "OK");
    studio.Run(Command::NewOCRTool);
    EXPECT_FALSE(theApp().State().namingCancelled);
    EXPECT_THAT(TakeCalls(), ElementsAre("EOCR1: declare"));
    const wxWeakRef<wxWindow> first = FindTopLevel("EOCR (EOCR1)");
    ASSERT_TRUE(first);
    EXPECT_THAT(studio.Menu("Window"), ElementsAre("Cascade", "Tile", "EOCR (EOCR1)"));

    CloseWindow(*first);
    EXPECT_FALSE(first);
    studio.WillRunDialog([&](wxDialog& dialog) {
        Type(dialog, "Variable name", "EOCR1");
        Click(dialog, "OK");
        EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(StartsWith("An object already uses this variable name")));
        Click(dialog, "OK");
    });
    studio.Run(Command::NewOCRTool);
    EXPECT_THAT(studio.Menu("Window"), ElementsAre("Cascade", "Tile", "EOCR (EOCR2)"));
}

TEST(Windows, ADialogHidesAndComesBackWhileAFrameIsBuiltAnew)
{
    Studio studio({RegisterProbes});
    const wxWeakRef<wxWindow> dialog = &studio.Open(Convolution);
    const wxWeakRef<wxWindow> frame = &studio.Open(Threshold);
    EXPECT_TRUE(theApp().State().threshold.windowPreview);
    EXPECT_THAT(studio.Menu("Window"), ElementsAre("Cascade", "Tile", "Threshold", "Convolution"));

    PressKey(*dialog, WXK_ESCAPE);
    CloseWindow(*frame);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(frame);
    EXPECT_THAT(studio.Menu("Window"), ElementsAre("Cascade", "Tile"));

    EXPECT_EQ(&studio.Open(Convolution), dialog.get());
    dialog->Hide();
    studio.ChooseMenu("Window", "Convolution");
    EXPECT_TRUE(dialog->IsShown());
}

TEST(Windows, ASingleToolIsReplacedOnlyWhenItIsHiddenAndTheUserAgrees)
{
    Studio studio({RegisterProbes});
    Probe& finder = studio.Open<Probe>(WindowKind::Find);
    const wxWeakRef<wxWindow> first = &finder;
    studio.Run(Command::NewFindTool);

    finder.Withdraw();
    studio.WillCancelDialog();
    studio.Run(Command::NewFindTool);
    EXPECT_TRUE(first);

    theApp().Windows().SetActiveToolFrame(&finder);
    EXPECT_EQ(FromWx(studio.Open(WindowKind::Find).GetLabel()), "EPatternFinder (EPatternFinder2)");
    EXPECT_FALSE(first);
    EXPECT_EQ(theApp().Windows().GetActiveToolFrame(), nullptr);
}

TEST(Windows, FiftyLookupsAndTwentyMenuEntriesAreTheLimits)
{
    Studio studio({RegisterProbes});
    WindowRegistry& windows = theApp().Windows();
    for (int slot = 0; slot < 50; ++slot)
        windows.Create(ColorLookup, slot == 0 ? std::string(150, 'x') : "lookup" + std::to_string(slot));
    const std::vector<std::string> menu = studio.Menu("Window");
    EXPECT_EQ(menu.size(), 22u);
    EXPECT_EQ(menu.back().size(), 99u);

    studio.Run(Command::NewColorLookup);
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("Maximum number of Color Lookups reatched !!!"));

    windows.Find(ColorLookup, 7)->Dismiss();
    EXPECT_EQ(studio.Open<Probe>(ColorLookup).Slot(), 7);
    EXPECT_EQ(theApp().State().currentColorLookup, 7);
}

TEST(Windows, GaugesNeedAWorldShapeAndCloseWithTheirOwn)
{
    Studio studio({RegisterProbes});
    EXPECT_THAT(studio.Menu("ZarnGauge"), IsSupersetOf({"(New Point Gauge)", "(New Frame Shape)"}));
    wxWindow& left = studio.Open(WorldShape, "left");
    wxWindow& right = studio.Open(WorldShape, "right");
    studio.Open(FrameShape);
    TakeCalls();

    studio.WillRunDialog([](wxDialog& dialog) {
        Choose(dialog, "World Shape", "right");
        Click(dialog, "OK");
    });
    studio.ChooseMenu("ZarnGauge", "New Point Gauge");
    EXPECT_THAT(TakeCalls(), ElementsAre("EPointGauge1: declare", "EPointGauge1: attach to right", "right: redraw"));

    CloseWindow(right);
    EXPECT_THAT(studio.Menu("Window"),
                ElementsAre("Cascade", "Tile", "EFrameShape (EFrameShape1)", "EWorldShape (left)"));
    wxWindow* frameShape = FindTopLevel("EFrameShape (EFrameShape1)");
    ASSERT_TRUE(frameShape);
    frameShape->Hide();
    studio.ChooseMenu("Window", "EFrameShape (EFrameShape1)");
    EXPECT_TRUE(frameShape->IsShown());
    CloseWindow(left);
    EXPECT_FALSE(studio.CanRun(Command::NewLineGauge));
}

TEST(Windows, EachBroadcastReachesItsWindowsInItsOrder)
{
    Studio studio({RegisterProbes});
    WindowRegistry& windows = theApp().Windows();
    for (const WindowKind kind : {Uniformize, Contour, Convolution, WhiteBalance})
        windows.Create(kind);
    windows.Create(WindowKind::Find, "hiddenFinder");
    windows.Create(LineGauge, "gauge");
    windows.Create(WorldShape, "world");
    windows.Create(OCR, "ocr");
    StudioWindow& lookup = windows.Create(ColorLookup, "lookup");

    theApp().UpdateImageLists();
    EXPECT_THAT(TakeCalls(),
                ElementsAre("Convolution: list", "Contour Extraction: list", "hiddenFinder: list",
                            "White Balance: list", "Uniformize: list", "ocr: list", "world: list", "gauge: list"));
    theApp().NotifyImageChanged(nullptr);
    EXPECT_THAT(TakeCalls(), ElementsAre("Convolution: image", "Contour Extraction: image", "White Balance: image",
                                         "Uniformize: image", "ocr: image", "gauge: image", "world: image"));
    theApp().NotifyRoiChanged(nullptr);
    theApp().NotifyOptionsChanged();
    theApp().NotifyVectorListChanged();
    theApp().NotifyKernelListChanged();
    lookup.Dismiss();
    EXPECT_THAT(TakeCalls(), ElementsAre("ocr: roi", "hiddenFinder: options", "Contour Extraction: vectors",
                                         "Uniformize: vectors", "Convolution: kernels", "White Balance: lookups"));
}

TEST(Windows, AToolThatFailsToBuildIsReportedAndLeavesNothing)
{
    Studio studio({[](WindowTable& table) {
        table.factories[BarCode] = [](const WindowSite&) -> StudioWindow* { throw Ambrix::EException("no reader"); };
        table.openToolDialog = [](const std::string& name, const std::string& path) {
            throw AbxVeraZizovi::VeraZizoviException(name + " at " + path);
        };
    }});
    studio.WillName();
    studio.Run(Command::NewBarCodeTool);
    studio.Run(Command::HitAndMiss);
    ExpectProposal(studio, "cannyEdgeDetector1", "Cancel");
    studio.Run(Command::CannyEdgeDetector);
    studio.WillName();
    studio.Run(Command::CannyEdgeDetector);

    EXPECT_THAT(studio.TakeMessageTexts(),
                ElementsAre("Unable to create EBarCode tool!\n\nDetails:\nno reader",
                            "Unable to create hit and miss tool\n\nDetails:\nHit And Miss at ZarnImage::HitAndMiss",
                            EndsWith("cannyEdgeDetector2 at ZarnImage::CannyEdgeDetector")));
    EXPECT_THAT(studio.Menu("Window"), ElementsAre("Cascade", "Tile"));
}

TEST(Windows, AWindowThatCancelsItsQuestionStopsTheExit)
{
    Studio studio({RegisterProbes});
    studio.Open(BarCode);
    studio.Open(WorldShape);
    studio.Open<Probe>(CircleGauge).closeAnswer = Answer::Cancel;
    MarkUnsavedChanges();
    TakeCalls();

    studio.WillAnswer(Answer::Yes);
    studio.Run(Command::Exit);
    EXPECT_THAT(TakeCalls(), ElementsAre("EWorldShape1: query", "ECircleGauge1: query"));
    EXPECT_FALSE(studio.HasClosed());
    EXPECT_FALSE(theApp().State().closing);
    EXPECT_THAT(studio.Menu("Window"), SizeIs(5));

    studio.WillAnswer(Answer::No);
    studio.Run(Command::Exit);
    EXPECT_TRUE(studio.HasClosed());
    EXPECT_THAT(TakeCalls(), IsEmpty());
}

class NotingPage : public ToolPage
{
public:
    NotingPage(ToolFrame& frame, const wxString& title) : ToolPage(frame, title)
    {
        Ui::LayOut(this, Ui::Column({Ui::CheckBox(this, "An option of the page " + title, true)}));
    }

    void OnSetActive() override { Note("enter"); }
    void OnKillActive() override { Note("leave"); }
    void OnImageListChanged() override { Note("list"); }
    void OnImageChanged() override { Note("image"); }

private:
    void Note(const std::string& call) const { g_calls.push_back(FromWx(GetName()) + ": " + call); }
};

class TwoPageFrame : public ToolFrame
{
public:
    explicit TwoPageFrame(const WindowSite& site) : ToolFrame(site)
    {
        new NotingPage(*this, "Learn");
        new NotingPage(*this, "Read");
        SetContents({Ui::Button(Panel(), "Save...", [] {})});
    }
};

TEST(Windows, AToolFrameTellsItsPagesWhenTheyComeAndGo)
{
    Studio studio({[](WindowTable& table) { table.Add<TwoPageFrame>(OCR); }});
    g_calls.clear();
    wxWindow& frame = studio.Open(OCR);
    SaveScreenshot("shell-tool-frame");
    SelectPage(frame, "Read");
    theApp().NotifyImageChanged(nullptr);
    theApp().UpdateImageLists();
    Click(frame, "Close");
    EXPECT_THAT(TakeCalls(), ElementsAre("Learn: enter", "Learn: leave", "Read: enter", "Read: image", "Learn: list",
                                         "Read: list", "Read: leave"));
    EXPECT_EQ(theApp().Windows().Find(OCR), nullptr);
}

} // namespace
} // namespace Veltrane::TalvekStudio

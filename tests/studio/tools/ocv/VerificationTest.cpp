#include "documents/PkvImgDoc.h"
#include "support/TextRenderer.h"
#include "support/replay/Replay.h"
#include "support/studio/Studio.h"
#include "tools/ocv/PkvOCVFrame.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsSupersetOf;

namespace
{

constexpr std::string_view kText = "LOT 4711";

TextOptions Options(double dx = 0, double dy = 0, double angle = 0, double noise = 0)
{
    TextOptions options;
    options.x = 60 + dx;
    options.y = 60 + dy;
    options.angle = angle;
    options.noise = noise;
    options.width = 480;
    options.height = 130;
    return options;
}

class VerificationTest : public testing::Test
{
protected:
    PkvOCVFrame& Frame() const { return dynamic_cast<PkvOCVFrame&>(window); }
    const EOCV& Ocv() const { return Frame().Ocv(); }
    wxWindow& View(PkvImgDoc& document) const { return document.GetFirstView()->Window(); }

    void StartLearning(const std::string& source)
    {
        Choose(window, "Source Image", source);
        Click(window, "Light ink");
    }

    /// The print, learnt with Next alone.
    void StartLearningAndLearn()
    {
        SelectPage(window, "Learn");
        StartLearning("Print");
        for (int step = 0; step < 4; ++step)
            Click(window, "Next >");
        Click(window, "Learn");
    }

    std::vector<bool> SelectedObjects() const
    {
        std::vector<bool> selected;
        selected.reserve(Ocv().GetNumTemplateObjects());
        for (int i = 0; i < Ocv().GetNumTemplateObjects(); ++i)
            selected.push_back(Ocv().GetTemplateObject(i).Selected);
        return selected;
    }

    /// Drags a rubber band around a box of the image, which the view shows at 1:1.
    void DragAround(PkvImgDoc& document, const EOCVBox& box, int modifiers = wxMOD_NONE)
    {
        Drag(View(document), {box.X - 3, box.Y - 3}, {box.Right() + 3, box.Bottom() + 3}, modifiers);
    }

    EOCVBox ObjectBox(int index) const { return Ocv().GetTemplateObject(index).Box; }

    Studio studio{{RegisterVerification}};
    PkvImgDoc& print = studio.OpenImage("Print", RenderText(kText, Options()));
    wxWindow& window = studio.Open(WindowKind::OCV);
};

TEST_F(VerificationTest, APrintLearntWithNextAloneIsInspectedAsTheRecordedScriptInspectsIt)
{
    StartLearningAndLearn();
    ASSERT_TRUE(Ocv().IsLearnt());
    EXPECT_EQ(Ocv().GetNumFoundChars(), 7);
    EXPECT_EQ(studio.TimedOperation(), "EOCV::Learn");

    studio.OpenImage("Shifted", RenderText(kText, Options(6, 0, 2, 8)));
    SelectPage(window, "Inspect");
    Choose(window, "Inspected Image", "Shifted");
    Click(window, "Execute");
    EXPECT_EQ(TextOf(window, "Verdict"), "Passed");
    EXPECT_TRUE(Ocv().IsPassed());
    EXPECT_FALSE(print.GetOCVMode());

    std::vector<double> shown = {Ocv().IsPassed() ? 1.0 : 0.0};
    for (int i = 0; i < Ocv().GetNumFoundChars(); ++i)
        shown.insert(shown.end(), {Ocv().GetFoundChar(i).Passed ? 1.0 : 0.0, Ocv().GetFoundChar(i).PositionError});
    const std::string script = studio.Script();
    for (const char* line : {"EOCVText EOCV1Text;", "EOCVChar EOCV1Char;", "EOCV1.SetInk(EOCVInk_Light);",
                             "EOCV1.CreateTemplateObjects(&Print);", "EOCV1.Learn(&Print);",
                             "EOCV1.SetQualitySecurityFactor(3.30f);", "EOCV1.Inspect(&Shifted);"})
        EXPECT_THAT(script, HasSubstr(line));
    const Replay replay(studio.Script(), "Print(EOCV1.IsPassed() ? 1 : 0);"
                                         "for (int i = 0; i < EOCV1.GetNumFoundChars(); ++i)"
                                         "    Print(EOCV1.GetFoundChar(i).Passed ? 1 : 0,"
                                         "          EOCV1.GetFoundChar(i).PositionError);");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Numbers(), shown);
}

TEST_F(VerificationTest, InspectingBeforeLearningOrLearningNothingIsRefused)
{
    SelectPage(window, "Inspect");
    Choose(window, "Inspected Image", "Print");
    Click(window, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(testing::StartsWith("Nothing has been learnt yet")));
    EXPECT_FALSE(Ocv().IsInspected());

    SelectPage(window, "Learn");
    StartLearning("Print");
    Click(window, "Next >");
    Click(window, "Next >");
    Drag(View(print), {1, 1}, {2, 2}); // a band around nothing clears the selection
    Click(window, "Next >");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(testing::StartsWith("No object is selected")));
    EXPECT_EQ(Frame().GetStage(), 3);
    EXPECT_EQ(Ocv().GetNumTemplateChars(), 0);
}

TEST_F(VerificationTest, RubberBandsSelectWhatTheyHoldAndShiftAdds)
{
    StartLearning("Print");
    Click(window, "Next >");
    Click(window, "Next >");
    ASSERT_EQ(Frame().GetStage(), 3);
    ASSERT_EQ(Ocv().GetNumTemplateObjects(), 7);

    DragAround(print, ObjectBox(0).United(ObjectBox(1))); // "LO"
    EXPECT_THAT(SelectedObjects(), ElementsAre(true, true, false, false, false, false, false));
    DragAround(print, ObjectBox(5).United(ObjectBox(6)), wxMOD_SHIFT); // "11"
    EXPECT_THAT(SelectedObjects(), ElementsAre(true, true, false, false, false, true, true));
    DragAround(print, ObjectBox(2)); // "T" alone
    EXPECT_THAT(SelectedObjects(), ElementsAre(false, false, true, false, false, false, false));

    // The selected object is outlined in green, the others in red.
    const wxImage shot = Screenshot(View(print));
    const EOCVBox t = ObjectBox(2), l = ObjectBox(0);
    EXPECT_EQ(shot.GetGreen(t.X, static_cast<int>(t.CenterY())), 255);
    EXPECT_EQ(shot.GetRed(t.X, static_cast<int>(t.CenterY())), 0);
    EXPECT_EQ(shot.GetRed(l.X, static_cast<int>(l.CenterY())), 255);
    EXPECT_EQ(shot.GetGreen(l.X, static_cast<int>(l.CenterY())), 0);

    // Two objects grouped into one character.
    DragAround(print, ObjectBox(5).United(ObjectBox(6)));
    Click(window, "Next >");
    DragAround(print, ObjectBox(5).United(ObjectBox(6)));
    Click(window, "Group");
    ASSERT_EQ(Ocv().GetNumTemplateChars(), 1);
    EXPECT_EQ(Ocv().GetTemplateChar(0).Objects, (std::vector<int>{5, 6}));
    EXPECT_THAT(studio.Script(), HasSubstr("EOCV1.GroupSelectedObjects();"));
}

TEST_F(VerificationTest, OnTheInspectPageABandSelectsFoundCharactersAsTheRecordedScriptDoes)
{
    StartLearningAndLearn();
    PkvImgDoc& shifted = studio.OpenImage("Shifted", RenderText(kText, Options(6, 0, 0, 4)));
    SelectPage(window, "Inspect");
    Choose(window, "Inspected Image", "Shifted");
    Click(window, "Execute");
    ASSERT_EQ(Frame().GetStage(), 7);
    ASSERT_EQ(Ocv().GetNumFoundChars(), 7);
    ASSERT_TRUE(shifted.GetOCVMode());

    const auto selectedChars = [this] {
        std::vector<bool> selected;
        for (int i = 0; i < Ocv().GetNumFoundChars(); ++i)
            selected.push_back(Ocv().GetFoundChar(i).Selected);
        return selected;
    };
    DragAround(shifted, Ocv().GetFoundChar(2).Box); // "T", where it was found
    EXPECT_THAT(selectedChars(), ElementsAre(false, false, true, false, false, false, false));
    EXPECT_FALSE(Ocv().GetFoundText(0).Selected); // cleared, and the band around one character holds no text
    DragAround(shifted, Ocv().GetFoundChar(4).Box, wxMOD_SHIFT);
    EXPECT_THAT(selectedChars(), ElementsAre(false, false, true, false, true, false, false));

    std::vector<double> shown;
    for (const bool selected : selectedChars())
        shown.push_back(selected ? 1 : 0);
    shown.push_back(Ocv().GetFoundText(0).Selected ? 1 : 0);
    const Replay replay(studio.Script(), "for (int i = 0; i < EOCV1.GetNumFoundChars(); ++i)"
                                         "    Print(EOCV1.GetFoundChar(i).Selected ? 1 : 0);"
                                         "Print(EOCV1.GetFoundText(0).Selected ? 1 : 0);");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Numbers(), shown);
}

TEST_F(VerificationTest, TheLearningThresholdIsChosenInTheDialogAlsoByAClickInTheImage)
{
    StartLearning("Print");
    Click(window, "Threshold...");
    wxWindow* dialog = FindTopLevel("OCV learning threshold detection");
    ASSERT_TRUE(dialog);
    const EImageBW8& image = *print.GetImageBW8();
    const std::string level = std::to_string(image.GetPixel(52, 60).Value); // on the stem of the "L"
    ClickAt(View(print), {52, 60});
    EXPECT_EQ(TextOf(*dialog, "Absolute threshold value"), level);
    Click(*dialog, "OK");
    EXPECT_EQ(TextOf(window, "Learning threshold"), level);
}

TEST_F(VerificationTest, ASecurityFactorIsKeptByTheStudioAndRecordedAtTheNextInspection)
{
    SelectPage(window, "Inspect");
    studio.WillRunDialog([](wxDialog& dialog) {
        Type(dialog, "Security Factor", "2.5");
        Click(dialog, "OK");
    });
    Click(window, "Position...");
    EXPECT_EQ(TextOf(window, "Position security factor"), "2.5");
    EXPECT_FLOAT_EQ(theApp().State().ocvPositionSecurityFactor, 2.5f);

    StartLearningAndLearn();
    SelectPage(window, "Inspect");
    Choose(window, "Inspected Image", "Print");
    Click(window, "Execute");
    EXPECT_FLOAT_EQ(Ocv().GetPositionSecurityFactor(), 2.5f);
    EXPECT_THAT(studio.Script(), HasSubstr("EOCV1.SetPositionSecurityFactor(2.50f);"));
}

TEST_F(VerificationTest, ATouchUpLinePartsJoinedCharactersAndUndoJoinsThemAgain)
{
    TextOptions joined = Options();
    joined.pitch = 22; // the bars of the two T touch
    studio.OpenImage("Joined", RenderText("TT", joined));
    StartLearning("Joined");
    Click(window, "Next >");
    ASSERT_EQ(Frame().GetStage(), 2);
    ASSERT_EQ(Ocv().GetNumTemplateObjects(), 1);
    EXPECT_FALSE(IsEnabled(window, "Undo"));

    Click(window, "Draw in black");
    PkvImgDoc* shown = Frame().ShownDocument();
    ASSERT_TRUE(shown);
    Drag(View(*shown), {71, 15}, {71, 115});
    EXPECT_EQ(Ocv().GetNumTemplateObjects(), 2);
    EXPECT_TRUE(IsEnabled(window, "Undo"));

    Click(window, "Undo");
    EXPECT_EQ(Ocv().GetNumTemplateObjects(), 1);
    EXPECT_FALSE(IsEnabled(window, "Undo"));
}

TEST_F(VerificationTest, TheContextMenuTogglesTheFourSwitches)
{
    StartLearning("Print");
    Click(window, "Next >");
    Click(window, "Next >");
    ASSERT_TRUE(print.GetOCVMode());

    studio.WillPick("Show objects");
    RightClickAt(View(print), {5, 5});
    // A star marks a switch that is on; chars and texts have nothing to show before their stages.
    EXPECT_THAT(studio.LastMenu(),
                IsSupersetOf({"View thresholded image", "Show objects *", "(Show chars) *", "(Show texts) *"}));
    EXPECT_FALSE(Frame().GetDisplaySwitches().showObjects);
    const wxImage shot = Screenshot(View(print));
    const EOCVBox l = ObjectBox(0);
    EXPECT_NE(shot.GetGreen(l.X, static_cast<int>(l.CenterY())), 255); // no outline

    studio.WillPick("View thresholded image");
    RightClickAt(View(print), {5, 5});
    EXPECT_TRUE(Frame().IsThresholdedViewShown());
    EXPECT_NE(print.GetPreviewImage(), nullptr);

    Click(window, "Next >");
    Click(window, "Next >");
    ASSERT_EQ(Frame().GetStage(), 5);
    for (const char* entry : {"Show chars", "Show texts"})
    {
        studio.WillPick(entry);
        RightClickAt(View(print), {5, 5});
    }
    EXPECT_FALSE(Frame().GetDisplaySwitches().showChars);
    EXPECT_FALSE(Frame().GetDisplaySwitches().showTexts);
}

TEST_F(VerificationTest, TheThresholdedViewFollowsTheSourceToAnotherImage)
{
    PkvImgDoc& other = studio.OpenImage("Other", RenderText(kText, Options(4, 2)));
    SelectPage(window, "Learn");
    StartLearning("Print");
    studio.WillPick("View thresholded image");
    RightClickAt(View(print), {5, 5});
    ASSERT_NE(print.GetPreviewImage(), nullptr);

    Choose(window, "Source Image", "Other");
    EXPECT_EQ(print.GetPreviewImage(), nullptr);
    EXPECT_FALSE(print.GetOCVMode());
    EXPECT_TRUE(other.GetOCVMode());
    EXPECT_NE(other.GetPreviewImage(), nullptr);
}

TEST_F(VerificationTest, TheWindowPutsItsOverlayBackWhenItComesToTheFront)
{
    StartLearning("Print");
    Click(window, "Next >");
    ASSERT_TRUE(print.GetOCVMode());
    print.SetMatrixCodeMode(true); // another tool takes the image over
    ASSERT_FALSE(print.GetOCVMode());

    wxActivateEvent activation(wxEVT_ACTIVATE, true, window.GetId());
    activation.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(activation);
    EXPECT_TRUE(print.GetOCVMode());
    EXPECT_FALSE(print.GetMatrixCodeMode());
}

} // namespace

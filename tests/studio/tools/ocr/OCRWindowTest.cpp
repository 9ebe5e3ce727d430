#include "core/ESerializer.h"
#include "documents/PkvImgDoc.h"
#include "documents/view/PkvImgView.h"
#include "framework/Script.h"
#include "framework/ScriptGenerator.h"
#include "imaging/statistics/AutoThreshold.h"
#include "support/fonts/FontText.h"
#include "support/replay/Replay.h"
#include "support/studio/Studio.h"
#include "tools/ocr/PkvEOCRFrame.h"
#include "tools/ocr/PkvEOCRParamPage.h"

#include <wx/checklst.h>
#include <wx/listctrl.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{

constexpr const char* kText = "AB12";

/// The part of a script after its declarations.
int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class OCRWindowTest : public testing::Test
{
protected:
    /// The colour that the view shows on the left edge of a found character's box, halfway down.
    wxColour EdgeColour(int index)
    {
        const wxImage shot = Screenshot(view);
        const wxPoint edge = Client(index, 0, 0.5);
        return {shot.GetRed(edge.x, edge.y), shot.GetGreen(edge.x, edge.y), shot.GetBlue(edge.x, edge.y)};
    }

    /// A client point of the view at a share of a character's box.
    wxPoint Client(int index, double acrossShare, double downShare) const
    {
        const EOCR& reader = ocr.Reader();
        const ViewGeometry geometry = PkvImgView::Of(image)->Geometry();
        const double x = reader.GetCharLeft(index) + acrossShare * reader.GetCharWidth(index);
        const double y = reader.GetCharTop(index) + downShare * reader.GetCharHeight(index);
        return geometry.ToClient({x, y});
    }

    /// Clicks a character in the Learn page and answers the Character dialog.
    void Learn(int index, const std::string& character, const std::string& classItem)
    {
        studio.WillRunDialog([&](wxDialog& dialog) {
            EXPECT_EQ(TextOf(dialog, "Char. Width"), std::to_string(ocr.Reader().GetCharWidth(index)));
            Type(dialog, "Character", character);
            Choose(dialog, "Class", classItem);
            SaveScreenshot("ocr-character");
            Click(dialog, "OK");
        });
        ClickAt(view, Client(index, 0.5, 0.5));
    }

    Studio studio{{RegisterOCRTool}};
    Veltrane::AbxVeraZizovi::Script cSharp{Veltrane::AbxVeraZizovi::ScriptLanguage::CSharp};
    Veltrane::AbxVeraZizovi::Script basic{Veltrane::AbxVeraZizovi::ScriptLanguage::VisualBasic};
    PkvImgDoc& image = studio.OpenImage("Text", RenderFontText(kText));
    wxWindow& view = image.GetFirstView()->Window();
    PkvEOCRFrame& ocr = studio.Open<PkvEOCRFrame>(WindowKind::OCR);
};

TEST_F(OCRWindowTest, LearnsByClicksAndReadsAsItsScriptDoes)
{
    EXPECT_EQ(ocr.GetTitle(), "EOCR (EOCR1)");
    Choose(ocr, "Source Image", "Text");
    ASSERT_EQ(ocr.Reader().GetNumChars(), 4);
    EXPECT_TRUE(image.GetOCRObjectsMode());
    EXPECT_EQ(studio.TimedOperation(), "OCR BuildObjects - FindAllChars");

    PkvImgView::Of(image)->ZoomInStep();
    ASSERT_EQ(PkvImgView::Of(image)->Geometry().zoom, 2);
    SelectPage(ocr, "Learn");
    EXPECT_TRUE(image.GetOCRPickMode() && image.GetOCRObjectsMode());
    image.ActivateViewFrame();
    EXPECT_EQ(EdgeColour(0), *wxGREEN);

    // A click beside every character does nothing; a cancelled one records its hit alone.
    ClickAt(view, Client(0, -0.5, 0.5));
    studio.WillCancelDialog();
    ClickAt(view, Client(0, 0.5, 0.5));
    EXPECT_EQ(Count(studio.Script(), "EOCR1.HitChars("), 1);
    EXPECT_EQ(ocr.Reader().GetNumPatterns(), 0);

    Learn(0, "A", "EOcrClass_UpperCase (class 1)");
    EXPECT_EQ(EdgeColour(0), *wxYELLOW);
    EXPECT_EQ(EdgeColour(1), *wxGREEN);
    Learn(1, "B", "EOcrClass_UpperCase (class 1)");
    Learn(2, "1", "EOcrClass_Digit (class 0)");
    Learn(3, "2", "EOcrClass_Digit (class 0)");
    SaveScreenshot("ocr-learnt");
    ASSERT_EQ(ocr.Reader().GetNumPatterns(), 4);

    // Learning a character again changes its pattern.
    Learn(1, "8", "EOcrClass_Digit (class 0)");
    EXPECT_EQ(ocr.Reader().GetNumPatterns(), 4);
    EXPECT_EQ(ocr.Reader().GetPatternCode(1), '8');
    Learn(1, "B", "EOcrClass_UpperCase (class 1)");

    SelectPage(ocr, "Recognition");
    EXPECT_FALSE(image.GetOCRPickMode());
    Click(ocr, "Execute");
    EXPECT_EQ(TextOf(ocr, "Recognition results"), kText);
    EXPECT_EQ(studio.TimedOperation(), "OCR Recognize");
    auto& list = Find<wxListCtrl>(ocr);
    ASSERT_EQ(list.GetItemCount(), 4);
    ASSERT_EQ(list.GetColumnCount(), 9);
    EXPECT_EQ(list.GetItemText(2, 0), "1");
    EXPECT_EQ(list.GetItemText(2, 1), "0.000");
    EXPECT_EQ(list.GetItemText(2, 4), "100.0 %") << "every other candidate has another code";
    EXPECT_EQ(list.GetItemText(2, 5), std::to_string(ocr.Reader().GetCharOrgX(2)));
    EXPECT_EQ(list.GetItemText(2, 8), std::to_string(ocr.Reader().GetCharHeight(2)));
    SaveScreenshot("ocr-recognition");

    const std::string script = studio.Script();
    EXPECT_EQ(Count(script, "EOCR1.BuildObjects(&Text);"), 1);
    EXPECT_THAT(script, HasSubstr("EOCR1.LearnPattern(&Text, ocrLearnIndex, 'A', EOCRClass_UpperCase);"));
    EXPECT_THAT(script, HasSubstr("EOCR1.SetPatternCode(1, '8');"));
    EXPECT_THAT(script, HasSubstr("ocrClasses = EOCRClass_AllClasses;"));
    EXPECT_THAT(script, HasSubstr("recognizedChars = EOCR1.Recognize(&Text, 256, ocrClasses);"));
    EXPECT_THAT(script, Not(HasSubstr("SetMatchingMode"))) << "the Recognition Parameters page never showed";

    const Replay replay(script, "Print(recognizedChars, EOCR1.GetNumPatterns(), EOCR1.GetPatternCode(1));");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Output(), std::string(kText) + "\n4\n66\n");
    EXPECT_TRUE(ParsesAsCSharp(cSharp.GetText()));
    EXPECT_THAT(cSharp.GetText(), HasSubstr("ref ocrLearnIndex"));
}

TEST_F(OCRWindowTest, SegmentationSettingsAreRecordedWhenAReadingNeedsThem)
{
    Choose(ocr, "Source Image", "Text");
    SelectPage(ocr, "Segmentation Parameters");
    EXPECT_TRUE(image.GetOCRSizeMarkerMode() && image.GetOCRObjectsMode());
    EXPECT_THAT(TextOf(ocr, "Threshold"), testing::MatchesRegex("MinResidue\\([0-9]+\\)"));
    Type(ocr, "Max Width", "40000");
    EXPECT_EQ(TextOf(ocr, "Max Width"), "32767");
    EXPECT_EQ(ocr.Reader().GetMaxCharWidth(), 32767);
    Type(ocr, "Min Width", "20");
    Type(ocr, "Min Width", "16");
    Choose(ocr, "Chars Color", "Light on Dark");
    EXPECT_EQ(ocr.Reader().GetTextColor(), EOCRColor_LightOnDark);
    Click(ocr, "Cut large characters");
    Spin(ocr, "Relative Spacing (%)", 2);
    EXPECT_EQ(TextOf(ocr, "Relative Spacing (%)"), "2.0") << "one percent a step";
    EXPECT_FLOAT_EQ(ocr.Reader().GetRelativeSpacing(), 0.02f);
    Choose(ocr, "Segmentation Mode", "Keep Objects");
    SaveScreenshot("ocr-segmentation");

    SelectPage(ocr, "Recognition Parameters");
    SelectPage(ocr, "Recognition");
    Click(ocr, "Execute");
    std::string script = studio.Script();
    EXPECT_THAT(script, HasSubstr("EOCR1.SetTextColor(EOCRColor_LightOnDark);"));
    EXPECT_THAT(script, HasSubstr("EOCR1.SetMaxCharWidth(32767);"));
    EXPECT_THAT(script, Not(HasSubstr("SetMinCharWidth")));
    EXPECT_THAT(script, HasSubstr("EOCR1.SetCutLargeChars(true);"));
    EXPECT_THAT(script, HasSubstr("EOCR1.SetSegmentationMode(ESegmentationMode_KeepObjects);"));

    // Nothing changed since: the second reading records itself alone.
    Click(ocr, "Execute");
    EXPECT_EQ(studio.Script().size() - script.size(),
              std::string("    recognizedChars = EOCR1.Recognize(&Text, 256, ocrClasses);\n").size());

    // The settings go with the window's segmentation into the view and into the script's.
    const Replay replay(studio.Script(), "Print(EOCR1.GetNumChars(), EOCR1.GetMaxCharWidth());");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Numbers(), (std::vector<double>{double(ocr.Reader().GetNumChars()), 32767}));
}

TEST_F(OCRWindowTest, ClassesForAllOrForEachCharacter)
{
    Choose(ocr, "Source Image", "Text");
    SelectPage(ocr, "Recognition Parameters");
    auto& classes = Find<wxCheckListBox>(ocr);
    auto toggle = [&](int item) {
        classes.Check(item, !classes.IsChecked(item));
        wxCommandEvent event(wxEVT_CHECKLISTBOX, classes.GetId());
        event.SetInt(item);
        event.SetEventObject(&classes);
        classes.GetEventHandler()->ProcessEvent(event);
    };
    EXPECT_THAT(ItemsOf(ocr, "Characters"), ElementsAre("All characters : EOCRClass_AllClasses"));
    toggle(1);
    EXPECT_FALSE(classes.IsChecked(0) || classes.IsChecked(1));
    EXPECT_TRUE(classes.IsChecked(2) && classes.IsChecked(31));
    toggle(0);
    toggle(0);
    EXPECT_FALSE(classes.IsChecked(5));
    toggle(2);
    toggle(1);
    EXPECT_THAT(ItemsOf(ocr, "Characters"), ElementsAre("All characters : EOCRClass_Digit, EOCRClass_UpperCase"));

    SetCheck(ocr, "Same classe(s) for all characters", false);
    Click(ocr, "Add");
    Click(ocr, "Add");
    toggle(1);
    EXPECT_THAT(ItemsOf(ocr, "Characters"), ElementsAre("0", "1 : EOCRClass_Digit"));
    Click(ocr, "Add");
    Choose(ocr, "Characters", "0");
    Click(ocr, "Remove");
    EXPECT_THAT(ItemsOf(ocr, "Characters"), ElementsAre("0 : EOCRClass_Digit", "1"));
    SaveScreenshot("ocr-classes");

    SelectPage(ocr, "Recognition");
    Click(ocr, "Execute");
    const std::string script = studio.Script();
    EXPECT_THAT(script, HasSubstr("ocrClassesArray.push_back(EOCRClass_Digit);\n    ocrClassesArray.push_back(0);"));
    EXPECT_THAT(script, HasSubstr("recognizedChars = EOCR1.Recognize(&Text, 2, ocrClassesArray);"));
    EXPECT_EQ(studio.TimedOperation(), "OCR ReadText");
    EXPECT_EQ(TextOf(ocr, "Recognition results"), "??") << "no pattern yet";
    const Replay replay(script, "Print(recognizedChars);");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Output(), "??\n");
    EXPECT_TRUE(ParsesAsCSharp(cSharp.GetText()));
    EXPECT_THAT(basic.GetText(), HasSubstr(".RecognizeClasses("));
}

TEST_F(OCRWindowTest, FontsAreResetAndLoadedWithTheirSettings)
{
    Choose(ocr, "Source Image", "Text");
    EOCR& reader = ocr.Reader();
    reader.LearnPattern(image.GetImageBW8(), 0, 'A', EOCRClass_UpperCase);
    reader.SetCharSpacing(5);
    reader.SetShiftXTolerance(2);
    const std::string font = studio.File("font.ocr"), cut = studio.File("cut.ocr");
    {
        auto writer = ESerializer::CreateFileWriter(font);
        reader.Serialize(writer.get());
        writer->Close();
    }
    WriteFile(cut, ReadFile(font).substr(0, 60));
    reader.SetCharSpacing(8);
    reader.SetShiftXTolerance(0);

    SelectPage(ocr, "Recognition Parameters");
    SelectPage(ocr, "Segmentation Parameters");
    Type(ocr, "Spacing", "6");
    SelectPage(ocr, "Font File");
    EXPECT_EQ(TextOf(ocr, "Current Font File"), "No Name");
    EXPECT_EQ(TextOf(ocr, "Pattern Width") + "x" + TextOf(ocr, "Pattern Height"), "5x9");

    // New asks twice; a size of 0 is refused and changes nothing.
    studio.WillAnswer(Answer::Yes);
    studio.WillRunDialog([](wxDialog& dialog) {
        Type(dialog, "Pattern Width", "0");
        Click(dialog, "OK");
    });
    Click(ocr, "New");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(HasSubstr("Parameter 1 out of range")));
    EXPECT_EQ(reader.GetNumPatterns(), 1);
    studio.WillAnswer(Answer::Yes);
    studio.WillRunDialog([](wxDialog& dialog) {
        Type(dialog, "Pattern Width", "7");
        Click(dialog, "OK");
    });
    Click(ocr, "New");
    EXPECT_EQ(reader.GetNumPatterns(), 0);
    EXPECT_EQ(TextOf(ocr, "Pattern Width"), "7");
    EXPECT_THAT(studio.Script(), HasSubstr("EOCR1.SetCharSpacing(6);\n    EOCR1.NewFont(7, 9);"))
        << "a new font keeps the settings, which must be recorded first";

    // A file cut short is reported and leaves the font as it was.
    studio.WillChooseFiles({cut});
    Click(ocr, "Load");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(HasSubstr("File error while reading")));
    EXPECT_EQ(reader.GetPatternWidth(), 7);
    EXPECT_EQ(TextOf(ocr, "Current Font File"), "No Name");

    // After learning, Load asks; declining, or cancelling the file dialog, keeps the question for the next time.
    ocr.SetLearnt(true);
    studio.WillAnswer(Answer::No);
    Click(ocr, "Load");
    studio.WillAnswer(Answer::Yes);
    studio.WillChooseFiles({});
    Click(ocr, "Load");
    EXPECT_TRUE(ocr.HasLearnt());
    studio.WillAnswer(Answer::Yes);
    studio.WillChooseFiles({font});
    Click(ocr, "Load");
    EXPECT_FALSE(ocr.HasLearnt());
    EXPECT_EQ(TextOf(ocr, "Current Font File"), font);
    EXPECT_EQ(TextOf(ocr, "Pattern Width"), "5");
    SaveScreenshot("ocr-font");
    EXPECT_EQ(reader.GetNumPatterns(), 1);
    SelectPage(ocr, "Recognition Parameters");
    EXPECT_EQ(TextOf(ocr, "Shift X Tolerance"), "2");

    // The font's settings are not recorded again at the next reading.
    SelectPage(ocr, "Recognition");
    Click(ocr, "Execute");
    const std::string script = studio.Script();
    EXPECT_THAT(script, HasSubstr("EOCR1.Load(\"" + font + "\");"));
    EXPECT_THAT(script, Not(HasSubstr("SetCharSpacing(5)")));
    EXPECT_THAT(script, Not(HasSubstr("SetShiftXTolerance")));
    EXPECT_EQ(TextOf(ocr, "Recognition results").substr(0, 1), "A");
}

// A pasted negative number had reached the reader, whose refusal escaped the window.
TEST_F(OCRWindowTest, AShiftToleranceStaysWithinItsLimits)
{
    SelectPage(ocr, "Recognition Parameters");
    Type(ocr, "Shift X Tolerance", "-1");
    Type(ocr, "Shift Y Tolerance", "-30");
    EXPECT_EQ(std::tuple(TextOf(ocr, "Shift X Tolerance"), TextOf(ocr, "Shift Y Tolerance")), std::tuple("0", "0"));
    EXPECT_EQ(std::tuple(ocr.Reader().GetShiftXTolerance(), ocr.Reader().GetShiftYTolerance()), std::tuple(0, 0));
    EXPECT_THAT(studio.TakeMessageTexts(), testing::IsEmpty());
}

TEST_F(OCRWindowTest, TheThresholdIsChosenInItsDialogAndTheMarkerIsDragged)
{
    Choose(ocr, "Source Image", "Text");
    SelectPage(ocr, "Segmentation Parameters");
    Click(ocr, "Select");
    wxWindow* dialog = FindTopLevel("Threshold Detection (EOCR1)");
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(image.GetOCRSizeMarkerMode()) << "the dialog shows its own preview";
    Click(*dialog, "Iso-data");
    Click(*dialog, "OK");
    EXPECT_EQ(ocr.Reader().GetThreshold(), EThresholdMode_Isodata);
    EXPECT_EQ(TextOf(ocr, "Threshold"), "IsoData(" + std::to_string(ocr.Reader().GetThresholdLevel()) + ")");
    EXPECT_TRUE(image.GetOCRSizeMarkerMode());

    // The marker starts in the middle of the image and follows the mouse from its centre.
    image.ActivateViewFrame();
    PkvEOCRParamPage& page = ocr.SegmentationPage();
    EXPECT_EQ(page.GetMarkerX(), image.GetImageWidth() / 2);
    EXPECT_EQ(page.GetMarkerY(), image.GetImageHeight() / 2);
    const ViewGeometry geometry = PkvImgView::Of(image)->Geometry();
    const wxPoint centre = geometry.MarkerPoint({double(page.GetMarkerX()), double(page.GetMarkerY())});
    const wxPoint target = centre + wxPoint(-20, 5);
    Drag(view, centre, target);
    const wxPoint moved = geometry.MarkerPoint({double(page.GetMarkerX()), double(page.GetMarkerY())});
    EXPECT_NEAR(moved.x, target.x, 1);
    EXPECT_NEAR(moved.y, target.y, 1);

    // A relative threshold is recorded in two lines, at the next reading.
    Click(ocr, "Select");
    Click(*dialog, "Relative (%)");
    Click(*dialog, "OK");
    SelectPage(ocr, "Recognition");
    Click(ocr, "Execute");
    const std::string script = studio.Script();
    EXPECT_THAT(script, Not(HasSubstr("EThresholdMode_Isodata")));
    EXPECT_THAT(script, HasSubstr("EOCR1.SetThreshold(EThresholdMode_Relative);\n    EOCR1.SetRelativeThreshold("));
    const Replay replay(script,
                        "Print(EOCR1.GetThreshold(), EOCR1.GetRelativeThreshold(), EOCR1.GetThresholdLevel());");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Numbers(), (std::vector<double>{EThresholdMode_Relative, ocr.Reader().GetRelativeThreshold(),
                                                     double(ocr.Reader().GetThresholdLevel())}));
}

TEST_F(OCRWindowTest, AClickWhileRecordingIsOffLeavesTheSegmentationToTheNextRecordedOne)
{
    Choose(ocr, "Source Image", "Text");
    SelectPage(ocr, "Learn");
    image.ActivateViewFrame();
    Veltrane::AbxVeraZizovi::ScriptGenerator::SetEnabled(false);
    studio.WillCancelDialog();
    ClickAt(view, Client(0, 0.5, 0.5));
    Veltrane::AbxVeraZizovi::ScriptGenerator::SetEnabled(true);
    Learn(0, "A", "EOcrClass_UpperCase (class 1)");

    const std::string script = studio.Script();
    EXPECT_EQ(Count(script, "EOCR1.BuildObjects(&Text);"), 1);
    EXPECT_EQ(Count(script, "EOCR1.HitChars("), 1);
    const Replay replay(script, "Print(EOCR1.GetNumPatterns(), EOCR1.GetPatternCode(0));");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Numbers(), (std::vector<double>{1, 'A'}));
}

TEST_F(OCRWindowTest, LatinCharactersAreLearntAndOthersRefused)
{
    Choose(ocr, "Source Image", "Text");
    SelectPage(ocr, "Learn");
    image.ActivateViewFrame();
    Learn(0, "\xC3\x89", "EOcrClass_Extended"); // an E with an acute accent, in UTF-8
    EXPECT_EQ(ocr.Reader().GetPatternCode(0), 0xC9);
    Learn(1, "'", "EOcrClass_Special (class 3)");

    studio.WillRunDialog([&](wxDialog& dialog) {
        Type(dialog, "Character", "\u20AC");
        Click(dialog, "OK");
        EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(HasSubstr("1 to 255")));
        Click(dialog, "Cancel");
    });
    ClickAt(view, Client(2, 0.5, 0.5));
    EXPECT_EQ(ocr.Reader().GetNumPatterns(), 2);

    // A pattern of several classes has no item of its own, and keeps its classes unless one is picked.
    ocr.Reader().SetPatternClass(1, EOCRClass_Special | EOCRClass_Digit);
    studio.WillRunDialog([&](wxDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "Class"), "");
        Click(dialog, "OK");
    });
    ClickAt(view, Client(1, 0.5, 0.5));
    EXPECT_EQ(ocr.Reader().GetPatternClass(1), EOCRClass_Special | EOCRClass_Digit);

    const std::string script = studio.Script();
    EXPECT_THAT(script, HasSubstr("EOCR1.LearnPattern(&Text, ocrLearnIndex, 201, EOCRClass_Extended);"));
    EXPECT_THAT(script, HasSubstr("EOCR1.LearnPattern(&Text, ocrLearnIndex, '\\'', EOCRClass_Special);"));
    EXPECT_THAT(script, HasSubstr("EOCR1.SetPatternCode(1, '\\'');"));
    EXPECT_THAT(script, Not(HasSubstr("SetPatternClass")));
    const Replay replay(script, "Print(EOCR1.GetPatternCode(0), EOCR1.GetPatternCode(1));");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Numbers(), (std::vector<double>{201, '\''}));
}

TEST_F(OCRWindowTest, FollowsItsSourceThroughROIsAndClosedDocuments)
{
    Choose(ocr, "Source Image", "Text");
    const int all = ocr.Reader().GetNumChars();
    EBaseROI* roi = image.AddRoi(*image.GetImage(), 70, 0, 120, 80, "Middle");
    theApp().NotifyRoiChanged(&image);
    Pump();
    Choose(ocr, "Source Image", "- Middle (70, 0) (120, 80)");
    ASSERT_EQ(ocr.Reader().GetNumChars(), 2) << "B and 1 of " << all;
    EXPECT_GE(ocr.Reader().GetCharOrgX(0), 70) << "in the image's coordinates";

    // Moving the ROI segments again, and so does removing it, onto the whole image.
    roi->SetPlacement(20, 0, 120, 80);
    theApp().NotifyRoiChanged(&image);
    EXPECT_EQ(ocr.Reader().GetNumChars(), 2);
    EXPECT_LT(ocr.Reader().GetCharOrgX(0), 70);
    image.RemoveRoi(roi);
    EXPECT_EQ(ocr.Reader().GetNumChars(), all);

    // With its document closed, the window takes the next grey one; with none, it ends its threshold selection.
    PkvImgDoc& other = studio.OpenImage("Other", RenderFontText("XYZ"));
    Choose(ocr, "Source Image", "Text");
    theApp().Documents().Close(image);
    EXPECT_EQ(ocr.CurrentDocument(), &other);
    EXPECT_EQ(ocr.Reader().GetNumChars(), 3);
    EXPECT_TRUE(other.GetOCRObjectsMode());
    SelectPage(ocr, "Segmentation Parameters");
    Click(ocr, "Select");
    theApp().Documents().Close(other);
    EXPECT_EQ(ocr.CurrentDocument(), nullptr);
    EXPECT_EQ(FindTopLevel("Threshold Detection (EOCR1)"), nullptr);
}

TEST_F(OCRWindowTest, ComingToTheFrontTakesTheOverlaysBack)
{
    Choose(ocr, "Source Image", "Text");
    SelectPage(ocr, "Learn");
    PkvEOCRFrame& other = studio.Open<PkvEOCRFrame>(WindowKind::OCR);
    Choose(other, "Source Image", "Text");
    EXPECT_EQ(image.GetOCRToolIndex(), other.Slot());
    EXPECT_FALSE(image.GetOCRPickMode());

    wxActivateEvent activation(wxEVT_ACTIVATE, true, ocr.GetId());
    activation.SetEventObject(&ocr);
    ocr.ProcessWindowEvent(activation);
    EXPECT_EQ(image.GetOCRToolIndex(), ocr.Slot());
    EXPECT_TRUE(image.GetOCRObjectsMode() && image.GetOCRPickMode()) << "the Learn page picks again";
}

TEST_F(OCRWindowTest, ClosingTakesTheOverlaysOffAndFreesTheSlot)
{
    Choose(ocr, "Source Image", "Text");
    SaveScreenshot("ocr-source");
    SelectPage(ocr, "Learn");
    ASSERT_TRUE(image.GetOCRPickMode());
    Click(ocr, "Close");
    Pump();
    EXPECT_FALSE(image.GetOCRPickMode() || image.GetOCRObjectsMode() || image.GetOCRSizeMarkerMode());
    EXPECT_EQ(FindOCRWindow(0), nullptr);
    PkvEOCRFrame& next = studio.Open<PkvEOCRFrame>(WindowKind::OCR);
    EXPECT_EQ(next.GetTitle(), "EOCR (EOCR2)");
}

} // namespace

#include "framework/ScriptGenerator.h"
#include "platform/ChildFrame.h"
#include "platform/ScriptDocument.h"
#include "settings/Settings.h"
#include "shell/script/PkvScriptDoc.h"
#include "shell/script/PkvScriptView.h"
#include "support/studio/Studio.h"

#include <wx/clipbrd.h>
#include <wx/fontdlg.h>

#include <chrono>
#include <limits>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;
using AbxVeraZizovi::ScriptGenerator;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

/// As the pane shows it once the event loop has turned.
PkvScriptView& Pane(Studio& studio, const char* name)
{
    Pump();
    return Find<PkvScriptView>(studio.Frame(), name);
}

std::string Shown(Studio& studio)
{
    return FromWx(Pane(studio, "Declarations").GetText() + Pane(studio, "Operations").GetText());
}

wxString ColourOf(PkvScriptView& pane, const std::string& text)
{
    const auto position = static_cast<int>(FromWx(pane.GetText()).find(text));
    return pane.StyleGetForeground(pane.GetStyleAt(position)).GetAsString(wxC2S_HTML_SYNTAX);
}

TEST(ScriptWindow, ShowsTheColouredScriptToBeCopiedButNotChanged)
{
    Studio studio;
    studio.Run(Command::ScriptWindowCSharp);
    ScriptGenerator::DeclareInstance("EImageBW8", "Image1");
    ScriptGenerator::EmitLoad("Image1", "/pictures/pièce.png");
    ScriptGenerator::EmitMethodCall("Image1", "SetSize", {640, 480}, "", "Resize");
    PkvScriptView& pane = Pane(studio, "Operations");
    SaveScreenshot("script-window");

    EXPECT_EQ(pane.GetFrame().Caption(), "C# Script");
    const int declarations = Pane(studio, "Declarations").GetSize().y;
    EXPECT_NEAR(declarations, (declarations + pane.GetSize().y) * 0.4, 10) << "the declarations get their share";
    EXPECT_EQ(ColourOf(pane, "\"/pictures"), "#FF00FF");
    EXPECT_EQ(ColourOf(pane, ");"), "#000000");
    EXPECT_EQ(ColourOf(pane, "// Resize"), "#008080");

    pane.SetFocus();
    for (int key : {int{'X'}, int{WXK_DELETE}, int{WXK_RETURN}})
        PressKey(pane, key);
    EXPECT_EQ(studio.Beeps(), 2);
    EXPECT_FALSE(studio.CanRun(Command::ScriptSave));

    PressKey(pane, WXK_HOME, wxMOD_CONTROL);
    PressKey(pane, WXK_END, wxMOD_CONTROL | wxMOD_SHIFT);
    PressKey(pane, 'C', wxMOD_CONTROL);
    wxTextDataObject copied;
    const wxClipboardLocker clipboard;
    ASSERT_TRUE(wxTheClipboard->GetData(copied));
    EXPECT_EQ(copied.GetText(), pane.GetText());

    pane.GetFrame().CloseFrame();
    studio.Run(Command::ScriptWindowCSharp);
    EXPECT_THAT(Shown(studio), HasSubstr("pièce"));
    EXPECT_EQ(Shown(studio), studio.Script());
}

TEST(ScriptWindow, ItsMenuClearsTheScriptAndChangesTheLanguage)
{
    Studio studio;
    studio.Run(Command::ScriptWindowCpp);
    EXPECT_EQ(ColourOf(Pane(studio, "Declarations"), "#include"), "#800080");
    for (const char* entry : {"Clear", "Visual Basic"})
    {
        ScriptGenerator::EmitLoad("Image1", "a.png");
        studio.WillPick(entry);
        RightClickAt(Pane(studio, "Operations"), {10, 10});
        EXPECT_THAT(studio.LastMenu(), ElementsAre("Change Font", "Clear", "C++ *", "C#", "Visual Basic"));
        EXPECT_THAT(Shown(studio), Not(HasSubstr("a.png")));
        EXPECT_EQ(Shown(studio), studio.Script());
    }
    EXPECT_THAT(Shown(studio), HasSubstr("Option Explicit"));
}

TEST(ScriptWindow, StartsWithTheLanguageOfTheSettingsAndTheFontChosenLast)
{
    Studio studio;
    EXPECT_EQ(Pane(studio, "Operations").StyleGetSize(0), 8);
    studio.Run(Command::ScriptWindowCpp);
    studio.WillRunDialog([](wxDialog& dialog) {
        dynamic_cast<wxFontDialog&>(dialog).GetFontData().SetChosenFont(wxFontInfo(14).FaceName("DejaVu Serif").Bold());
        dialog.EndModal(wxID_OK);
    });
    studio.Run(Command::ScriptFont);
    AbxVeraZizovi::WriteOption("ScriptWindow\\ScriptLanguage", "VB");
    studio.Restart();

    EXPECT_EQ(GetScriptDocument()->GetTitle(), "Visual Basic Script");
    EXPECT_EQ(Shown(studio), studio.Script());
    PkvScriptView& pane = Pane(studio, "Operations");
    EXPECT_EQ(pane.StyleGetFaceName(0), "DejaVu Serif");
    EXPECT_EQ(pane.StyleGetSize(0), 14);
    EXPECT_TRUE(pane.StyleGetBold(0));
}

TEST(ScriptWindow, ClosingTheStudioGoesOnOnlyOnceTheScriptIsSaved)
{
    Studio studio;
    studio.Run(Command::ScriptWindowCpp);
    ScriptGenerator::EmitLoad("Image1", "a.png");
    MarkUnsavedChanges();
    const std::string script = studio.Script();
    const auto exitSavingTo = [&](std::vector<std::string> paths) {
        studio.WillAnswer(Answer::Yes);
        studio.WillAnswer(Answer::Yes);
        studio.WillChooseFiles(std::move(paths));
        studio.Run(Command::Exit);
        return studio.HasClosed();
    };

    EXPECT_FALSE(exitSavingTo({}));
    EXPECT_EQ(studio.Questions().back().text, "Save the Cpp Script File ?");
    EXPECT_FALSE(exitSavingTo({studio.File("no/folder.cpp")}));
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(HasSubstr("Unable to save")));
    EXPECT_TRUE(exitSavingTo({studio.File("steps")}));
    EXPECT_EQ(ReadFile(studio.File("steps.cpp")), script);
}

TEST(ScriptWindow, ALongScriptTakesLinesAsQuicklyAsANewOne)
{
    Studio studio;
    studio.Run(Command::ScriptWindowCpp);
    auto& document = dynamic_cast<PkvScriptDoc&>(*GetScriptDocument());
    PkvScriptView& pane = Pane(studio, "Operations");
    using Clock = std::chrono::steady_clock;
    const auto microseconds = [](Clock::duration time) {
        return std::chrono::duration<double, std::micro>(time).count();
    };

    // The quickest of 100 lines recorded, and the time the pane takes to show them, each the best of a few rounds.
    struct Times
    {
        double line = std::numeric_limits<double>::max(), shown = line;
    };
    const auto timeRounds = [&](const std::function<void()>& prepare) {
        Times best;
        for (int round = 0; round < 8; ++round)
        {
            prepare();
            Pump();
            for (int i = 0; i < 100; ++i)
            {
                const auto start = Clock::now();
                ScriptGenerator::EmitLoad("Image1", "a.png");
                best.line = std::min(best.line, microseconds(Clock::now() - start));
            }
            const auto start = Clock::now();
            pane.ShowWaitingLines();
            best.shown = std::min(best.shown, microseconds(Clock::now() - start));
        }
        return best;
    };
    const Times atFirst = timeRounds([&] { document.Clear(); });
    const Times atLast = timeRounds([] {
        for (int i = 0; i < 10000; ++i)
            ScriptGenerator::EmitLoad("Image1", "a.png");
    });
    RecordProperty("microseconds", std::to_string(atFirst.line) + " " + std::to_string(atLast.line) + " " +
                                       std::to_string(atFirst.shown) + " " + std::to_string(atLast.shown));
    EXPECT_LT(atLast.line, 1.5 * atFirst.line);
    // Eight batches shown within a few milliseconds can all meet a core shared with another process: on a loaded
    // machine their best varies twofold. Showing again what was shown before would cost a hundred times as much.
    EXPECT_LT(atLast.shown, 2.5 * atFirst.shown);

    ScriptGenerator::EmitLoad("Image1", "newest.png");
    Pump();
    const int newest = pane.LineFromPosition(pane.FindText(0, pane.GetLength(), "newest.png"));
    EXPECT_GT(newest, pane.GetFirstVisibleLine());
    EXPECT_LT(newest, pane.GetFirstVisibleLine() + pane.LinesOnScreen()) << "the newest line is in sight";
}

} // namespace
} // namespace Veltrane::TalvekStudio

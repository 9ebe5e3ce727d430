#include "framework/ScriptGenerator.h"
#include "platform/ChildFrame.h"
#include "platform/ScriptDocument.h"
#include "settings/Settings.h"
#include "shell/script/PkvScriptView.h"
#include "support/studio/Studio.h"

#include <wx/clipbrd.h>
#include <wx/fontdlg.h>

#include <chrono>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;
using AbxVeraZizovi::ScriptGenerator;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

PkvScriptView& Pane(Studio& studio, const char* name)
{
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
    const auto quickestOf = [](int lines) {
        std::chrono::duration<double, std::micro> quickest = std::chrono::hours(1);
        for (int i = 0; i < lines; ++i)
        {
            const auto start = std::chrono::steady_clock::now();
            ScriptGenerator::EmitLoad("Image1", "a.png");
            quickest = std::min<decltype(quickest)>(quickest, std::chrono::steady_clock::now() - start);
        }
        return quickest.count();
    };
    const double atFirst = quickestOf(100);
    quickestOf(10000);
    const double atLast = quickestOf(100);
    RecordProperty("microseconds", std::to_string(atFirst) + " " + std::to_string(atLast));
    EXPECT_LT(atLast, 4 * atFirst);
}

} // namespace
} // namespace Veltrane::TalvekStudio

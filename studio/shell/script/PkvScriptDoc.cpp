#include "shell/script/PkvScriptDoc.h"

#include "controls/ZarnFileDialog.h"
#include "platform/ChildFrame.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "settings/Settings.h"
#include "shell/script/PkvScriptView.h"

#include <wx/file.h>
#include <wx/fontdlg.h>
#include <wx/frame.h>
#include <wx/log.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace AbxVeraZizovi;

namespace
{

constexpr char kLanguageKey[] = "ScriptWindow\\ScriptLanguage";
constexpr char kFaceKey[] = "ScriptWindow\\Font";
constexpr char kSizeKey[] = "ScriptWindow\\FontSize";
constexpr char kWeightKey[] = "ScriptWindow\\FontStyle_Bold";
constexpr char kItalicKey[] = "ScriptWindow\\FontStyle_Italic";
constexpr char kCharSetKey[] = "ScriptWindow\\FontCharSet";
constexpr char kAskKey[] = "ScriptWindow\\AskForSaveScript";

struct Language
{
    ScriptLanguage id;
    const char* setting;
    Command command;
    const char* extension;
    const char* filter;
};

constexpr Language kLanguages[] = {
    {ScriptLanguage::Cpp, "Cpp", Command::ScriptCpp, "cpp", "C++ Files (*.cpp)|*.cpp|"},
    {ScriptLanguage::CSharp, "CSharp", Command::ScriptCSharp, "cs", "C# Files (*.cs)|*.cs|"},
    {ScriptLanguage::VisualBasic, "VB", Command::ScriptVisualBasic, "bas", "Visual Basic Files (*.bas)|*.bas|"}};

std::string ReadText(const char* key, std::string fallback)
{
    ReadOption(key, fallback);
    return fallback;
}

ScriptLanguage ReadLanguage()
{
    const auto language = std::ranges::find(kLanguages, ReadText(kLanguageKey, ""), &Language::setting);
    return language == std::end(kLanguages) ? ScriptLanguage::Cpp : language->id;
}

/// A number that the toolkit would refuse counts as absent.
int ReadFontNumber(const char* key, int fallback)
{
    constexpr int kLargest = 1000;
    const int number = ReadIntOption(key, fallback);
    return number > 0 && number <= kLargest ? number : fallback;
}

wxFont ReadFont()
{
    constexpr int kDefaultPoints = 8;
    constexpr int kLongestFaceName = 31;
    return wxFontInfo(ReadFontNumber(kSizeKey, kDefaultPoints))
        .FaceName(ToWx(ReadText(kFaceKey, "Courier New")).Left(kLongestFaceName))
        .Weight(ReadFontNumber(kWeightKey, wxFONTWEIGHT_NORMAL))
        .Italic(ReadIntOption(kItalicKey, 0) != 0);
}

void WriteFont(const wxFont& font)
{
    WriteOption(kCharSetKey, "0"); // every font is Unicode here
    WriteOption(kFaceKey, FromWx(font.GetFaceName()));
    WriteOption(kSizeKey, std::to_string(font.GetPointSize()));
    WriteOption(kItalicKey, font.GetStyle() == wxFONTSTYLE_NORMAL ? "0" : "1");
    WriteOption(kWeightKey, std::to_string(font.GetNumericWeight()));
}

/// A failure leaves an earlier file as it was.
bool WriteTextFile(const std::string& path, const std::string& text)
{
    const wxLogNull quiet;
    wxTempFile file(ToWx(path));
    return file.IsOpened() && file.Write(text.data(), text.size()) && file.Commit();
}

} // namespace

void PkvScriptDoc::ShownScript::OnInserted(ScriptPane pane, std::size_t index, std::span<const ScriptLine> lines)
{
    if (PkvScriptView* view = m_document.GetView(pane))
        view->InsertLines(index, lines);
    m_document.SetModifiedFlag();
}

void PkvScriptDoc::ShownScript::OnCleared()
{
    for (View* view : m_document.Views())
        static_cast<PkvScriptView*>(view)->RemoveAllLines();
}

PkvScriptDoc::PkvScriptDoc()
{
    Handle(Command::ScriptFont, [this] { ChangeFont(); });
    Handle(Command::ScriptClear, [this] { Clear(); });
    for (const Language& language : kLanguages)
        Handle(
            language.command, [&language] { theApp().MainFrame().ShowScriptWindow(language.id, true); },
            [this, &language] { return CommandState{.checked = GetLanguage() == language.id}; });
    for (Command command : {Command::Save, Command::ScriptSave, Command::ScriptSaveAs})
        Refuse(command);
}

bool PkvScriptDoc::OnNewDocument()
{
    ApplyFont(ReadFont());
    Clear(); // the first header was written before the views existed
    SetLanguage(ReadLanguage());
    return true;
}

void PkvScriptDoc::SetLanguage(ScriptLanguage language)
{
    m_script.SetLanguage(language);
    SetModifiedFlag(m_script.IsModified());
    SetTitle(m_script.GetTitle());
}

void PkvScriptDoc::Clear()
{
    m_script.Clear();
    SetModifiedFlag(false);
}

PkvScriptView* PkvScriptDoc::GetView(ScriptPane pane) const
{
    const auto index = static_cast<std::size_t>(pane);
    return index < Views().size() ? static_cast<PkvScriptView*>(Views()[index]) : nullptr;
}

void PkvScriptDoc::ApplyFont(const wxFont& font)
{
    for (View* view : Views())
        static_cast<PkvScriptView*>(view)->SetViewFont(font);
}

void PkvScriptDoc::ChangeFont()
{
    wxFontData data;
    data.SetInitialFont(GetView(ScriptPane::Declarations)->GetViewFont());
    wxFontDialog dialog(&theApp().MainFrame().Window(), data);
    if (!ModalDialogPelk(dialog).Accepted())
        return;
    if (const wxFont font = dialog.GetFontData().GetChosenFont(); font.IsOk())
    {
        ApplyFont(font);
        WriteFont(font);
    }
}

bool PkvScriptDoc::ShouldAskToSave() const
{
    const StudioState& state = theApp().State();
    return state.closing && !state.discardChanges && state.unsavedChanges && IsModified() &&
           GetFirstView()->GetFrame().IsShown() && ReadText(kAskKey, "YES") != "NO";
}

bool PkvScriptDoc::SaveModified()
{
    if (!ShouldAskToSave())
        return true;
    const Answer answer = ShowMessage({"Save the Cpp Script File ?", kApplicationTitle, MessageIcon::Question,
                                       MessageButtons::YesNoCancel, &theApp().MainFrame().Window()});
    return answer == Answer::No || (answer == Answer::Yes && SaveToFile());
}

bool PkvScriptDoc::SaveToFile()
{
    const Language& language = *std::ranges::find(kLanguages, GetLanguage(), &Language::id);
    ZarnFileDialog dialog(ZarnFileDialog::Mode::Save, language.extension, "", language.filter,
                          &theApp().MainFrame().Window());
    if (!dialog.DoModal())
        return false;
    if (!WriteTextFile(dialog.GetPathName(), GetText()))
    {
        ShowErrorMessage("Unable to save the script!", dialog.GetPathName());
        return false;
    }
    m_script.SetModified(false);
    SetModifiedFlag(false);
    return true;
}

} // namespace Veltrane::TalvekStudio

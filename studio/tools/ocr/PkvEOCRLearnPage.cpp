#include "tools/ocr/PkvEOCRLearnPage.h"

#include "controls/Controls.h"
#include "controls/Edits.h"
#include "documents/PkvImgDoc.h"
#include "framework/ScriptGenerator.h"
#include "platform/Prompts.h"
#include "shell/kit/OperationSteps.h"
#include "tools/ocr/OCRClasses.h"
#include "tools/ocr/PkvEOCRFrame.h"
#include "tools/ocr/PkvEOCRSrcImgPage.h"

#include <wx/stattext.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

constexpr int kHighestCode = 255;
constexpr int kHighestCharLiteral = 127;

std::vector<wxString> ClassItems()
{
    std::vector<wxString> items = {"EOcrClass_Digit (class 0)", "EOcrClass_UpperCase (class 1)",
                                   "EOcrClass_LowerCase(class 2)", "EOcrClass_Special (class 3)", "EOcrClass_Extended"};
    for (int number = 5; number < OCRClasses::kClassCount; ++number)
        items.push_back(wxString::Format("EOcrClass_%d", number));
    return items;
}

} // namespace

int CharacterCode(const wxString& character)
{
    if (character.length() != 1)
        return 0;
    const auto code = static_cast<int>(character[0].GetValue());
    return code >= 1 && code <= kHighestCode ? code : 0;
}

ScriptArgument CodeArgument(int code)
{
    return code <= kHighestCharLiteral ? Arg::Char(static_cast<char>(code)) : ScriptArgument(code);
}

PkvOCRLearnACharDlg::PkvOCRLearnACharDlg(wxWindow* parent, const wxString& character, int classItem, int width,
                                         int height)
    : ModalDialog("Character", parent)
{
    using namespace Ui;
    m_character = WithTip(new wxTextCtrl(this, wxID_ANY, character), "Character");
    m_character->SetMaxLength(1);
    SetWidthInColumns(m_character, 3);
    m_class = WithTip(Choice(this, ClassItems(), classItem), "Class of the Character");
    auto* widthBox = WithTip(new CNoCarEdit(this, wxString::Format("%d", width), 5), "Width of the Character");
    auto* heightBox = WithTip(new CNoCarEdit(this, wxString::Format("%d", height), 5), "Height of the Character");
    SetContents(Table(
        {{"Character", m_character}, {"Class", m_class}, {"Char. Width", widthBox}, {"Char. Height", heightBox}}));
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        cancel->SetToolTip("Cancel Character Learning");
    m_character->SetFocus();
}

wxString PkvOCRLearnACharDlg::Character() const
{
    return m_character->GetValue();
}

int PkvOCRLearnACharDlg::ClassItem() const
{
    return m_class->GetSelection();
}

bool PkvOCRLearnACharDlg::OnOK()
{
    const wxString character = Character();
    if (character.empty() || CharacterCode(character))
        return true;
    ShowMessage({"The character must have a code from 1 to 255 (Latin-1).", "Character", MessageIcon::Warning,
                 MessageButtons::Ok, this});
    return false;
}

PkvEOCRLearnPage::PkvEOCRLearnPage(PkvEOCRFrame& frame) : ToolPage(frame, "Learn"), m_frame(frame)
{
    auto* text = new wxStaticText(this, wxID_ANY, "\n\n\n\n\nClick on the character \nyou want to learn.",
                                  wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    Ui::LayOut(this, Ui::Column({Ui::Row({Ui::Stretch(), text, Ui::Stretch()})}));
}

int PkvEOCRLearnPage::LearnCharacterAt(int x, int y, float zoom, float panX, float panY)
{
    EOCR& reader = m_frame.Reader();
    int index = -1;
    if (!reader.HitChars(x, y, index, zoom, zoom, panX, panY))
        return 0;

    const std::string& name = m_frame.VariableName();
    ScriptGenerator::DeclareIntVariable("ocrLearnIndex");
    // A script learns nothing without the segmentation that the click saw: the first recorded click after it records
    // it. A click while recording is off leaves that to the next one.
    PkvEOCRSrcImgPage& source = m_frame.SourcePage();
    if (source.NeedsSegmentationRecorded() && ScriptGenerator::IsEnabled())
    {
        source.ScriptSegmentationChanges();
        ScriptGenerator::EmitMethodCall(name, "BuildObjects", {source.ImageArgument()});
        ScriptGenerator::EmitMethodCall(name, "FindAllChars", {source.ImageArgument()});
        source.SetSegmentationRecorded();
    }
    ScriptGenerator::EmitMethodCall(name, "HitChars", {x, y, Arg::Output("ocrLearnIndex"), zoom, zoom, panX, panY});

    std::vector<int>& learnMap = source.LearnMap();
    const int pattern = index < int(learnMap.size()) ? learnMap[size_t(index)] : -1;
    wxString character;
    int classItem = m_lastClassItem;
    if (pattern >= 0)
    {
        const int code = reader.GetPatternCode(pattern);
        character = code >= 1 && code <= kHighestCode ? wxString(wxUniChar(code)) : wxString();
        classItem = OCRClasses::SingleClassNumber(reader.GetPatternClass(pattern));
    }
    PkvOCRLearnACharDlg dialog(this, character, classItem, reader.GetCharWidth(index), reader.GetCharHeight(index));
    if (!dialog.DoModal() || dialog.Character().empty())
        return 0;

    const int code = CharacterCode(dialog.Character());
    if (pattern < 0)
        LearnNew(index, code, dialog.ClassItem() >= 0 ? dialog.ClassItem() : m_lastClassItem);
    else
        Relearn(pattern, code, dialog.ClassItem());
    return 0;
}

void PkvEOCRLearnPage::LearnNew(int index, int code, int classItem)
{
    EOCR& reader = m_frame.Reader();
    PkvEOCRSrcImgPage& source = m_frame.SourcePage();
    source.ScriptSegmentationChanges();
    const uint32_t classes = OCRClasses::ClassCode(classItem);
    if (!RunReported("Error while performing OCR Learn operation !",
                     [&] { reader.LearnPattern(source.Image(), index, code, classes, true); }))
        return;

    m_frame.SetLearnt(true);
    source.LearnMap()[size_t(index)] = reader.GetNumPatterns() - 1;
    if (PkvImgDoc* document = source.Document())
        document->RefreshView();
    m_lastClassItem = classItem;
    ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "LearnPattern",
                                    {source.ImageArgument(), Arg::Name("ocrLearnIndex"), CodeArgument(code),
                                     Arg::Enum(OCRClasses::ClassName(classItem))});
}

void PkvEOCRLearnPage::Relearn(int pattern, int code, int classItem)
{
    EOCR& reader = m_frame.Reader();
    reader.SetPatternCode(pattern, code);
    const std::string& name = m_frame.VariableName();
    ScriptGenerator::EmitMethodCall(name, "SetPatternCode", {pattern, CodeArgument(code)});
    // Without a pick, a pattern of several classes keeps them.
    if (classItem >= 0)
    {
        reader.SetPatternClass(pattern, OCRClasses::ClassCode(classItem));
        ScriptGenerator::EmitMethodCall(name, "SetPatternClass",
                                        {pattern, Arg::Enum(OCRClasses::ClassName(classItem))});
    }
    if (PkvImgDoc* document = m_frame.SourcePage().Document())
        document->RefreshView();
}

void PkvEOCRLearnPage::OnSetActive()
{
    if (PkvImgDoc* document = m_frame.CurrentDocument())
    {
        if (document->GetOCRSizeMarkerMode())
            document->SetOCRSizeMarkerMode(false, DisplayModes::kNoTool);
        document->SetOCRObjectsMode(true, m_frame.Slot());
        document->SetOCRPickMode(true, m_frame.Slot());
    }
}

} // namespace Veltrane::TalvekStudio

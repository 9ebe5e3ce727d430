#include "tools/ocr/PkvEOCRRecoPage.h"

#include "controls/Controls.h"
#include "controls/Edits.h"
#include "documents/PkvImgDoc.h"
#include "framework/ScriptGenerator.h"
#include "platform/StudioApp.h"
#include "shell/kit/OperationSteps.h"
#include "tools/ocr/PkvEOCRFrame.h"
#include "tools/ocr/PkvEOCRRecoParamPage.h"
#include "tools/ocr/PkvEOCRSrcImgPage.h"

#include <wx/listctrl.h>
#include <wx/wupdlock.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;

namespace
{

constexpr int kMaxCharacters = 256;
constexpr int kResultFontHeight = 18;
constexpr int kTitleMargin = 15;

constexpr const char* kColumns[] = {"Char 1", "Err 1 ", "Char 2", "Err 2 ", "Confid",
                                    "Org X",  "Org Y",  "Width",  "Height"};

/// A code as the character it stands for, in Latin-1; nothing for 0.
wxString CharacterText(int code)
{
    return code > 0 && code <= 255 ? wxString(wxUniChar(code)) : wxString();
}

/// A text of the reader, whose bytes are Latin-1.
wxString FromLatin1(const std::string& text)
{
    return wxString(text.data(), wxConvISO8859_1, text.size());
}

} // namespace

PkvEOCRRecoPage::PkvEOCRRecoPage(PkvEOCRFrame& frame) : ToolPage(frame, "Recognition"), m_frame(frame)
{
    using namespace Ui;
    wxButton* execute = Button(
        this, "Execute", [this] { OnExecute(); }, "Execute Operation");
    m_result = new CColorEdit(this, {}, wxTE_READONLY);
    wxFont large = m_result->GetFont();
    large.SetPixelSize({0, kResultFontHeight});
    m_result->SetFont(large);
    m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(-1, 180)),
                            wxLC_REPORT | wxLC_HRULES | wxLC_VRULES);
    for (int column = 0; column < int(std::size(kColumns)); ++column)
    {
        m_list->AppendColumn(kColumns[column], wxLIST_FORMAT_LEFT);
        m_list->SetColumnWidth(column, m_list->GetTextExtent(kColumns[column]).x + FromDIP(kTitleMargin) + 10);
    }
    LayOut(this, Column({Row({execute}), Group("Recognition results", {m_result}), Grow(m_list)}));
}

void PkvEOCRRecoPage::OnExecute()
{
    PkvEOCRSrcImgPage& source = m_frame.SourcePage();
    PkvEOCRRecoParamPage& parameters = m_frame.RecognitionParametersPage();
    source.ScriptSegmentationChanges();
    parameters.ScriptChangedParameters();
    if (!source.Document())
        return;

    EOCR& reader = m_frame.Reader();
    EROIBW8* image = source.Image();
    const std::string& name = m_frame.VariableName();
    std::string text;
    if (parameters.SameClasses())
    {
        const uint32_t classes = parameters.AllCharactersClasses();
        if (!RunTimed("OCR Recognize", "Error while performing ReadText OCR operation !",
                      [&] { text = reader.Recognize(image, kMaxCharacters, classes); }))
            return;
        m_text = text;
        ScriptGenerator::EmitMethodCall(
            name, "Recognize", {source.ImageArgument(), Arg::Name("256"), Arg::Name("ocrClasses")}, "recognizedChars");
    }
    else
    {
        const int count = parameters.CharacterCount();
        const std::vector<unsigned> classes = parameters.CharacterClasses();
        if (!RunTimed("OCR ReadText", "Error while performing ReadText OCR operation !",
                      [&] { text = reader.RecognizeClasses(image, count, classes); }))
            return;
        m_text = text;
        ScriptGenerator::EmitMethodCallPerLanguage(name, WithBasicName("Recognize", "RecognizeClasses"),
                                                   {source.ImageArgument(), count, Arg::Name("ocrClassesArray")},
                                                   "recognizedChars");
    }
    ShowResults();
}

void PkvEOCRRecoPage::ShowResults()
{
    const EOCR& reader = m_frame.Reader();
    m_result->ChangeValue(FromLatin1(m_text));
    wxWindowUpdateLocker freeze(m_list);
    m_list->DeleteAllItems();
    for (int i = 0; i < int(m_text.size()); ++i)
    {
        const wxString cells[] = {CharacterText(reader.GetFirstCharCode(i)),
                                  wxString::Format("%1.3f", reader.GetFirstCharError(i)),
                                  CharacterText(reader.GetSecondCharCode(i)),
                                  wxString::Format("%1.3f", reader.GetSecondCharError(i)),
                                  wxString::Format("%3.1f %%", reader.GetCharConfidence(i)),
                                  wxString::Format("%d", reader.GetCharOrgX(i)),
                                  wxString::Format("%d", reader.GetCharOrgY(i)),
                                  wxString::Format("%d", reader.GetCharWidth(i)),
                                  wxString::Format("%d", reader.GetCharHeight(i))};
        const long row = m_list->InsertItem(i, cells[0]);
        for (int column = 1; column < int(std::size(cells)); ++column)
            m_list->SetItem(row, column, cells[column]);
    }
}

void PkvEOCRRecoPage::OnSetActive()
{
    m_frame.ShowObjects();
}

} // namespace Veltrane::TalvekStudio

#include "tools/codes/matrixcode/PkvMatrixAutoReadPage.h"

#include "controls/Controls.h"
#include "controls/Edits.h"
#include "core/EException.h"
#include "platform/StudioApp.h"
#include "platform/Text.h"
#include "shell/kit/ImagePicker.h"
#include "shell/kit/ImageSelection.h"
#include "tools/codes/CodeTexts.h"
#include "tools/codes/matrixcode/PkvMatrixFrame.h"
#include "tools/codes/matrixcode/PkvMatrixLearnPage.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;

namespace
{

template <std::size_t N>
wxString TextOfCode(const char* const (&texts)[N], int code)
{
    return code >= 0 && code < static_cast<int>(N) ? wxString(texts[code]) : wxString();
}

wxTextCtrl* ReadOnlyEdit(wxWindow* parent, long style = 0)
{
    return new wxTextCtrl(parent, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, style | wxTE_READONLY);
}

const wxColour kRed(255, 0, 0);

} // namespace

wxString FamilyText(int code)
{
    constexpr const char* kFamilies[] = {"ECC000", "ECC050", "ECC080", "ECC100", "ECC140", "ECC200"};
    return TextOfCode(kFamilies, code);
}

wxString ContrastText(int code)
{
    constexpr const char* kContrasts[] = {"BlackOnWhite", "WhiteOnBlack"};
    return TextOfCode(kContrasts, code);
}

wxString FlippingText(int code)
{
    constexpr const char* kFlippings[] = {"Yes", "No"};
    return TextOfCode(kFlippings, code);
}

wxString GradeText(int grade)
{
    constexpr const char* kGrades[] = {"F", "D", "C", "B", "A"};
    return TextOfCode(kGrades, grade);
}

PkvMatrixAutoReadPage::PkvMatrixAutoReadPage(PkvMatrixFrame& frame) : ToolPage(frame, "Read"), m_matrixFrame(frame)
{
    m_picker = new ImagePicker(this, "Source Image", {.type = ImageType::Gray, .fileButtons = true});
    m_picker->OnChange([this](PkvImgDoc* previous) { OnImagePicked(previous); });

    m_code = ReadOnlyEdit(this, wxTE_MULTILINE);
    m_code->SetMinSize(FromDIP(wxSize(220, 60)));
    m_logicalSize = ReadOnlyEdit(this);
    m_contrast = ReadOnlyEdit(this);
    m_flipping = ReadOnlyEdit(this);
    m_family = ReadOnlyEdit(this);
    m_errorsCorrected =
        WithTip(ReadOnlyEdit(this), "Number of errors that were detected and corrected while decoding th symbol.");
    m_message = WithTip(new CColorEdit(this, {}, wxTE_MULTILINE | wxTE_READONLY), "Decoded symbol data");
    m_message->SetMinSize(FromDIP(wxSize(220, 50)));

    const Item results = Group("Results", {"Code", Grow(m_code),
                                           Table({{"Logical Size", Grow(m_logicalSize)},
                                                  {"Contrast", Grow(m_contrast)},
                                                  {"Flipping", Grow(m_flipping)},
                                                  {"Family", Grow(m_family)},
                                                  {"Errors Corrected", Grow(m_errorsCorrected)}})});
    wxButton* read = Button(this, "Read", [this] {
        if (CheckSourceImage0(m_picker->Document()))
            Read();
    });
    LayOut(this, Column({Row({Column({m_picker->InGroup(), Group("Message", {Grow(m_message)})}), Grow(results)}),
                         ButtonRow({read})}));
    InitializeForm();
}

bool PkvMatrixAutoReadPage::Read()
{
    PkvImgDoc* document = m_picker->Document();
    if (!document)
        return false;
    try
    {
        m_matrixFrame.Read(m_picker->Image<EROIBW8>());
    }
    catch (const EException& exception)
    {
        ApplyForm();
        SetMessageColor(kRed);
        m_message->SetColoredText(kRed, ToWx(exception.What()));
        if (!document->SetMatrixCodeMode(false))
            document->RefreshView();
        return false;
    }
    if (!document->SetMatrixCodeMode(true))
        document->RefreshView();
    MarkUnsavedChanges();
    ApplyForm();
    return true;
}

void PkvMatrixAutoReadPage::CopySelection(ImagePicker& from)
{
    const bool wasCopying = std::exchange(m_copying, true);
    m_picker->Select(from.Image());
    m_copying = wasCopying;
    if (PkvImgDoc* document = m_picker->Document())
        document->ActivateViewFrame();
}

void PkvMatrixAutoReadPage::OnSetActive()
{
    RefreshForm();
    if (m_picker->Document())
        Read();
}

void PkvMatrixAutoReadPage::OnImageListChanged()
{
    m_picker->OnImageListChanged(); // a lost or changed choice reads again, through OnImagePicked
}

void PkvMatrixAutoReadPage::OnImageChanged()
{
    if (m_picker->OnImageChanged())
        Read();
}

void PkvMatrixAutoReadPage::OnRoiChanged()
{
    if (m_picker->OnImageChanged())
        Read();
}

void PkvMatrixAutoReadPage::OnImagePicked(PkvImgDoc* previous)
{
    PkvImgDoc* document = m_picker->Document();
    if (previous && previous != document)
        previous->SetMatrixCodeMode(false);
    if (m_copying)
        return;
    PkvMatrixLearnPage& learnPage = m_matrixFrame.LearnPage();
    if (m_picker->IsMakingNewImage())
    {
        if (document)
            document->SetMatrixCodeMode(false);
    }
    else
        Read();
    learnPage.CopySelection(*m_picker);
}

void PkvMatrixAutoReadPage::SetMessageColor(const wxColour& color)
{
    if (color == m_messageColor)
        return;
    m_message->ChangeValue({});
    m_messageColor = color;
    m_message->SetTextColor(color);
}

void PkvMatrixAutoReadPage::UpdateFromHandler()
{
    const EMatrixCode& result = m_matrixFrame.Handler().GetResult();
    if (result.GetDecodedData().empty())
    {
        for (wxTextCtrl* edit : {m_code, m_family, m_contrast, m_flipping, m_logicalSize, m_errorsCorrected})
            edit->ChangeValue({});
        return;
    }
    m_code->ChangeValue({});
    m_message->ChangeValue({});
    SetMessageColor(wxNullColour);
    m_code->ChangeValue(DataAsCharacters(result.GetDecodedData()));
    m_errorsCorrected->ChangeValue(wxString::Format("%d", result.GetErrorsCorrected()));
    m_logicalSize->ChangeValue(wxString::Format("%d x %d", result.GetNumColumns(), result.GetNumRows()));
    const auto setKnown = [](wxTextCtrl* edit, const wxString& text) {
        if (!text.empty()) // an unknown code leaves the field as it was
            edit->ChangeValue(text);
    };
    setKnown(m_flipping, FlippingText(result.GetFlipping()));
    setKnown(m_contrast, ContrastText(result.GetContrastMode()));
    setKnown(m_family, FamilyText(result.GetFamily()));
}

} // namespace Veltrane::TalvekStudio

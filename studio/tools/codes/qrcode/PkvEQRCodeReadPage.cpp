#include "tools/codes/qrcode/PkvEQRCodeReadPage.h"

#include "controls/Controls.h"
#include "controls/Edits.h"
#include "controls/NumberField.h"
#include "core/EException.h"
#include "platform/StudioApp.h"
#include "platform/Text.h"
#include "shell/kit/ImagePicker.h"
#include "tools/codes/CodeTexts.h"
#include "tools/codes/qrcode/PkvQRCodeFrame.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;

namespace
{

constexpr const char* kNoCodeFound = "No QRCode found.";
constexpr const char* kKanjiNotShown = "The display of Kanji data is not implemented.";

const wxString kModels[] = {"Model 1", "Model 2/2005", "Micro QR"};
const wxString kLevels[] = {"Level L", "Level M", "Level Q", "Level H"};
const wxString kEncodings[] = {"Numeric", "Alphanumeric", "Byte", "Kanji"};

template <std::size_t N>
wxString TextOfCode(const wxString (&texts)[N], int code)
{
    return code >= 0 && code < static_cast<int>(N) ? texts[code] : wxString();
}

wxTextCtrl* ReadOnlyEdit(wxWindow* parent, long style = 0)
{
    return new wxTextCtrl(parent, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, style | wxTE_READONLY);
}

void SelectText(wxChoice* choice, const wxString& text)
{
    choice->SetSelection(choice->FindString(text));
}

} // namespace

wxString ResultEntryName(std::size_t index, std::size_t count)
{
    const int digits = static_cast<int>(std::to_string(count).size());
    return wxString::Format("EQRCode %0*zu", digits, index + 1);
}

PkvEQRCodeReadPage::PkvEQRCodeReadPage(PkvQRCodeFrame& frame) : ToolPage(frame, "Read"), m_qrFrame(frame)
{
    CreateControls();
    LayOutControls();
    InitializeForm();

    // The page opens with empty settings: they show the reader's values from the first read on.
    ClearResultDisplay();
    ClearSettingsControls();
}

void PkvEQRCodeReadPage::CreateControls()
{
    m_picker = new ImagePicker(this, "Source Image", {.type = ImageType::Gray, .fileButtons = true});
    m_picker->OnChange([this](PkvImgDoc* previous) { OnImagePicked(previous); });

    const auto versionEdit = [this](const char* property) {
        auto* edit = new CNumberEdit(
            this,
            {.minimum = EQRCodeHandler::kLowestVersion, .maximum = EQRCodeHandler::kHighestVersion, .columns = 5});
        edit->OnChange([this, edit, property] { OnVersionTyped(edit, property); });
        edit->OnCommit([this, edit, property] { WriteBack(edit, property); });
        return edit;
    };
    m_minimumVersion = versionEdit("MinimumVersion");
    m_maximumVersion = versionEdit("MaximumVersion");

    const auto floatEdit = [this](const char* property) {
        auto* edit = new CFloatEdit(this, {.minimum = 0, .maximum = 1, .columns = 8});
        edit->OnChange([this, edit, property] { OnFloatTyped(edit, property); });
        edit->OnCommit([this, edit, property] { WriteBack(edit, property); });
        return edit;
    };
    m_minimumIsotropy = floatEdit("MinimumIsotropy");
    m_minimumScore = floatEdit("MinimumScore");
    m_cellConfidence = floatEdit("CellConfidenceThreshold");

    m_scanPrecision = Choice(this, {"Automatic", "Coarse", "Fine"}, wxNOT_FOUND, [this] {
        m_qrFrame.Handler().SetEnumPropertyByText("ScanPrecision", GetComboSelectedText(*m_scanPrecision));
    });
    m_perspectiveMode = Choice(this, {"Basic", "Improved"}, wxNOT_FOUND, [this] {
        m_qrFrame.Handler().SetEnumPropertyByText("PerspectiveMode", GetComboSelectedText(*m_perspectiveMode));
    });
    m_hideUnreliable = CheckBox(this, "Hide Unreliable QRCode", false, [this] {
        m_qrFrame.Handler().SetUInt32("FilterOutUnreliablyDecodedQRCodes", m_hideUnreliable->GetValue() ? 1 : 0);
    });

    m_results = Choice(this, {"EQRCode 00"}, wxNOT_FOUND, [this] { ShowSelectedResult(); });
    m_isReliable = CheckBox(this, "Is Reliable", false);
    m_isReliable->Disable();
    m_model = ReadOnlyEdit(this);
    m_version = ReadOnlyEdit(this);
    m_level = ReadOnlyEdit(this);
    m_unusedCorrection = ReadOnlyEdit(this);
    m_coding = ReadOnlyEdit(this);
    m_applicationIndicator = ReadOnlyEdit(this);
    m_parts = Choice(this, {"Part 00"}, wxNOT_FOUND, [this] { ShowSelectedPart(); });
    m_encoding = ReadOnlyEdit(this);
    m_displayAs = Choice(this, {"Alphanumeric", "Byte", "Numeric"}, wxNOT_FOUND, [this] { ShowPartData(); });
    m_data = ReadOnlyEdit(this, wxTE_MULTILINE);
    m_data->SetMinSize(FromDIP(wxSize(260, 60)));
    m_message = ReadOnlyEdit(this);

    for (wxWindow* control :
         std::initializer_list<wxWindow*>{m_coding, m_applicationIndicator, m_parts, m_encoding, m_displayAs})
        control->Disable();
}

void PkvEQRCodeReadPage::LayOutControls()
{
    const Item settings = Table({{"Minimum Version", m_minimumVersion},
                                 {"Maximum Version", m_maximumVersion},
                                 {"Minimum Isotropy", m_minimumIsotropy},
                                 {"Minimum Score", m_minimumScore},
                                 {"Cell Confidence Threshold", m_cellConfidence},
                                 {"Scan Precision", m_scanPrecision},
                                 {"Perspective Mode", m_perspectiveMode}});
    const Item results = Group("Results", {Row({m_results, m_isReliable}),
                                           Table({{"Model", Grow(m_model)},
                                                  {"Version", Grow(m_version)},
                                                  {"Level", Grow(m_level)},
                                                  {"Unused Error Correction", Grow(m_unusedCorrection)},
                                                  {"Coding", Grow(m_coding)},
                                                  {"Application Indicator", Grow(m_applicationIndicator)},
                                                  {"Stream Parts", m_parts},
                                                  {"Encoding", Grow(m_encoding)},
                                                  {"Display As", m_displayAs}}),
                                           "Data", Grow(m_data)});
    LayOut(this, Row({Column({m_picker->InGroup(), settings, m_hideUnreliable, Group("Message", {m_message})}),
                      Grow(results)}));
}

bool PkvEQRCodeReadPage::Read()
{
    ClearResultDisplay();
    m_showsCodes = false;
    PkvImgDoc* document = m_picker->Document();
    if (!document)
        return false;

    // Anything but a grey ROI counts as none: the reader then fails as on an empty field.
    static const EROIBW8 kNoField;
    const EROIBW8* field = m_picker->Image<EROIBW8>();
    try
    {
        m_qrFrame.Read(field ? *field : kNoField);
    }
    catch (const EException&)
    {
        ApplyForm(); // shows "No QRCode found."; the library's text is not shown
        if (!document->SetQRCodeMode(false))
            document->RefreshView();
        return false;
    }
    if (!document->SetQRCodeMode(true))
        document->RefreshView();
    m_showsCodes = true;
    MarkUnsavedChanges();
    ApplyForm();
    return true;
}

void PkvEQRCodeReadPage::ShowCodesAgain()
{
    if (PkvImgDoc* document = m_picker->Document(); document && m_showsCodes && !document->GetQRCodeMode())
        document->SetQRCodeMode(true);
}

int PkvEQRCodeReadPage::GetSelectedResultIndex() const
{
    return m_results->GetSelection();
}

void PkvEQRCodeReadPage::OnImageListChanged()
{
    m_picker->OnImageListChanged(); // a lost or changed choice reads again, through OnImagePicked
}

void PkvEQRCodeReadPage::OnImageChanged()
{
    if (m_picker->OnImageChanged())
        Read();
}

void PkvEQRCodeReadPage::OnRoiChanged()
{
    m_picker->OnImageChanged();
}

void PkvEQRCodeReadPage::OnImagePicked(PkvImgDoc* previous)
{
    PkvImgDoc* document = m_picker->Document();
    if (previous && previous != document)
        previous->SetQRCodeMode(false);
    if (m_picker->IsMakingNewImage())
    {
        m_showsCodes = false;
        if (document)
            document->SetQRCodeMode(false);
        return;
    }
    Read();
}

void PkvEQRCodeReadPage::OnVersionTyped(CNumberEdit* edit, const char* property)
{
    m_qrFrame.Handler().SetUInt32(property, static_cast<unsigned>(edit->GetValue()));
}

void PkvEQRCodeReadPage::OnFloatTyped(CFloatEdit* edit, const char* property)
{
    m_qrFrame.Handler().SetFloat(property, edit->GetValue());
}

void PkvEQRCodeReadPage::WriteBack(NumberField* edit, const char* property)
{
    // Only once the user has left the field: clamping each keystroke would turn 12 into 52 below a minimum of 5.
    if (edit->Edit()->IsEmpty())
        return;
    EQRCodeHandler& handler = m_qrFrame.Handler();
    const wxString stored = edit == m_minimumVersion || edit == m_maximumVersion
                                ? wxString::Format("%u", handler.GetUInt32(property))
                                : ToWx(DefaultFloatText(handler.GetFloat(property)));
    if (edit->Edit()->GetValue() != stored)
        edit->Edit()->ChangeValue(stored);
}

void PkvEQRCodeReadPage::SetOverlay(bool on) const
{
    if (PkvImgDoc* document = m_picker->Document(); document && !document->SetQRCodeMode(on))
        document->RefreshView();
}

void PkvEQRCodeReadPage::ClearResultDisplay()
{
    m_results->Clear();
    for (wxTextCtrl* edit : {m_model, m_version, m_level, m_unusedCorrection, m_coding, m_applicationIndicator,
                             m_encoding, m_data, m_message})
        edit->ChangeValue({});
    m_parts->Clear();
    m_isReliable->SetValue(false);
}

void PkvEQRCodeReadPage::ClearSettingsControls()
{
    for (NumberField* edit : std::initializer_list<NumberField*>{m_minimumVersion, m_maximumVersion, m_minimumIsotropy,
                                                                 m_minimumScore, m_cellConfidence})
        edit->Clear();
    m_message->ChangeValue({});
    m_scanPrecision->SetSelection(wxNOT_FOUND);
    m_perspectiveMode->SetSelection(wxNOT_FOUND);
    m_hideUnreliable->SetValue(false);
}

void PkvEQRCodeReadPage::UpdateFromHandler()
{
    ClearSettingsControls();
    EQRCodeHandler& handler = m_qrFrame.Handler();
    m_minimumVersion->SetValue(static_cast<int>(handler.GetUInt32("MinimumVersion")));
    m_maximumVersion->SetValue(static_cast<int>(handler.GetUInt32("MaximumVersion")));
    m_minimumIsotropy->Edit()->ChangeValue(ToWx(DefaultFloatText(handler.GetFloat("MinimumIsotropy"))));
    m_minimumScore->Edit()->ChangeValue(ToWx(DefaultFloatText(handler.GetFloat("MinimumScore"))));
    m_cellConfidence->Edit()->ChangeValue(ToWx(DefaultFloatText(handler.GetFloat("CellConfidenceThreshold"))));

    const EQRCodeReader& reader = handler.GetReader();
    const wxString precisions[] = {"Automatic", "Fine", "Coarse"};
    const wxString modes[] = {"Basic", "Improved"};
    SelectText(m_scanPrecision, TextOfCode(precisions, reader.GetScanPrecision()));
    SelectText(m_perspectiveMode, TextOfCode(modes, reader.GetPerspectiveMode()));
    m_hideUnreliable->SetValue(handler.GetUInt32("FilterOutUnreliablyDecodedQRCodes") == 1);

    ClearResultDisplay();
    if (m_qrFrame.IsReading())
        return; // neither the last read's codes nor a word of the outcome
    const std::size_t count = handler.GetResults().size();
    if (count == 0)
    {
        m_message->ChangeValue(kNoCodeFound);
        return;
    }
    for (std::size_t index = 0; index < count; ++index)
        m_results->Append(ResultEntryName(index, count));
    m_results->SetSelection(0);
    ShowSelectedResult();
}

void PkvEQRCodeReadPage::ShowSelectedResult()
{
    SetOverlay(true);
    const std::vector<EQRCode>& results = m_qrFrame.Handler().GetResults();
    const int index = m_results->GetSelection();
    if (index == wxNOT_FOUND || static_cast<std::size_t>(index) >= results.size())
        return;

    const EQRCode& code = results[index];
    m_isReliable->SetValue(code.GetUnusedErrorCorrection() >= 0);
    m_model->ChangeValue(TextOfCode(kModels, code.GetModel()));
    m_version->ChangeValue(wxString::Format("Version %d", code.GetVersion()));
    m_level->ChangeValue(TextOfCode(kLevels, code.GetLevel()));
    m_unusedCorrection->ChangeValue(ToWx(DefaultFloatText(code.GetUnusedErrorCorrection())));

    m_parts->Clear();
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_coding, m_parts, m_displayAs, m_encoding, m_data})
        control->Enable();
    m_applicationIndicator->Disable();
    m_applicationIndicator->ChangeValue("n/a");
    const EQRCodeDecodedStream& stream = code.GetDecodedStream();
    switch (stream.GetCoding())
    {
    case EQRCodeCoding_Gs1: m_coding->ChangeValue("FNC1/GS1"); break;
    case EQRCodeCoding_Aim:
        m_coding->ChangeValue("FNC1/AIM");
        m_applicationIndicator->Enable();
        m_applicationIndicator->ChangeValue(wxString::Format("%d", stream.GetApplicationIndicator()));
        break;
    default: m_coding->ChangeValue("Basic");
    }

    for (std::size_t part = 0; part < stream.GetParts().size(); ++part)
        m_parts->Append(wxString::Format("Part %zu", part + 1));
    if (!stream.GetParts().empty())
    {
        m_parts->SetSelection(0);
        ShowSelectedPart();
    }
}

const EQRCodeDecodedStreamPart* PkvEQRCodeReadPage::SelectedPart() const
{
    const std::vector<EQRCode>& results = m_qrFrame.Handler().GetResults();
    const int result = m_results->GetSelection(), part = m_parts->GetSelection();
    if (result == wxNOT_FOUND || part == wxNOT_FOUND || static_cast<std::size_t>(result) >= results.size())
        return nullptr;
    const auto& parts = results[result].GetDecodedStream().GetParts();
    return static_cast<std::size_t>(part) < parts.size() ? &parts[part] : nullptr;
}

void PkvEQRCodeReadPage::ShowSelectedPart()
{
    m_message->ChangeValue({});
    const EQRCodeDecodedStreamPart* part = SelectedPart();
    if (!part)
        return;

    const EQRCodeEncoding encoding = part->GetEncoding();
    m_encoding->ChangeValue(TextOfCode(kEncodings, encoding));
    if (encoding == EQRCodeEncoding_Kanji)
        m_message->ChangeValue(kKanjiNotShown);
    const bool asBytes = encoding == EQRCodeEncoding_Byte || encoding == EQRCodeEncoding_Kanji;
    SelectText(m_displayAs, asBytes ? "Byte" : TextOfCode(kEncodings, encoding));
    ShowPartData();
}

void PkvEQRCodeReadPage::ShowPartData()
{
    const EQRCodeDecodedStreamPart* part = SelectedPart();
    if (!part)
        return;
    const std::vector<std::uint8_t>& data = part->GetData();
    m_data->ChangeValue(GetComboSelectedText(*m_displayAs) == "Byte" ? DataAsBytes(data) : DataAsCharacters(data));
}

} // namespace Veltrane::TalvekStudio

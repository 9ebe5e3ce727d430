#include "tools/ocr/PkvEOCRRecoParamPage.h"

#include "controls/Controls.h"
#include "controls/NumberField.h"
#include "documents/PkvImgDoc.h"
#include "framework/ScriptGenerator.h"
#include "tools/ocr/OCRClasses.h"
#include "tools/ocr/PkvEOCRFrame.h"
#include "tools/ocr/PkvEOCRSrcImgPage.h"

#include <wx/checklst.h>
#include <wx/listbox.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace OCRClasses;

namespace
{

constexpr const char* kMatchingModes[] = {"EMatchingMode_Rms", "EMatchingMode_Standard", "EMatchingMode_Normalized"};
constexpr const char* kShiftingModes[] = {"EShiftingMode_Chars", "EShiftingMode_Text"};

std::string CharacterLine(int position, uint32_t classes)
{
    if (classes == kAllClasses)
        return std::to_string(position) + " : " + SetItemName(0);
    const std::string names = JoinSet(classes, ", ");
    return std::to_string(position) + " " + (names.empty() ? "" : ": " + names);
}

} // namespace

PkvEOCRRecoParamPage::PkvEOCRRecoParamPage(PkvEOCRFrame& frame)
    : ToolPage(frame, "Recognition Parameters"), m_frame(frame),
      m_recordedAspectRatio(frame.Reader().GetCompareAspectRatio())
{
    using namespace Ui;
    m_characterClasses.fill(kAllClasses);
    const EOCR& reader = frame.Reader();
    m_characters = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(260, 140)), 0, nullptr,
                                 wxLB_SINGLE | wxLB_HSCROLL);
    m_characters->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnCharacterPicked(); });
    m_add = Button(this, "Add", [this] { OnAdd(); });
    m_remove = Button(this, "Remove", [this] { OnRemove(); });
    m_classes = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(220, 140)));
    for (int item = 0; item < kSetItemCount; ++item)
        m_classes->Append(SetItemName(item));
    m_classes->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) { OnClassToggled(event.GetInt()); });
    // The check marks are the choice: a selection would only look like one.
    m_classes->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { m_classes->SetSelection(wxNOT_FOUND); });
    m_same = CheckBox(this, "Same classe(s) for all characters", true, [this] { OnSameToggled(); });
    m_aspectRatio = CheckBox(this, "Compare aspect ratio", reader.GetCompareAspectRatio(), [this] {
        m_frame.Reader().SetCompareAspectRatio(m_aspectRatio->IsChecked());
        m_frame.SourcePage().Segment();
    });
    m_matching = Choice(this, {"Rms", "Standard", "Normalized"}, reader.GetMatchingMode(), [this] {
        const int item = m_matching->GetSelection();
        if (item < 0)
            return;
        m_frame.Reader().SetMatchingMode(static_cast<EMatchingMode>(item));
        m_frame.SourcePage().Segment();
        m_matchingChanged = true;
    });
    m_shifting = Choice(this, {"Shift Chars", "Shift Text"}, reader.GetShiftingMode(), [this] {
        const int item = m_shifting->GetSelection();
        if (item < 0)
            return;
        m_frame.Reader().SetShiftingMode(static_cast<EShiftingMode>(item));
        m_frame.SourcePage().Segment();
        m_shiftingChanged = true;
    });
    m_shiftX = new CNumberEdit(
        this, {.minimum = 0, .value = double(reader.GetShiftXTolerance()), .clamp = true, .columns = 5});
    m_shiftY = new CNumberEdit(
        this, {.minimum = 0, .value = double(reader.GetShiftYTolerance()), .clamp = true, .columns = 5});
    m_shiftX->OnChange([this] { OnToleranceTyped(m_shiftX, m_shiftXChanged, &PkvEOCRRecoParamPage::SetShiftX); });
    m_shiftY->OnChange([this] { OnToleranceTyped(m_shiftY, m_shiftYChanged, &PkvEOCRRecoParamPage::SetShiftY); });
    m_add->Disable();
    m_remove->Disable();

    LayOut(this, Column({Row({Group("Characters", {Grow(m_characters), Row({m_add, m_remove})}),
                              Group("Classes", {Grow(m_classes)})}),
                         m_same, m_aspectRatio,
                         Table({{"Matching Mode", m_matching, "Shifting Mode", m_shifting},
                                {"Shift X Tolerance", m_shiftX, "Shift Y Tolerance", m_shiftY}})}));
    SetClassChecks(true);
    m_classes->Check(0, true);
    FillCharacterList();
}

std::vector<unsigned> PkvEOCRRecoParamPage::CharacterClasses() const
{
    return {m_characterClasses.begin(), m_characterClasses.begin() + m_count};
}

void PkvEOCRRecoParamPage::Initialise()
{
    m_initialised = true;
    ShowMatching();
    m_recordedAspectRatio = m_frame.Reader().GetCompareAspectRatio();
    m_same->SetValue(true);
    m_sameClasses = true;
    m_count = 0;
    m_current = -1;
    m_classes->Check(0, true);
    ReadClassChecks();
    FillCharacterList();
    ShowClassChecks();
    m_add->Disable();
    m_remove->Disable();
    m_allClassesState = true;
}

void PkvEOCRRecoParamPage::ShowMatching()
{
    const EOCR& reader = m_frame.Reader();
    m_matching->SetSelection(reader.GetMatchingMode());
    m_shifting->SetSelection(reader.GetShiftingMode());
    m_shiftX->SetValue(reader.GetShiftXTolerance());
    m_shiftY->SetValue(reader.GetShiftYTolerance());
    m_aspectRatio->SetValue(reader.GetCompareAspectRatio());
}

void PkvEOCRRecoParamPage::SetClassChecks(bool on)
{
    for (int item = 1; item < kSetItemCount; ++item)
        m_classes->Check(item, on);
}

uint32_t PkvEOCRRecoParamPage::CheckedSet() const
{
    if (m_classes->IsChecked(0))
        return kAllClasses;
    uint32_t classes = 0;
    for (int item = 1; item < kSetItemCount; ++item)
        if (m_classes->IsChecked(item))
            classes |= SetItemCode(item);
    return classes;
}

void PkvEOCRRecoParamPage::ReadClassChecks()
{
    if (m_same->IsChecked())
    {
        m_allClasses = CheckedSet();
        m_allChanged = true;
    }
    else if (m_current >= 0)
    {
        m_characterClasses[size_t(m_current)] = CheckedSet();
        m_perCharacterChanged = true;
    }
}

void PkvEOCRRecoParamPage::ShowClassChecks()
{
    for (int item = 0; item < kSetItemCount; ++item)
        m_classes->Check(item, false);
    if (!m_same->IsChecked() && m_current < 0)
        return;
    const uint32_t classes = m_same->IsChecked() ? m_allClasses : m_characterClasses[size_t(m_current)];
    if (classes == kAllClasses)
    {
        m_allClassesState = true;
        m_classes->Check(0, true);
        SetClassChecks(true);
        return;
    }
    for (int item = 1; item < kSetItemCount; ++item)
        m_classes->Check(item, (classes & SetItemCode(item)) != 0);
}

void PkvEOCRRecoParamPage::FillCharacterList()
{
    m_characters->Clear();
    if (m_same->IsChecked())
    {
        if (m_classes->IsChecked(0))
            m_characters->Append(wxString::Format("All characters : %s", SetItemName(0)));
        else
        {
            const std::string names = JoinSet(m_allClasses, ", ");
            m_characters->Append("All characters" + (names.empty() ? "" : " : " + names));
        }
        return;
    }
    for (int position = 0; position < m_count; ++position)
        m_characters->Append(CharacterLine(position, m_characterClasses[size_t(position)]));
}

void PkvEOCRRecoParamPage::OnClassToggled(int item)
{
    const bool allChecked = m_classes->IsChecked(0);
    if (item == 0 && allChecked && !m_allClassesState)
    {
        m_allClassesState = true;
        SetClassChecks(true);
    }
    else if (item == 0 && !allChecked && m_allClassesState)
    {
        m_allClassesState = false;
        SetClassChecks(false);
    }
    else if (allChecked)
    {
        m_allClassesState = false;
        m_classes->Check(0, false);
    }
    ReadClassChecks();
    FillCharacterList();
    if (!m_same->IsChecked() && m_current >= 0)
        m_characters->SetSelection(m_current);
}

void PkvEOCRRecoParamPage::OnCharacterPicked()
{
    if (m_same->IsChecked())
        return;
    m_current = m_characters->GetSelection();
    ShowClassChecks();
}

void PkvEOCRRecoParamPage::OnSameToggled()
{
    const bool same = m_same->IsChecked();
    m_sameClasses = same;
    m_add->Enable(!same);
    m_remove->Enable(!same);
    FillCharacterList();
    ShowClassChecks();
}

void PkvEOCRRecoParamPage::OnAdd()
{
    if (m_count >= kMaxCharacters)
        return;
    SetClassChecks(false);
    m_characterClasses[size_t(m_count)] = 0;
    ++m_count;
    m_perCharacterChanged = true;
    m_current = m_count - 1;
    FillCharacterList();
    ShowClassChecks();
    m_characters->SetSelection(m_current);
}

void PkvEOCRRecoParamPage::OnRemove()
{
    const int selected = m_characters->GetSelection();
    if (selected == wxNOT_FOUND || selected >= m_count)
        return;
    std::copy(m_characterClasses.begin() + selected + 1, m_characterClasses.begin() + m_count,
              m_characterClasses.begin() + selected);
    --m_count;
    m_perCharacterChanged = true;
    m_current = m_count > 0 ? 0 : -1;
    FillCharacterList();
    ShowClassChecks();
}

void PkvEOCRRecoParamPage::OnToleranceTyped(CNumberEdit* edit, bool& changed, void (PkvEOCRRecoParamPage::*apply)(int))
{
    if (edit->Edit()->IsEmpty())
        return;
    (this->*apply)(edit->GetValue());
    m_frame.SourcePage().Segment();
    changed = true;
}

void PkvEOCRRecoParamPage::SetShiftX(int pixels)
{
    m_frame.Reader().SetShiftXTolerance(pixels);
}

void PkvEOCRRecoParamPage::SetShiftY(int pixels)
{
    m_frame.Reader().SetShiftYTolerance(pixels);
}

void PkvEOCRRecoParamPage::ScriptClasses()
{
    ScriptGenerator::DeclareUIntVariable("ocrClasses");
    if (!m_initialised)
    {
        ScriptGenerator::EmitAssignEnum("ocrClasses", SetItemName(0));
        return;
    }
    if (!m_allChanged)
        return;
    ScriptGenerator::EmitAssignEnum("ocrClasses",
                                    m_classes->IsChecked(0) ? SetItemName(0) : SetExpression(m_allClasses));
    m_allChanged = false;
}

bool PkvEOCRRecoParamPage::ScriptChangedParameters()
{
    ScriptGenerator::DeclareStringVariable("recognizedChars");
    if (!m_initialised)
    {
        ScriptClasses();
        return false;
    }

    if (m_sameClasses)
        ScriptClasses();
    else if (m_perCharacterChanged)
    {
        if (!ScriptGenerator::IsDeclared("ocrClassesArray"))
            ScriptGenerator::DeclareTypedArray("ocrClassesArray");
        StringList texts;
        for (int position = 0; position < m_count; ++position)
            texts.push_back(SetExpression(m_characterClasses[size_t(position)]));
        if (!texts.empty())
            ScriptGenerator::FillVector("ocrClassesArray", texts);
        m_perCharacterChanged = false;
    }

    const EOCR& reader = m_frame.Reader();
    const std::string& name = m_frame.VariableName();
    bool changed = false;
    if (reader.GetCompareAspectRatio() != m_recordedAspectRatio)
    {
        m_recordedAspectRatio = reader.GetCompareAspectRatio();
        m_aspectRatio->SetValue(m_recordedAspectRatio);
        changed = true;
        ScriptGenerator::EmitSetProperty(name, "CompareAspectRatio", m_recordedAspectRatio);
    }
    if (std::exchange(m_matchingChanged, false))
        ScriptGenerator::EmitSetProperty(name, "MatchingMode", Arg::Enum(kMatchingModes[reader.GetMatchingMode()]));
    if (std::exchange(m_shiftingChanged, false))
        ScriptGenerator::EmitSetProperty(name, "ShiftingMode", Arg::Enum(kShiftingModes[reader.GetShiftingMode()]));
    if (std::exchange(m_shiftXChanged, false))
        ScriptGenerator::EmitSetProperty(name, "ShiftXTolerance", reader.GetShiftXTolerance());
    if (std::exchange(m_shiftYChanged, false))
        ScriptGenerator::EmitSetProperty(name, "ShiftYTolerance", reader.GetShiftYTolerance());
    return changed;
}

void PkvEOCRRecoParamPage::RefreshFromOCR()
{
    // A loaded font brings these settings, and its loading in the script stands for them.
    m_recordedAspectRatio = m_frame.Reader().GetCompareAspectRatio();
    m_matchingChanged = m_shiftingChanged = m_shiftXChanged = m_shiftYChanged = false;
    if (m_initialised)
        ShowMatching();
}

void PkvEOCRRecoParamPage::OnSetActive()
{
    if (!m_initialised)
        Initialise();
    m_frame.ShowObjects();
}

} // namespace Veltrane::TalvekStudio

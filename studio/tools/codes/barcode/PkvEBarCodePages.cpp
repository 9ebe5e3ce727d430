#include "tools/codes/barcode/PkvEBarCodePages.h"

#include "controls/Controls.h"
#include "controls/Edits.h"
#include "controls/NumberField.h"
#include "controls/NumberText.h"
#include "core/EException.h"
#include "core/Zarn.h"
#include "platform/StudioApp.h"
#include "platform/Text.h"
#include "shapes/EWorldShape.h"
#include "shell/kit/ImagePicker.h"
#include "tools/codes/CodeTexts.h"
#include "tools/codes/barcode/BarCodeSymbologies.h"
#include "tools/codes/barcode/PkvEBarCodeFrame.h"

#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;
using Detection = PkvEBarCodeFrame::Detection;

namespace
{

const wxColour kRed(255, 0, 0);
constexpr float kUnplacedFieldSide = 512; ///< Of the field in which the rectangle is first placed.

wxTextCtrl* ReadOnlyEdit(wxWindow* parent)
{
    return new wxTextCtrl(parent, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
}

ImagePicker* CreatePicker(wxWindow* page, PkvEBarCodeFrame& frame)
{
    auto* picker = new ImagePicker(page, "Source Image", {.type = ImageType::Gray, .fileButtons = true});
    picker->OnChange([&frame, picker](PkvImgDoc* previous) { frame.OnPicked(*picker, previous); });
    return picker;
}

bool IsLastChanged(const PkvImgDoc* document)
{
    return document && document == theApp().Documents().LastChanged();
}

/// The overlay comes on with the page; if it was on already, the reader has changed and is drawn anew.
void ShowOverlay(PkvEBarCodeFrame& frame)
{
    if (PkvImgDoc* document = frame.Document(); document && !document->EnableBarCodeMode())
        document->RefreshView();
}

} // namespace

DecodedSymbologyBlock::DecodedSymbologyBlock(wxWindow* page, PkvEBarCodeFrame& frame)
    : m_page(page), m_index(new CNumberEdit(page, {.minimum = 0, .maximum = 0, .spin = true, .columns = 4})),
      m_symbology(ReadOnlyEdit(page)), m_text(new CColorEdit(page, {}, wxTE_READONLY))
{
    m_index->OnChange([this, &frame] {
        if (!IsIncompleteNumber(m_index->Edit()->GetValue()))
            frame.ShowDecodedSymbology(m_index->GetValue());
    });
    Disable();
}

Item DecodedSymbologyBlock::InGroup() const
{
    return Group("Decoded Symbology", {Table({{"Index", m_index}, {"Symbology", Grow(m_symbology)}}), Grow(m_text)});
}

void DecodedSymbologyBlock::EnableIndex(int count)
{
    m_index->Enable();
    m_index->SetEditable(true);
    m_index->SetRange(0, count - 1);
    m_index->SetValue(0);
    m_symbology->Enable();
    m_text->Enable();
}

void DecodedSymbologyBlock::Disable()
{
    m_index->Disable();
    m_index->SetEditable(false);
    m_index->Clear();
    m_text->Disable();
    m_text->ChangeValue({});
    m_symbology->Disable();
    m_symbology->ChangeValue({});
}

void DecodedSymbologyBlock::ShowDecoded(const wxString& symbology, const wxString& text, bool failed)
{
    const wxColour& color = failed ? kRed : wxNullColour; // the theme's own text colour
    m_symbology->SetForegroundColour(color);
    m_symbology->ChangeValue(symbology);
    m_text->SetColoredText(color, text);
}

void DecodedSymbologyBlock::ShowMessage(const wxString& text)
{
    m_index->Disable();
    m_index->SetEditable(false);
    m_index->Clear();
    m_symbology->ChangeValue({});
    m_symbology->Disable();
    m_text->Enable();
    m_text->SetColoredText(kRed, text);
}

// AutoRead

PkvEBarCodeAutoreadPage::PkvEBarCodeAutoreadPage(PkvEBarCodeFrame& frame)
    : ToolPage(frame, "AutoRead"), m_barFrame(frame), m_picker(CreatePicker(this, frame)), m_decoded(this, frame)
{
    LayOut(this, Column({m_picker->InGroup(), m_decoded.InGroup()}));
}

void PkvEBarCodeAutoreadPage::OnSetActive()
{
    EBarCode& reader = m_barFrame.Reader();
    reader.SetDragable(false, true);
    reader.SetResizable(false, true);
    reader.SetRotatable(false);
    m_barFrame.SetMode(PkvEBarCodeFrame::Mode::AutoRead);
    m_barFrame.Detect(Detection::AutoRead);
    ShowOverlay(m_barFrame);
}

void PkvEBarCodeAutoreadPage::OnImageChanged()
{
    m_barFrame.ReadPage().Picker().OnImageChanged();
    if (m_picker->OnImageChanged())
        m_barFrame.Detect(Detection::AutoRead);
}

// Read

PkvEBarCodeReadPage::PkvEBarCodeReadPage(PkvEBarCodeFrame& frame)
    : ToolPage(frame, "Read"), m_barFrame(frame), m_picker(CreatePicker(this, frame)), m_decoded(this, frame)
{
    EBarCode& reader = m_barFrame.Reader();
    const auto onPair = [this](Pair& pair, const std::function<void(float, float)>& apply,
                               bool zeroIsIncomplete = false) {
        const auto typed = [this, &pair, apply, zeroIsIncomplete] {
            if (m_updating || !Complete({pair[0], pair[1]}))
                return;
            if (zeroIsIncomplete && (pair[0]->Edit()->GetValue() == "0" || pair[1]->Edit()->GetValue() == "0"))
                return;
            apply(pair[0]->GetValue(), pair[1]->GetValue());
            AfterEdit();
        };
        pair = {Field(typed), Field(typed)};
    };
    onPair(m_center, [&reader](float x, float y) { reader.SetCenterXY(x, y); });
    onPair(m_size, [&reader](float x, float y) { reader.SetSize(x, y); });
    onPair(m_readingCenter, [&reader](float x, float y) { reader.SetReadingCenter(x / 100, y / 100); });
    onPair(
        m_readingSize, [&reader](float x, float y) { reader.SetReadingSize(x / 100, y / 100); }, true);
    m_angle = Field([this, &reader] {
        if (m_updating || !Complete({m_angle}))
            return;
        reader.SetAngle(m_angle->GetValue());
        AfterEdit();
    });
    m_angleUnit = new wxStaticText(this, wxID_ANY, "(deg.)");
    m_outline = new wxRadioButton(this, wxID_ANY, "Outline", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_readingArea = new wxRadioButton(this, wxID_ANY, "Reading Area");
    m_outline->SetValue(true);
    m_outline->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { DragOutline(); });
    m_readingArea->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { DragReadingArea(); });

    const Item position = Group("Position", {Table({{"", "X", "Y"},
                                                    {"Center", m_center[0], m_center[1]},
                                                    {"Size", m_size[0], m_size[1]},
                                                    {"Angle", m_angle, m_angleUnit}})});
    const Item area = Group("Reading Area (%)", {Table({{"", "X", "Y"},
                                                        {"Center", m_readingCenter[0], m_readingCenter[1]},
                                                        {"Size", m_readingSize[0], m_readingSize[1]}})});
    for (auto [fields, name] : {std::pair{&m_center, "Center"},
                                {&m_size, "Size"},
                                {&m_readingCenter, "Reading Center"},
                                {&m_readingSize, "Reading Size"}})
    {
        (*fields)[0]->SetName(wxString(name) + " X");
        (*fields)[1]->SetName(wxString(name) + " Y");
    }
    LayOut(this, Row({Column({m_picker->InGroup(), m_decoded.InGroup()}),
                      Column({position, area, Group("Dragging", {m_outline, m_readingArea})})}));

    InitPlacement();
    reader.SetSelectable(true, true);
    reader.SetDraggingMode(EDraggingMode_Edges);
    UpdateAngleUnitLabel();
}

CFloatEdit* PkvEBarCodeReadPage::Field(const std::function<void()>& onTyped)
{
    auto* field = new CFloatEdit(this, {.minimum = -1e6, .maximum = 1e6, .columns = 7});
    field->OnChange(onTyped);
    return field;
}

bool PkvEBarCodeReadPage::Complete(std::initializer_list<CFloatEdit*> fields) const
{
    return std::ranges::none_of(fields,
                                [](CFloatEdit* field) { return IsIncompleteNumber(field->Edit()->GetValue()); });
}

void PkvEBarCodeReadPage::AfterEdit()
{
    m_barFrame.Detect(Detection::Read);
    m_barFrame.RedrawOverlay();
}

void PkvEBarCodeReadPage::InitPlacement()
{
    EBarCode& reader = m_barFrame.Reader();
    EShape* top = reader.GetTopMother();
    float width = kUnplacedFieldSide, height = kUnplacedFieldSide;
    if (const auto* world = dynamic_cast<const EWorldShape*>(top); world && m_barFrame.Document())
    {
        width = world->GetFieldWidth();
        height = world->GetFieldHeight();
    }
    const EPoint center = top ? top->SensorToLocal({width / 2, height / 2}) : EPoint{width / 2, height / 2};
    const float unit = RoundToNiceValue(std::min(width, height) / 4);
    reader.SetRectangle(ERectangle(center, 4 * unit, unit, 0));
    reader.SetSelected(true);
    UpdateFields();
}

void PkvEBarCodeReadPage::ClearDragging()
{
    EBarCode& reader = m_barFrame.Reader();
    reader.SetDragable(false, true);
    reader.SetSelected(false, true);
    reader.SetResizable(false, true);
    reader.SetRotatable(false);
}

void PkvEBarCodeReadPage::DragOutline()
{
    ClearDragging();
    EBarCode& reader = m_barFrame.Reader();
    reader.SetDragable(true);
    reader.SetSelected(true);
    reader.SetResizable(true);
    reader.SetRotatable(true);
    m_barFrame.RedrawOverlay();
}

void PkvEBarCodeReadPage::DragReadingArea()
{
    ClearDragging();
    if (EShape* area = m_barFrame.Reader().GetDaughter(0))
    {
        area->SetDragable(true);
        area->SetSelected(true);
        area->SetResizable(true);
    }
    m_barFrame.RedrawOverlay();
}

void PkvEBarCodeReadPage::UpdateFields()
{
    m_updating = true;
    const EBarCode& reader = m_barFrame.Reader();
    const auto show = [](CFloatEdit* field, float value) { field->Edit()->ChangeValue(ToWx(DefaultFloatText(value))); };
    show(m_center[0], reader.GetCenterX());
    show(m_center[1], reader.GetCenterY());
    show(m_size[0], reader.GetSizeX());
    show(m_size[1], reader.GetSizeY());
    // The direction in which the code reads, once one decoded; before, that of the rectangle.
    float angle = reader.GetAngle();
    if (reader.GetNumDecodedSymbologies() > 0)
        try
        {
            reader.GetDecodedAngle(angle);
        }
        catch (const EException&)
        {
            angle = reader.GetAngle();
        }
    show(m_angle, angle);
    show(m_readingCenter[0], reader.GetReadingCenterX() * 100);
    show(m_readingCenter[1], reader.GetReadingCenterY() * 100);
    show(m_readingSize[0], reader.GetReadingSizeX() * 100);
    show(m_readingSize[1], reader.GetReadingSizeY() * 100);
    m_updating = false;
}

void PkvEBarCodeReadPage::UpdateAngleUnitLabel()
{
    constexpr const char* kUnits[] = {"(rev.)", "(rad.)", "(deg.)", "(grad.)"};
    const int unit = Zarn::GetAngleUnit();
    if (unit >= 0 && unit < 4)
        m_angleUnit->SetLabel(kUnits[unit]);
    UpdateFields();
}

void PkvEBarCodeReadPage::OnSetActive()
{
    m_outline->GetValue() ? DragOutline() : DragReadingArea();
    m_barFrame.SetMode(PkvEBarCodeFrame::Mode::Read);
    m_barFrame.Detect(Detection::Read);
    ShowOverlay(m_barFrame);
}

void PkvEBarCodeReadPage::OnImageChanged()
{
    m_barFrame.AutoreadPage().Picker().OnImageChanged();
    if (m_picker->OnImageChanged())
        m_barFrame.Detect(Detection::Read);
}

// Symbologies

PkvEBarCodeSymbologiesPage::PkvEBarCodeSymbologiesPage(PkvEBarCodeFrame& frame)
    : ToolPage(frame, "Symbologies"), m_barFrame(frame)
{
    m_standard = CreateBoxes(StandardSymbologyBoxes());
    m_additional = CreateBoxes(AdditionalSymbologyBoxes());
    wxButton* toggleStandard = Button(this, "Toggle All", [this] { ToggleAll(m_standard); });
    toggleStandard->SetName("Toggle All Standard");
    wxButton* toggleAdditional = Button(this, "Toggle All", [this] { ToggleAll(m_additional); });
    toggleAdditional->SetName("Toggle All Additional");
    m_verifyChecksum = CheckBox(this, "Verify Checksum", false, [this] {
        m_barFrame.Reader().SetVerifyChecksum(m_verifyChecksum->GetValue());
        m_barFrame.Detect(Detection::Symbologies);
    });

    std::vector<Item> standard(m_standard.begin(), m_standard.end());
    standard.emplace_back(toggleStandard);
    std::vector<Item> columns[2];
    for (std::size_t index = 0; index < m_additional.size(); ++index)
        if (!AdditionalSymbologyBoxes()[index].hidden)
            columns[index < 12 ? 0 : 1].emplace_back(m_additional[index]);
    for (std::size_t index = 0; index < m_additional.size(); ++index)
        if (AdditionalSymbologyBoxes()[index].hidden)
            m_additional[index]->Hide(); // not offered, though Toggle All still turns them over
    LayOut(this, Column({Row({Group("Standard", standard),
                              Group("Additional", {Row({Column(columns[0]), Column(columns[1])}), toggleAdditional})}),
                         m_verifyChecksum}));
    ShowMasks();
}

std::vector<wxCheckBox*> PkvEBarCodeSymbologiesPage::CreateBoxes(std::span<const SymbologyBox> boxes)
{
    std::vector<wxCheckBox*> created;
    for (const SymbologyBox& box : boxes)
        created.push_back(CheckBox(this, box.caption, false, [this] { m_barFrame.Detect(Detection::Symbologies); }));
    return created;
}

void PkvEBarCodeSymbologiesPage::ToggleAll(const std::vector<wxCheckBox*>& boxes)
{
    for (wxCheckBox* box : boxes)
        box->SetValue(!box->GetValue());
    m_barFrame.Detect(Detection::Symbologies);
}

namespace
{

std::uint32_t MaskOf(const std::vector<wxCheckBox*>& boxes, std::span<const SymbologyBox> table,
                     std::uint32_t familyBit)
{
    std::uint32_t mask = 0;
    for (std::size_t index = 0; index < boxes.size(); ++index)
        if (boxes[index]->GetValue())
            mask |= table[index].bit;
    return mask ? mask | familyBit : 0;
}

void CheckFromMask(const std::vector<wxCheckBox*>& boxes, std::span<const SymbologyBox> table, std::uint32_t mask)
{
    for (std::size_t index = 0; index < boxes.size(); ++index)
        boxes[index]->SetValue((mask & table[index].bit) != 0);
}

} // namespace

std::uint32_t PkvEBarCodeSymbologiesPage::GetStandardMask() const
{
    return MaskOf(m_standard, StandardSymbologyBoxes(), kStandardFamilyBit);
}

std::uint32_t PkvEBarCodeSymbologiesPage::GetAdditionalMask() const
{
    return MaskOf(m_additional, AdditionalSymbologyBoxes(), kAdditionalFamilyBit);
}

void PkvEBarCodeSymbologiesPage::ShowMasks()
{
    const EBarCode& reader = m_barFrame.Reader();
    CheckFromMask(m_standard, StandardSymbologyBoxes(), reader.GetStandardSymbologies());
    CheckFromMask(m_additional, AdditionalSymbologyBoxes(), reader.GetAdditionalSymbologies());
    m_verifyChecksum->SetValue(reader.GetVerifyChecksum());
}

void PkvEBarCodeSymbologiesPage::OnImageChanged()
{
    if (IsLastChanged(m_barFrame.Document()))
        m_barFrame.Detect(Detection::Symbologies);
}

// Results

PkvEBarCodeResultsPage::PkvEBarCodeResultsPage(PkvEBarCodeFrame& frame)
    : ToolPage(frame, "Results"), m_barFrame(frame),
      m_list(new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxLC_SINGLE_SEL))
{
    m_list->SetName("Results");
    m_list->AppendColumn("Symbology", wxLIST_FORMAT_CENTRE);
    m_list->AppendColumn("Result", wxLIST_FORMAT_CENTRE);
    for (int column = 0; column < 2; ++column)
        m_list->SetColumnWidth(column, wxLIST_AUTOSIZE_USEHEADER);
    m_list->SetMinSize(FromDIP(wxSize(300, 200)));
    LayOut(this, Column({Grow(m_list)}));
}

void PkvEBarCodeResultsPage::OnImageChanged()
{
    if (IsLastChanged(m_barFrame.Document()))
        m_barFrame.Detect(Detection::Results);
}

} // namespace Veltrane::TalvekStudio

#include "operations/color/PkvEColorSetGainOffsetDlg.h"

#include <wx/stattext.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

constexpr NumberFormat SliderFormat(double minimum, double maximum, double value)
{
    return {.minimum = minimum,
            .maximum = maximum,
            .value = value,
            .decimals = 3,
            .slider = true,
            .sliderScale = 1000,
            .columns = 8};
}

constexpr NumberFormat kGain = SliderFormat(0, 2, 1);

void SetToolTips(CFloatEdit* field, const wxString& quantity, int component)
{
    const wxString target = wxString::Format(" for Component %d", component), value = quantity + " Value" + target;
    field->SetToolTips("Current " + value, quantity + target, "Minimum " + value, "Maximum " + value);
}

} // namespace

PkvEColorSetGainOffsetDlg::PkvEColorSetGainOffsetDlg(const WindowSite& site)
    : ZarnDialog(site, "Error while performing ClrTransform !"), m_lookups(new LookupPicker(this)),
      m_system(new ColorSystemChoice(this, nullptr, [this] { ResetComponents(); })), m_components{CreateComponent(0),
                                                                                                  CreateComponent(1),
                                                                                                  CreateComponent(2)}
{
    SetTitle("Adjust Gain / Offset");
    for (ImagePicker* picker : {AddSource({.type = ImageType::Color}), AddDestination({.type = ImageType::Color})})
        picker->OnChange([this](PkvImgDoc*) { UpdatePreview(); });
    m_lookups->OnPicked([this] { OnAdjusted(); });
    m_lookups->OnCreated([this] { OnAdjusted(); });
    ResetComponents();

    const auto heading = [](const char* text) { return Grow(Row({Stretch(), text, Stretch()})); };
    std::vector<std::vector<Item>> rows{{{}, heading("Gain"), heading("Offset")}};
    for (const Component& component : m_components)
        rows.push_back({Row({component.name}), component.gain, component.offset});
    wxButton* reset = Button(
        this, "Reset", [this] { ResetComponents(); }, "Restore initial values");
    SetContents(Column({Row({Grow(m_source->InGroup()), Grow(m_destination->InGroup({SameAsSourceBox()}))}),
                        Row({"Color Lookup", Grow(m_lookups), "Color System", m_system, reset}), Table(rows)}));
}

PkvEColorSetGainOffsetDlg::Component PkvEColorSetGainOffsetDlg::CreateComponent(int index)
{
    Component component{new wxStaticText(this, wxID_ANY, {}), new CFloatEdit(this, kGain),
                        new CFloatEdit(this, SliderFormat(0, 1, 0)), nullptr};
    component.ramp = component.offset->AddRamp();
    SetToolTips(component.gain, "Gain", index);
    SetToolTips(component.offset, "Offset", index);
    component.gain->OnChange([this] { OnAdjusted(); });
    component.offset->OnChange([this] { OnAdjusted(); });

    int widest = 0;
    for (const ColorSystemInfo& system : OfferedColorSystems())
        widest = std::max(widest, GetTextExtent(system.components[index].name).x);
    component.name->SetMinSize({widest, wxDefaultCoord});
    return component;
}

void PkvEColorSetGainOffsetDlg::ResetComponents()
{
    const ColorSystemInfo& system = m_system->System();
    for (int index = 0; index < kColorComponents; ++index)
    {
        const Component& component = m_components[index];
        const ColorComponentInfo& info = system.components[index];
        component.name->SetLabel(info.name);
        component.gain->Init(kGain);
        component.offset->Init(SliderFormat(info.minimum, info.maximum, 0));
        component.ramp->SetColors(system.RampOf(index));
    }
    OnAdjusted();
}

void PkvEColorSetGainOffsetDlg::OnAdjusted()
{
    m_prepared = nullptr;
    if (m_lookups->Chosen() && PrepareLookup())
        UpdatePreview();
}

bool PkvEColorSetGainOffsetDlg::PrepareLookup()
{
    PkvEColorLookUpFrame& window = *m_lookups->Chosen();
    const EColorSystem system = m_system->System().code;
    std::vector<float> values;
    for (const Component& component : m_components)
        values.insert(values.end(), {component.gain->GetValue(), component.offset->GetValue()});
    ScriptArguments arguments{Arg::Enum(ColorSystemName(system))};
    arguments.insert(arguments.end(), values.begin(), values.end());

    const auto fill = [&] {
        window.Lookup().AdjustGainOffset(system, values[0], values[1], values[2], values[3], values[4], values[5]);
    };
    return RunReported("Error while performing EColorLookup::AdjustGainOffset !", [&] {
        window.Prepare(LookupPreparation::GainOffset, fill, "AdjustGainOffset", arguments);
        m_prepared = &window;
    });
}

void PkvEColorSetGainOffsetDlg::UpdatePreview()
{
    PkvEColorLookUpFrame* window = m_lookups->Chosen();
    if (!IsShown() || !window || !Source() || !Destination())
        return m_preview.Hide();
    if ((window != m_prepared || !window->Holds(LookupPreparation::GainOffset)) && !PrepareLookup())
        return m_preview.Hide();
    m_preview.ShowIn(m_destination->Document(), Source<EROIC24>(),
                     [&](EROIC24* standIn) { window->Lookup().Transform(Source<EROIC24>(), standIn); });
}

void PkvEColorSetGainOffsetDlg::OnImageChanged()
{
    ZarnDialog::OnImageChanged();
    // In the background it would take the lookup back from the dialog that has just used it.
    if (IsActive())
        UpdatePreview();
}

void PkvEColorSetGainOffsetDlg::OnColorLookupListChanged()
{
    if (!m_lookups->Chosen())
        m_preview.Hide();
    m_lookups->OnColorLookupListChanged();
}

void PkvEColorSetGainOffsetDlg::Execute()
{
    if (!m_lookups->CheckChosen() || !PrepareLookup() || !SizeDestination())
        return;
    PkvEColorLookUpFrame& window = *m_lookups->Chosen();
    window.RecordPreparation();
    RunAndRecord(
        "Transform", [&] { window.Lookup().Transform(Source<EROIC24>(), Destination<EROIC24>()); },
        [&] { window.RecordTransform(SourceArgument(), DestinationArgument()); });
}

} // namespace Veltrane::TalvekStudio

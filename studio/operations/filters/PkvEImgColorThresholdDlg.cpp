#include "operations/filters/PkvEImgColorThresholdDlg.h"

#include "controls/Ramp.h"
#include "core/EException.h"
#include "documents/view/ThresholdTargets.h"
#include "imaging/color/ColorSystems.h"
#include "imaging/point/Arithmetic.h"
#include "imaging/point/Thresholds.h"
#include "operations/WarningBox.h"
#include "platform/StudioApp.h"

#include <wx/stattext.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

constexpr int kComponentCount = 3;

/// The edits show what the slider and the spin set; they take no typing.
NumberFormat ComponentFormat(int value)
{
    return {.maximum = 255,
            .value = static_cast<double>(value),
            .spin = true,
            .slider = true,
            .readOnly = true,
            .columns = 3};
}

/// The colour of a pixel in a system, quantized as the threshold compares it; nothing for a system without one.
std::optional<EC24> ConvertPixel(EColorSystem system, EC24 pixel)
{
    const EColorValue rgb = ZarnColor::DequantizeRgb(pixel);
    switch (system)
    {
    case EColorSystem_Rgb: return ZarnColor::QuantizeRgb(rgb);
    case EColorSystem_Ish: return ZarnColor::QuantizeIsh(ZarnColor::RgbToIsh(rgb));
    case EColorSystem_Lsh: return ZarnColor::QuantizeIsh(ZarnColor::RgbToLsh(rgb));
    case EColorSystem_Vsh: return ZarnColor::QuantizeIsh(ZarnColor::RgbToVsh(rgb));
    case EColorSystem_Xyz: return ZarnColor::QuantizeXyz(ZarnColor::RgbToXyz(rgb));
    case EColorSystem_Lab: return ZarnColor::QuantizeLab(ZarnColor::RgbToLab(rgb));
    case EColorSystem_Luv: return ZarnColor::QuantizeLab(ZarnColor::RgbToLuv(rgb));
    case EColorSystem_Lch: return ZarnColor::QuantizeLch(ZarnColor::RgbToLch(rgb));
    case EColorSystem_Yuv: return ZarnColor::QuantizeYuv(ZarnColor::RgbToYuv(rgb));
    case EColorSystem_Yiq: return ZarnColor::QuantizeYuv(ZarnColor::RgbToYiq(rgb));
    case EColorSystem_Ysh: return ZarnColor::QuantizeIsh(ZarnColor::RgbToYsh(rgb));
    default: return {};
    }
}

/// The labels keep one width for the names of every system.
int WidestComponentName(const wxWindow& label)
{
    int widest = 0;
    for (const ColorSystemInfo& system : OfferedColorSystems())
        for (const ColorComponentInfo& component : system.components)
            widest = std::max(widest, label.GetTextExtent(component.name).x);
    return widest;
}

std::string PixelText(const char* name, EC24 pixel)
{
    return std::string(name) + "::EC24(" + std::to_string(pixel.C0) + "," + std::to_string(pixel.C1) + "," +
           std::to_string(pixel.C2) + ")";
}

} // namespace

PkvEImgColorThresholdDlg::PkvEImgColorThresholdDlg(const WindowSite& site)
    : ZarnDialog(site, "Error while performing ZarnImage::Threshold !"), m_lookups(new LookupPicker(this)),
      m_system(new ColorSystemChoice(this, m_lookups, [this] { OnColorSystemChosen(); })),
      m_previewMode(CheckBox(this, "Preview Mode", true, [this] { OnPreviewModeToggled(); }))
{
    AddSource({.type = ImageType::Color}, "Source Image (Color)");
    AddDestination({.type = ImageType::Gray}, "Destination Image (Gray Scale)");
    m_source->OnChange([this](PkvImgDoc* previous) { OnSourceChanged(previous); });
    m_destination->OnChange([this](PkvImgDoc* previous) { OnDestinationChanged(previous); });
    m_lookups->OnPicked([this] { UpdatePreview(); });
    m_lookups->OnCreated([this] { UpdatePreview(); });
    m_previewMode->SetToolTip("View thresholded source image");
    m_system->SetName("Color System");

    std::vector<std::vector<Item>> rows;
    rows.push_back({"", "Threshold Value", "Tolerance"});
    for (int index = 0; index < kComponentCount; ++index)
    {
        Component& component = m_components[index];
        component.label = new wxStaticText(this, wxID_ANY, wxEmptyString);
        component.label->SetMinSize({WidestComponentName(*component.label), -1});
        component.value = new CNumberEdit(this, ComponentFormat(m_values[index]));
        component.tolerance = new CNumberEdit(this, ComponentFormat(m_tolerances[index]));
        component.value->SetName(wxString::Format("Value %d", index));
        component.tolerance->SetName(wxString::Format("Tolerance %d", index));
        // The misspelling is that of the first slider's tip alone.
        const wxString valueTip = wxString::Format("Threshold value for Component %d", index);
        const wxString toleranceTip = wxString::Format("Threshold tolerance for Component %d", index);
        component.value->SetToolTips(valueTip, index == 0 ? wxString("Threshold value for Componentt 0") : valueTip, {},
                                     {});
        component.tolerance->SetToolTips(toleranceTip, toleranceTip, {}, {});
        component.ramp = component.value->AddRamp();
        for (CNumberEdit* field : {component.value, component.tolerance})
            field->OnChange([this] {
                SyncFromSpins();
                UpdatePreview();
            });
        rows.push_back({component.label, Grow(component.value), Grow(component.tolerance)});
    }

    SetContents(Column({Row({Grow(m_source->InGroup({m_previewMode})), Grow(m_destination->InGroup())}), Table(rows),
                        Row({"Color Lookup", Grow(m_lookups), "Color System", m_system})}));
    OnColorSystemChosen();
    GetThresholdTargets().colorThreshold = [this](EC24 pixel) { return SetValuesFromPixel(pixel); };
}

PkvEImgColorThresholdDlg::~PkvEImgColorThresholdDlg()
{
    GetThresholdTargets().colorThreshold = nullptr;
}

EC24 PkvEImgColorThresholdDlg::Minimum() const
{
    std::array<uint8_t, kComponentCount> bound{};
    for (int index = 0; index < kComponentCount; ++index)
        bound[index] = static_cast<uint8_t>(std::max(m_values[index] - m_tolerances[index], 0));
    return EC24(bound[0], bound[1], bound[2]);
}

EC24 PkvEImgColorThresholdDlg::Maximum() const
{
    std::array<uint8_t, kComponentCount> bound{};
    for (int index = 0; index < kComponentCount; ++index)
        bound[index] = static_cast<uint8_t>(std::min(m_values[index] + m_tolerances[index], 255));
    return EC24(bound[0], bound[1], bound[2]);
}

void PkvEImgColorThresholdDlg::SyncFromSpins()
{
    for (int index = 0; index < kComponentCount; ++index)
    {
        m_values[index] = m_components[index].value->GetValue();
        m_tolerances[index] = m_components[index].tolerance->GetValue();
    }
}

// The values keep their numbers in the new system.
void PkvEImgColorThresholdDlg::OnColorSystemChosen()
{
    const ColorSystemInfo& system = m_system->System();
    for (int index = 0; index < kComponentCount; ++index)
        m_components[index].label->SetLabel(system.components[index].name);
    ShowComponentBitmaps();
    UpdatePreview();
}

void PkvEImgColorThresholdDlg::ShowComponentBitmaps()
{
    for (int index = 0; index < kComponentCount; ++index)
        m_components[index].ramp->SetColors(m_system->System().RampOf(index));
}

const EColorLookup* PkvEImgColorThresholdDlg::Lookup() const
{
    return m_system->System().IsRgb() ? nullptr : &m_lookups->Chosen()->Lookup();
}

bool PkvEImgColorThresholdDlg::PrepareColorLookup(bool record)
{
    const ColorSystemInfo& system = m_system->System();
    if (system.IsRgb())
        return true;
    PkvEColorLookUpFrame* frame = m_lookups->Chosen();
    if (!frame)
        return false;
    frame->PrepareFromRgb(system.code);
    if (record)
        frame->RecordPreparation();
    return true;
}

bool PkvEImgColorThresholdDlg::SetValuesFromPixel(EC24 pixel)
{
    const std::optional<EC24> converted = ConvertPixel(m_system->System().code, pixel);
    if (!converted)
        return false;
    m_values = {converted->C0, converted->C1, converted->C2};
    for (int index = 0; index < kComponentCount; ++index)
        m_components[index].value->SetValue(m_values[index]);
    SyncFromSpins();
    UpdatePreview();
    return true;
}

void PkvEImgColorThresholdDlg::UpdatePreview()
try
{
    if (!IsShown() || !PrepareColorLookup(false))
        return;
    const EROIC24* source = Source<EROIC24>();
    const EColorLookup* lookup = Lookup();
    if (source && m_previewMode->IsChecked())
        ShowSourcePreview(*source, lookup);

    PkvImgDoc* destination = m_destination->Document();
    if (!source || !destination)
        return;
    // Only the mask takes the source's size: the destination itself stays as it is until Execute.
    if (!m_maskPreview.HasSameSize(source))
        m_maskPreview.SetSize(source->GetWidth(), source->GetHeight());
    ZarnImage::Threshold(source, &m_maskPreview, Minimum(), Maximum(), lookup);
    if (destination->GetPreviewImage() != &m_maskPreview)
        destination->SetPreviewBW8(true, &m_maskPreview);
    destination->RefreshView();
}
catch (const EException& exception)
{
    ShowWarningBox(exception.What());
}

// The whole of the source's image, with the kept colours of the source on black in its place.
void PkvEImgColorThresholdDlg::ShowSourcePreview(const EROIC24& source, const EColorLookup* lookup)
{
    const auto* top = dynamic_cast<const EROIC24*>(source.GetTopParent());
    if (!top)
        return;
    m_colorPreview.SetSize(top->GetWidth(), top->GetHeight());
    ZarnImage::Oper(EArithmeticLogicOperation_Copy, top, &m_colorPreview);
    m_previewRoi.Attach(&m_colorPreview, source.GetTotalOrgX(), source.GetTotalOrgY(), source.GetWidth(),
                        source.GetHeight());
    EImageBW8 mask(source.GetWidth(), source.GetHeight());
    ZarnImage::Threshold(&source, &mask, Minimum(), Maximum(), lookup);
    ZarnImage::Oper(EArithmeticLogicOperation_Copy, EC24(0, 0, 0), &m_previewRoi);
    ZarnImage::Oper(EArithmeticLogicOperation_SetNonZero, &mask, &source, &m_previewRoi);

    PkvImgDoc& document = *m_source->Document();
    if (document.GetPreviewImage() != &m_colorPreview)
        document.SetPreviewC24(true, &m_colorPreview);
    document.SetColorThresholdMode(true);
    document.RefreshView();
}

void PkvEImgColorThresholdDlg::HideSourcePreview(PkvImgDoc* document)
{
    if (!document)
        return;
    if (document->GetPreviewImage() == &m_colorPreview)
        document->SetPreviewC24(false, nullptr);
    document->SetColorThresholdMode(false);
}

void PkvEImgColorThresholdDlg::HideMaskPreview(PkvImgDoc* document)
{
    if (document && document->GetPreviewImage() == &m_maskPreview)
        document->SetPreviewBW8(false, nullptr);
}

void PkvEImgColorThresholdDlg::OnPreviewModeToggled()
{
    if (m_previewMode->IsChecked())
        return UpdatePreview();
    if (PkvImgDoc* source = m_source->Document())
    {
        if (source->GetPreviewImage() == &m_colorPreview)
            source->SetPreviewC24(false, nullptr);
        source->SetColorThresholdMode(true); // clicks still pick colours
    }
}

void PkvEImgColorThresholdDlg::OnSourceChanged(PkvImgDoc* previous)
{
    PkvImgDoc* current = m_source->Document();
    m_previewMode->Enable(current != nullptr);
    if (previous != current)
        HideSourcePreview(previous);
    if (current && IsShown())
        current->SetColorThresholdMode(true);
    UpdatePreview();
}

void PkvEImgColorThresholdDlg::OnDestinationChanged(PkvImgDoc* previous)
{
    if (previous != m_destination->Document())
        HideMaskPreview(previous);
    UpdatePreview();
}

void PkvEImgColorThresholdDlg::OnImageListChanged()
{
    ZarnDialog::OnImageListChanged();
    m_previewMode->Enable(m_source->Document() != nullptr);
    UpdatePreview();
}

void PkvEImgColorThresholdDlg::OnImageChanged()
{
    ZarnDialog::OnImageChanged();
    const bool hasSource = m_source->Document() != nullptr;
    m_previewMode->Enable(hasSource);
    if (!hasSource)
        HideMaskPreview(m_destination->Document());
    UpdatePreview();
}

void PkvEImgColorThresholdDlg::OnColorLookupListChanged()
{
    m_lookups->OnColorLookupListChanged();
    UpdatePreview();
}

void PkvEImgColorThresholdDlg::OnActivated()
{
    GetThresholdTargets().colorThreshold = [this](EC24 pixel) { return SetValuesFromPixel(pixel); };
    m_previewMode->Enable(m_source->Document() != nullptr);
    UpdatePreview();
}

void PkvEImgColorThresholdDlg::OnClosing()
{
    HideMaskPreview(m_destination->Document());
    HideSourcePreview(m_source->Document());
    GetThresholdTargets().colorThreshold = nullptr;
}

void PkvEImgColorThresholdDlg::Execute()
{
    const EC24 minimum = Minimum(), maximum = Maximum();
    if (!PrepareColorLookup(true))
    {
        RefuseOperation("You must select a EColorLookup !");
        return;
    }
    const EColorLookup* lookup = Lookup();
    ScriptArguments arguments{SourceArgument(), DestinationArgument(), Arg::Pixel(PixelText("minC24", minimum)),
                              Arg::Pixel(PixelText("maxC24", maximum))};
    if (lookup)
        arguments.push_back(m_lookups->Chosen()->Argument());

    PkvImgDoc* destination = m_destination->Document();
    HideMaskPreview(destination); // or the sizing would find the mask
    const bool done = Run(
        "ZarnImage::Threshold",
        [&] { ZarnImage::Threshold(Source<EROIC24>(), Destination<EROIBW8>(), minimum, maximum, lookup); }, arguments,
        lookup ? "ZarnImage::ThresholdC24Lookup" : "ZarnImage::ThresholdC24");
    if (done)
        HideMaskPreview(m_destination->Document());
}

} // namespace Veltrane::TalvekStudio

#include "operations/transforms/PkvEImgRegisterDlg.h"

#include "core/EException.h"
#include "imaging/point/Arithmetic.h"
#include "imaging/transforms/Resampling.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

enum Mode
{
    kTwoPivots,
    kThreePivots
};

/// The centre, a point to its right and one above it, as multiples of the centre's coordinates.
constexpr float kDefaultPivots[][2] = {{1, 1}, {1.75f, 1}, {1, 0.25f}};

} // namespace

PkvEImgRegisterDlg::PkvEImgRegisterDlg(const WindowSite& site)
    : TransformDialog(site, "Error while performing ZarnImage::Register !", /*withRois=*/true),
      m_mode(this, {"Two Pivots", "Three Pivots"}, kThreePivots, [this] { OnModeChanged(); }),
      m_allowScaling(CheckBox(this, "Allow Scaling", false, [this] { UpdatePreview(); })),
      m_interpolation(Choice(this, {"0", "4", "8"}, 0, [this] { UpdatePreview(); }))
{
    m_source->SetPickFilter([this](const PkvImgDoc& picked) { return CanPair(picked, *m_destination); });
    wxButton* reset = Button(this, "Reset Pivots", [this] { ResetPivots(); });
    SetContents(Column(
        {Row({Grow(Column({m_source->InGroup(), Group("Source Pivots", {CreatePivotEdits(kSource)})})),
              Grow(Column({m_destination->InGroup(), Group("Destination Pivots", {CreatePivotEdits(kDestination)})}))}),
         Row({m_mode[kTwoPivots], m_mode[kThreePivots], m_allowScaling}),
         Row({"Interpolation bits", m_interpolation, Stretch(), reset})}));
    OnModeChanged();
}

Item PkvEImgRegisterDlg::CreatePivotEdits(Side side)
{
    std::vector<std::vector<Item>> rows;
    for (int index = 0; Pivot & pivot : m_pivots[side])
    {
        for (Coordinate* coordinate : {&pivot.x, &pivot.y})
        {
            coordinate->edit = new CFloatEdit(this, {.decimals = 1});
            coordinate->edit->OnChange([this, coordinate] {
                coordinate->value = coordinate->edit->GetValue();
                UpdatePreview();
            });
        }
        rows.push_back(
            {wxString::Format("X%d", index), Grow(pivot.x.edit), wxString::Format("Y%d", index), Grow(pivot.y.edit)});
        ++index;
    }
    return Table(rows);
}

int PkvEImgRegisterDlg::PivotCount() const
{
    return m_mode.GetSelection() == kThreePivots ? kMaxPivots : kMaxPivots - 1;
}

// The source's view shows the whole of its image, the destination's only the preview.
wxRealPoint PkvEImgRegisterDlg::OriginInView(Side side) const
{
    return side == kSource && Source() ? wxRealPoint(Source()->GetTotalOrgX(), Source()->GetTotalOrgY())
                                       : wxRealPoint();
}

wxRealPoint PkvEImgRegisterDlg::GetPivot(Side side, int index) const
{
    const Pivot& pivot = m_pivots[side].at(index);
    return OriginInView(side) + wxRealPoint(pivot.x.value, pivot.y.value);
}

void PkvEImgRegisterDlg::MovePivot(Side side, int index, wxRealPoint position)
{
    const wxRealPoint inRoi = position - OriginInView(side);
    Pivot& pivot = m_pivots[side].at(index);
    pivot.x.value = static_cast<float>(inRoi.x);
    pivot.y.value = static_cast<float>(inRoi.y);
    UpdatePreview();
    ShowPivots();
}

void PkvEImgRegisterDlg::OnModeChanged()
{
    const bool three = PivotCount() == kMaxPivots;
    for (const auto& pivots : m_pivots)
    {
        pivots.back().x.edit->Enable(three);
        pivots.back().y.edit->Enable(three);
    }
    m_allowScaling->Enable(!three);
    UpdatePreview();
}

void PkvEImgRegisterDlg::ResetPivots()
{
    for (const auto& [side, image] : {std::pair{kSource, Source()}, {kDestination, Destination()}})
    {
        const wxPoint centre = image ? wxPoint(image->GetWidth() / 2, image->GetHeight() / 2) : wxPoint();
        for (int index = 0; index < kMaxPivots; ++index)
        {
            m_pivots[side][index].x.value = kDefaultPivots[index][0] * static_cast<float>(centre.x);
            m_pivots[side][index].y.value = kDefaultPivots[index][1] * static_cast<float>(centre.y);
        }
    }
    UpdatePreview();
    ShowPivots();
}

void PkvEImgRegisterDlg::ShowPivots()
{
    for (const auto& pivots : m_pivots)
        for (const Pivot& pivot : pivots)
        {
            pivot.x.edit->SetValue(pivot.x.value);
            pivot.y.edit->SetValue(pivot.y.value);
        }
}

void PkvEImgRegisterDlg::OnSourceChanged(PkvImgDoc* previous)
{
    if (previous && previous == m_source->Document())
        return UpdatePreview();
    if (previous)
        previous->SetRegisterPointsMode(false);
    ResetPivots();
    ShowPoints();
}

void PkvEImgRegisterDlg::OnDestinationChanged(PkvImgDoc* previous)
{
    HidePreview(previous);
    if (!previous || previous != m_destination->Document())
        ResetPivots();
    ShowPreview();
}

void PkvEImgRegisterDlg::OnImageChanged()
{
    if (m_source->OnImageChanged())
        ResetPivots();
    if (m_destination->OnImageChanged())
        UpdatePreview(); // its size may have changed
}

void PkvEImgRegisterDlg::OnActivated()
{
    ShowPoints();
    ShowPreview();
}

void PkvEImgRegisterDlg::OnClosing()
{
    if (Source())
        m_source->Document()->SetRegisterPointsMode(false);
    HidePreview(m_destination->Document());
}

void PkvEImgRegisterDlg::ShowPoints()
{
    if (IsShown() && Source())
        m_source->Document()->SetRegisterPointsMode(true);
}

void PkvEImgRegisterDlg::ShowPreview()
{
    PkvImgDoc* document = m_destination->Document();
    if (!IsShown() || !document)
        return;
    UpdatePreview();
    if (!document->GetRegisterPreview())
        document->SetRegisterPreview(
            true, IsOfType(*document, ImageType::Color) ? static_cast<EBaseROI*>(&m_colorPreview) : &m_greyPreview);
}

// Another window may have put up its own since.
void PkvEImgRegisterDlg::HidePreview(PkvImgDoc* document)
{
    const EBaseROI* shown = document ? document->GetPreviewImage() : nullptr;
    if (shown == &m_greyPreview || shown == &m_colorPreview)
        document->SetRegisterPreview(false, nullptr);
}

void PkvEImgRegisterDlg::UpdatePreview()
{
    if (!IsShown())
        return;
    if (m_destination->Type() == ImageType::Color)
        RenderPreview(m_colorPreview);
    else if (m_destination->Type() == ImageType::Gray)
        RenderPreview(m_greyPreview);
    for (PkvImgDoc* document : {m_destination->Document(), m_source->Document()})
        if (document)
            document->RefreshView();
}

template <class Pixel>
void PkvEImgRegisterDlg::RenderPreview(EImage<Pixel>& preview)
try
{
    const auto* source = Source<EROI<Pixel>>();
    if (!source || !preview.HasSameSize(Destination()))
    {
        preview.SetSize(Destination());
        ZarnImage::Fill(&preview, Pixel());
    }
    if (source)
        Register<EROI<Pixel>>(source, &preview);
}
catch (const EException&)
{
    // Pivots often lie on one line while the user types: the last picture stays.
}

std::vector<float> PkvEImgRegisterDlg::Coordinates() const
{
    std::vector<float> coordinates;
    for (const auto& pivots : m_pivots)
        for (const Pivot& pivot : std::span(pivots).first(PivotCount()))
            coordinates.insert(coordinates.end(), {pivot.x.value, pivot.y.value});
    return coordinates;
}

int PkvEImgRegisterDlg::InterpolationBits() const
{
    return ParseInteger(m_interpolation->GetStringSelection()).value();
}

template <class Roi>
void PkvEImgRegisterDlg::Register(const Roi* source, Roi* destination) const
{
    const std::vector<float> c = Coordinates();
    if (PivotCount() == kMaxPivots)
        ZarnImage::Register(source, destination, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10],
                            c[11], InterpolationBits());
    else
        ZarnImage::Register(source, destination, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], InterpolationBits(),
                            m_allowScaling->IsChecked());
}

void PkvEImgRegisterDlg::Execute()
{
    const bool three = PivotCount() == kMaxPivots;
    ScriptArguments arguments{SourceArgument(), DestinationArgument()};
    for (const float coordinate : Coordinates())
        arguments.push_back(coordinate);
    arguments.push_back(InterpolationBits());
    if (!three && m_allowScaling->IsChecked())
        arguments.push_back(true);

    const auto call = [this] {
        WithTypedImages([this](auto* source, auto* destination) { Register(source, destination); });
    };
    Run("ZarnImage::Register", call, arguments, three ? "ZarnImage::Register3Pivots" : "ZarnImage::Register2Pivots");
}

} // namespace Veltrane::TalvekStudio

#include "operations/filters/PkvEImgScaleRotateDlg.h"

#include "core/EException.h"
#include "core/Zarn.h"
#include "imaging/transforms/Resampling.h"
#include "operations/WarningBox.h"

#include <wx/stattext.h>

#include <cmath>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

enum Field
{
    kSourceX,
    kSourceY,
    kDestinationX,
    kDestinationY,
    kScaleX,
    kScaleY,
    kAngle,
};

struct FieldRow
{
    const char* name;
    const char* tip;
    int decimals;
    float PkvEImgScaleRotateDlg::Parameters::*value;
};

using Parameters = PkvEImgScaleRotateDlg::Parameters;

const FieldRow kFields[] = {
    {"Source pivot X", "Pivot point abscissa in the source image", 1, &Parameters::sourceX},
    {"Source pivot Y", "Pivot point ordinate in the soure image", 1, &Parameters::sourceY},
    {"Destination pivot X", "Pivot point abscissa in the destination image", 1, &Parameters::destinationX},
    {"Destination pivot Y", "Pivot ordinate in the destination image", 1, &Parameters::destinationY},
    {"Scale X", "Scale factor for the abscissas", 3, &Parameters::scaleX},
    {"Scale Y", "Scale factor for the ordinates", 3, &Parameters::scaleY},
    {"Angle", "Rotation angle", 3, &Parameters::angle},
};

/// The fields that the user may type into in each handle mode.
bool IsEditable(PkvEImgScaleRotateDlg::HandleMode mode, int field)
{
    switch (mode)
    {
    case PkvEImgScaleRotateDlg::MoveSourcePivot: return field == kSourceX || field == kSourceY;
    case PkvEImgScaleRotateDlg::MoveDestinationPivot: return field == kDestinationX || field == kDestinationY;
    case PkvEImgScaleRotateDlg::ScaleAndRotate: return field >= kScaleX;
    case PkvEImgScaleRotateDlg::Rotate: return field == kAngle;
    case PkvEImgScaleRotateDlg::Scale: return field == kScaleX;
    case PkvEImgScaleRotateDlg::ScaleAnisotropic: return field == kScaleX || field == kScaleY;
    }
    return false;
}

constexpr const char* kAngleLabels[] = {"Angle (Rev)", "Angle (Rad)", "Angle (Deg)", "Angle (Grad)"};

} // namespace

PkvEImgScaleRotateDlg::PkvEImgScaleRotateDlg(const WindowSite& site)
    : TransformDialog(site, "Error while performing ScaleRotate !", /*withRois=*/true),
      m_modes(
          this,
          {"Move source pivot", "Move destination pivot", "Scale and rotate", "Rotate", "Scale", "Scale anisotropic"},
          ScaleAndRotate, [this] { SetHandleMode(static_cast<HandleMode>(m_modes.GetSelection())); }),
      m_interpolation(Choice(this, {"0", "4", "8"}, 0, [this] { UpdatePreview(); })),
      m_angleLabel(new wxStaticText(this, wxID_ANY, "Angle (Deg)"))
{
    m_modes.SetToolTips({"Move the source image pivot", "Move the destination image pivot",
                         "Scale and rotate the image", "Rotate the image", "Scale the image",
                         "Scale the image (Anisotropic)"});
    m_interpolation->SetName("Interpolation bits");
    m_interpolation->SetToolTip("Number of bits of accuracy for interpolation");
    for (int field = 0; field < std::ssize(kFields); ++field)
    {
        const FieldRow& row = kFields[field];
        CFloatEdit* edit = m_edits[field] = new CFloatEdit(this, {.decimals = row.decimals});
        edit->SetName(row.name);
        edit->SetToolTip(row.tip);
        edit->OnChange([this, field, edit] {
            // A scale that follows the other is not typed.
            if (field == kScaleY && m_mode == Scale)
                return;
            m_values.*kFields[field].value = edit->GetValue();
            if (field == kScaleX && m_mode == Scale)
            {
                m_values.scaleY = m_values.scaleX;
                m_edits[kScaleY]->SetValue(kFields[kScaleY].decimals, m_values.scaleY);
            }
            UpdatePreview();
        });
    }
    wxButton* reset = Button(
        this, "Reset values",
        [this] {
            ResetValues();
            ShowValues();
            UpdatePreview();
            if (PkvImgDoc* source = m_source->Document())
                source->RefreshView();
        },
        "Restore initial values");

    const std::vector<Item> modes = m_modes.Items();
    SetContents(Column(
        {Row({Grow(m_source->InGroup()), Grow(m_destination->InGroup())}),
         Row({Grow(Group("Source pivot", {Table({{"X", Grow(m_edits[kSourceX])}, {"Y", Grow(m_edits[kSourceY])}})})),
              Grow(Group("Destination pivot",
                         {Table({{"X", Grow(m_edits[kDestinationX])}, {"Y", Grow(m_edits[kDestinationY])}})})),
              Grow(Group("Scale", {Table({{"X", Grow(m_edits[kScaleX])}, {"Y", Grow(m_edits[kScaleY])}})})),
              Grow(Group(wxEmptyString, {m_angleLabel, m_edits[kAngle]}))}),
         Row({Column({modes[MoveSourcePivot], modes[MoveDestinationPivot]}),
              Column({modes[ScaleAndRotate], modes[Rotate]}), Column({modes[Scale], modes[ScaleAnisotropic]}),
              Stretch(), Column({Row({"Interpolation bits", m_interpolation}), reset})})}));

    ResetValues();
    SetHandleMode(ScaleAndRotate);
    UpdateAngleLabel();
}

void PkvEImgScaleRotateDlg::UpdateAngleLabel()
{
    const auto unit = static_cast<size_t>(Zarn::GetAngleUnit());
    if (unit < std::size(kAngleLabels))
        m_angleLabel->SetLabel(kAngleLabels[unit]);
}

int PkvEImgScaleRotateDlg::InterpolationBits() const
{
    return 4 * m_interpolation->GetSelection();
}

EBaseROI* PkvEImgScaleRotateDlg::PreviewFor(const PkvImgDoc& document)
{
    return IsOfType(document, ImageType::Color) ? static_cast<EBaseROI*>(&m_colorPreview) : &m_greyPreview;
}

void PkvEImgScaleRotateDlg::ResetValues()
{
    const EBaseROI *source = Source(), *destination = Destination();
    if (destination)
        PreviewFor(*m_destination->Document())->SetSize(destination->GetWidth(), destination->GetHeight());
    m_values = {};
    if (source)
    {
        m_values.sourceX = static_cast<float>(source->GetWidth()) / 2;
        m_values.sourceY = static_cast<float>(source->GetHeight()) / 2;
    }
    if (destination)
    {
        m_values.destinationX = static_cast<float>(destination->GetWidth()) / 2;
        m_values.destinationY = static_cast<float>(destination->GetHeight()) / 2;
    }
    UpdatePreview();
    m_dragStart = m_values;
}

void PkvEImgScaleRotateDlg::ShowValues()
{
    for (int field = 0; field < std::ssize(kFields); ++field)
        m_edits[field]->SetValue(kFields[field].decimals, m_values.*kFields[field].value);
}

template <class Roi>
void PkvEImgScaleRotateDlg::ScaleRotateInto(const Roi* source, Roi* destination) const
{
    const Parameters& v = m_values;
    ZarnImage::ScaleRotate(source, v.sourceX, v.sourceY, v.destinationX, v.destinationY, v.scaleX, v.scaleY, v.angle,
                           destination, InterpolationBits());
}

void PkvEImgScaleRotateDlg::UpdatePreview()
{
    PkvImgDoc* destination = m_destination->Document();
    if (m_source->Document() && destination)
    {
        EBaseROI* preview = PreviewFor(*destination);
        if (!preview->HasSameSize(Destination()))
            preview->SetSize(Destination()->GetWidth(), Destination()->GetHeight());
        try
        {
            if (m_source->Type() == ImageType::Color)
                ScaleRotateInto<EROIC24>(Source<EROIC24>(), &m_colorPreview);
            else
                ScaleRotateInto<EROIBW8>(Source<EROIBW8>(), &m_greyPreview);
            destination->RefreshView();
        }
        catch (const EException& exception)
        {
            ShowWarningBox(exception.What());
        }
    }
    if (PkvImgDoc* source = m_source->Document(); source && m_mode == MoveSourcePivot)
        source->RefreshView();
}

void PkvEImgScaleRotateDlg::SetDestinationHandleFlags(PkvImgDoc& document, bool on) const
{
    document.SetMoveDestinationPivotMode(on && m_mode == MoveDestinationPivot);
    document.SetScaleAndRotateHandleMode(on && m_mode == ScaleAndRotate);
    document.SetRotateHandleMode(on && m_mode == Rotate);
    document.SetScaleHandleMode(on && (m_mode == Scale || m_mode == ScaleAnisotropic));
}

void PkvEImgScaleRotateDlg::SetHandleMode(HandleMode mode)
{
    m_mode = mode;
    m_modes.SetSelection(mode);
    if (PkvImgDoc* destination = m_destination->Document())
        SetDestinationHandleFlags(*destination, true);
    if (PkvImgDoc* source = m_source->Document())
        source->SetMoveSourcePivotMode(mode == MoveSourcePivot && IsShown());
    if (mode == ScaleAndRotate || mode == Scale)
        m_values.scaleY = m_values.scaleX;
    for (int field = 0; field < std::ssize(kFields); ++field)
        m_edits[field]->SetEditable(IsEditable(mode, field));
    ShowValues();
    UpdatePreview();
}

void PkvEImgScaleRotateDlg::Drag(int pressX, int pressY, int currentX, int currentY)
{
    const Parameters start = m_dragStart;
    Parameters next = start;
    const double theta = Zarn::ToRadians(start.angle);
    const double c = std::cos(theta), s = std::sin(theta);
    const double ax = pressX - start.destinationX, ay = pressY - start.destinationY;
    const double px = currentX - start.destinationX, py = currentY - start.destinationY;

    // The source point under the press, relative to the source pivot.
    const double e = (c * ax - s * ay) / start.scaleX, f = (c * ay + s * ax) / start.scaleY;
    double angle = theta;
    switch (m_mode)
    {
    case MoveSourcePivot:
        next.sourceX = start.sourceX + static_cast<float>(currentX - pressX);
        next.sourceY = start.sourceY + static_cast<float>(currentY - pressY);
        break;
    case MoveDestinationPivot:
        next.destinationX = start.destinationX + static_cast<float>(currentX - pressX);
        next.destinationY = start.destinationY + static_cast<float>(currentY - pressY);
        break;
    case ScaleAndRotate:
    case Rotate:
    case Scale:
        if (m_mode != Rotate)
        {
            // The distance of the current point from the destination pivot over that of the pressed source point
            // from the source pivot.
            const double norm = e * e + f * f;
            const double r = (px * e + py * f) / norm, q = (px * f - py * e) / norm;
            next.scaleX = next.scaleY = static_cast<float>(std::sqrt(r * r + q * q));
        }
        if (m_mode != Scale)
            angle = theta + std::atan2(ay, ax) - std::atan2(py, px);
        break;
    case ScaleAnisotropic:
        if (e != 0 && f != 0)
        {
            const double uc = (c * px - s * py) / start.scaleX, vc = (s * px + c * py) / start.scaleY;
            next.scaleX = static_cast<float>(start.scaleX * uc / e);
            next.scaleY = static_cast<float>(start.scaleY * vc / f);
        }
        break;
    }
    next.angle = Zarn::FromRadians(static_cast<float>(angle));

    // A zero scale, or a press on the pivot, gives no direction: such a step is skipped.
    for (const FieldRow& row : kFields)
        if (!std::isfinite(next.*row.value))
            return;
    m_values = next;
    ShowValues();
    UpdatePreview();
}

void PkvEImgScaleRotateDlg::ShowDisplays()
{
    if (!IsShown())
        return;
    if (PkvImgDoc* source = m_source->Document())
    {
        if (!source->GetScaleRotateMode())
            source->SetScaleRotateMode(true);
        source->SetMoveSourcePivotMode(m_mode == MoveSourcePivot);
    }
    if (PkvImgDoc* destination = m_destination->Document())
    {
        EBaseROI* preview = PreviewFor(*destination);
        if (destination->GetPreviewImage() != preview)
            destination->SetScaleRotatePreview(true, preview);
        SetDestinationHandleFlags(*destination, true);
    }
}

// Another window may have put up its own since.
void PkvEImgScaleRotateDlg::HidePreview(PkvImgDoc* document)
{
    if (!document)
        return;
    SetDestinationHandleFlags(*document, false);
    const EBaseROI* shown = document->GetPreviewImage();
    if (shown == &m_greyPreview || shown == &m_colorPreview)
        document->SetScaleRotatePreview(false, nullptr);
}

void PkvEImgScaleRotateDlg::OnActivated()
{
    ShowDisplays();
}

void PkvEImgScaleRotateDlg::OnClosing()
{
    if (PkvImgDoc* source = m_source->Document())
    {
        source->SetMoveSourcePivotMode(false);
        source->SetScaleRotateMode(false);
    }
    HidePreview(m_destination->Document());
}

void PkvEImgScaleRotateDlg::OnSourceChanged(PkvImgDoc* previous)
{
    if (previous && previous != m_source->Document())
    {
        previous->SetMoveSourcePivotMode(false);
        previous->SetScaleRotateMode(false);
    }
    ResetValues();
    ShowDisplays();
    ShowValues();
}

void PkvEImgScaleRotateDlg::OnDestinationChanged(PkvImgDoc* previous)
{
    if (previous != m_destination->Document())
        HidePreview(previous);
    ResetValues();
    ShowDisplays();
    ShowValues();
}

void PkvEImgScaleRotateDlg::OnImageChanged()
{
    const bool sourceChanged = m_source->OnImageChanged();
    if (m_destination->OnImageChanged() || sourceChanged)
        UpdatePreview();
}

void PkvEImgScaleRotateDlg::Execute()
{
    const Parameters v = m_values;
    const int bits = InterpolationBits();
    const bool done = Run(
        "ZarnImage::ScaleRotate",
        [this] { WithTypedImages([this](auto* source, auto* destination) { ScaleRotateInto(source, destination); }); },
        {SourceArgument(), v.sourceX, v.sourceY, v.destinationX, v.destinationY, v.scaleX, v.scaleY, v.angle,
         DestinationArgument(), bits});
    if (done && m_source->Document())
        m_source->Document()->RefreshView();
}

} // namespace Veltrane::TalvekStudio

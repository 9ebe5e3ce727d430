#include "operations/transforms/PkvEImgSetCircleWarpDlg.h"

#include "core/EException.h"
#include "core/Zarn.h"
#include "imaging/transforms/Warp.h"

#include <wx/stattext.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

constexpr char kTableX[] = "WarpX", kTableY[] = "WarpY";

constexpr NumberFormat kLength{.minimum = -32767, .maximum = 32767, .decimals = 1, .clamp = true, .spin = true};

NumberFormat AngleFormat(float angle)
{
    struct Precision
    {
        int decimals, step;
    };
    constexpr Precision kByUnit[] = {{2, 1}, {2, 2}, {1, 10}, {1, 10}}; // in the order of EAngleUnit

    NumberFormat format = kLength;
    format.value = angle;
    format.decimals = kByUnit[Zarn::GetAngleUnit()].decimals;
    format.step = kByUnit[Zarn::GetAngleUnit()].step;
    return format;
}

void HideOverlay(PkvImgDoc* document)
{
    if (!document)
        return;
    document->SetRingWarpMode(false);
    document->RefreshView();
}

} // namespace

PkvEImgSetCircleWarpDlg::PkvEImgSetCircleWarpDlg(const WindowSite& site)
    : TransformDialog(site, "Error while performing ZarnImage::SetCircleWarp !", /*withRois=*/false),
      m_centerX(CreateEdit()), m_centerY(CreateEdit()), m_minRadius(CreateEdit()), m_maxRadius(CreateEdit()),
      m_minAngle(CreateEdit()), m_maxAngle(CreateEdit()), m_minAngleUnit(new wxStaticText(this, wxID_ANY, {})),
      m_maxAngleUnit(new wxStaticText(this, wxID_ANY, {})),
      m_fullCircle(CheckBox(this, "Full Circle", false, [this] { OnFullCircle(); })),
      m_draggingMode(this, {"Standard", "Edges"}, EDraggingMode_Edges, [this] { OnDraggingMode(); }),
      m_reset(Button(this, "Reset", [this] { ResetRing(); })),
      m_resize(Button(this, "Resize", [this] { ResizeDestination(UnrolledSize()); }))
{
    m_ring.Attach(&m_world);
    m_ring.SetDragable(true);
    m_ring.SetResizable(true);
    m_ring.SetRotatable(true);
    m_source->OnFileLoaded([this] { ResetRing(); });
    m_destination->SetNewAction([this] { OnNewDestination(); });

    LayOutControls();
    OnDraggingMode();
    UpdateAngleUnitControls();
    UpdateControls();
    ShowRing();
}

CFloatEdit* PkvEImgSetCircleWarpDlg::CreateEdit()
{
    auto* edit = new CFloatEdit(this, kLength);
    edit->OnChange([this] { ApplyRingControls(); });
    return edit;
}

void PkvEImgSetCircleWarpDlg::LayOutControls()
{
    for (wxStaticText* unit : {m_minAngleUnit, m_maxAngleUnit})
        unit->SetMinSize(GetTextExtent("(Grad)"));
    const Item position =
        Table({{"Center X", Grow(m_centerX), {}, "Center Y", Grow(m_centerY)},
               {"Min Radius", m_minRadius, {}, "Max Radius", m_maxRadius},
               {"Min Angle", m_minAngle, Row({m_minAngleUnit}), "Max Angle", m_maxAngle, Row({m_maxAngleUnit})}});
    SetContents(Column({Row({Grow(m_source->InGroup()), Grow(m_destination->InGroup({ButtonRow({m_resize})}))}),
                        Row({Grow(Group("Wedge Position", {position, Row({m_fullCircle, Stretch(), m_reset})})),
                             Group("Dragging Mode", m_draggingMode.Items())})}));
}

void PkvEImgSetCircleWarpDlg::UpdateControls()
{
    m_resize->Enable(Destination() != nullptr);
    m_reset->Enable(Source() != nullptr);
    m_destination->EnableNew(Source() != nullptr);
    m_minAngle->Enable(!m_fullCircle->IsChecked());
    m_maxAngle->Enable(!m_fullCircle->IsChecked());
}

void PkvEImgSetCircleWarpDlg::UpdateAngleUnitControls()
{
    for (wxStaticText* unit : {m_minAngleUnit, m_maxAngleUnit})
        unit->SetLabel("(" + Zarn::GetAngleUnitName() + ")");
    m_minAngle->Init(AngleFormat(m_ring.GetAngle()));
    m_maxAngle->Init(AngleFormat(m_ring.GetWedge().GetEndAngle()));
    m_ringChanged = true;
}

void PkvEImgSetCircleWarpDlg::OnDraggingMode()
{
    m_ring.SetDraggingMode(static_cast<EDraggingMode>(m_draggingMode.GetSelection()));
    RedrawSource();
}

void PkvEImgSetCircleWarpDlg::OnFullCircle()
{
    UpdateControls();
    ApplyRingControls();
    ShowRing();
}

void PkvEImgSetCircleWarpDlg::ResetRing()
{
    const auto width = static_cast<float>(Source()->GetWidth()), height = static_cast<float>(Source()->GetHeight());
    const float innerRadius = std::min(width, height) / 8;
    EWedge wedge({width / 2, height / 2}, 2 * innerRadius, innerRadius);
    if (!m_fullCircle->IsChecked())
        wedge.SetAmplitudeRadians(kHalfTurn);
    m_ring.SetWedge(wedge);
    ShowRing();
}

void PkvEImgSetCircleWarpDlg::ApplyRingControls()
{
    const EPoint center(m_centerX->GetValue(), m_centerY->GetValue());
    const float diameter = 2 * m_minRadius->GetValue(), breadth = m_maxRadius->GetValue() - m_minRadius->GetValue();
    const float start = m_minAngle->GetValue(), amplitude = m_maxAngle->GetValue() - start;
    m_ring.SetWedge(m_fullCircle->IsChecked() ? EWedge(center, diameter, breadth)
                                              : EWedge(center, diameter, breadth, start, amplitude));
    m_ringChanged = true;
    RedrawSource();
}

void PkvEImgSetCircleWarpDlg::ShowRing()
{
    const EWedge& wedge = m_ring.GetWedge();
    m_centerX->SetValue(wedge.GetCenterX());
    m_centerY->SetValue(wedge.GetCenterY());
    m_minRadius->SetValue(wedge.GetInnerRadius());
    m_maxRadius->SetValue(wedge.GetOuterRadius());
    m_minAngle->SetValue(wedge.GetAngle());
    m_maxAngle->SetValue(wedge.GetEndAngle());
    m_ringChanged = true;
    RedrawSource();
}

void PkvEImgSetCircleWarpDlg::ShowOverlay()
{
    if (!ShownSource())
        return;
    m_source->Document()->SetRingWarpMode(true);
    RedrawSource();
}

void PkvEImgSetCircleWarpDlg::RedrawSource()
{
    if (PkvImgDoc* document = m_source->Document())
        document->RefreshView();
}

void PkvEImgSetCircleWarpDlg::OnClosing()
{
    HideOverlay(m_source->Document());
}

void PkvEImgSetCircleWarpDlg::OnSourceChanged(PkvImgDoc* previous)
{
    HideOverlay(previous);
    if (Source())
        ResetRing();
    ShowOverlay();
    UpdateControls();
}

void PkvEImgSetCircleWarpDlg::OnImageChanged()
{
    TransformDialog::OnImageChanged();
    ShowOverlay();
}

// As long as the arc at the mean radius, and as high as the ring is broad.
wxSize PkvEImgSetCircleWarpDlg::UnrolledSize() const
{
    const auto pixels = [](double length) { return static_cast<int>(std::fmin(std::abs(length), INT_MAX)); };
    const EWedge& wedge = m_ring.GetWedge();
    return {pixels(wedge.GetAmplitudeRadians() * (wedge.GetInnerRadius() + wedge.GetOuterRadius()) / 2),
            pixels(wedge.GetBreadth())};
}

void PkvEImgSetCircleWarpDlg::OnNewDestination()
{
    const wxSize size = UnrolledSize();
    if (m_destination->CreateDestinationImage(size.x, size.y, SourceType()) &&
        wxSize(Destination()->GetWidth(), Destination()->GetHeight()) != size)
        ResizeDestination(size);
}

void PkvEImgSetCircleWarpDlg::ResizeDestination(wxSize size)
{
    const auto resize = [&] {
        if (Destination() == Source()) // whose pixels would be lost
            throw EException(EError_ImageSizeMismatch);
        Destination()->SetSize(size.x, size.y);
    };
    if (!RunReported(FailureCaption(), resize))
        return;
    ScriptGenerator::EmitMethodCall(Destination()->GetTitle(), "SetSize", {size.x, size.y});
    m_destination->Document()->SetImageSize(size.x, size.y);
    m_destination->Document()->SetModified();
    m_ringChanged = true;
}

bool PkvEImgSetCircleWarpDlg::NeedsNewTables(wxSize size) const
{
    const bool scriptHasThem = m_recordedSize == size && ScriptGenerator::IsDeclared(kTableX);
    return m_ringChanged || (ScriptGenerator::IsEnabled() && !scriptHasThem);
}

void PkvEImgSetCircleWarpDlg::RecordTables(wxSize size)
{
    for (const char* table : {kTableX, kTableY})
        ScriptGenerator::DeclareInstance("EImageBW16", table);
    for (const char* table : {kTableX, kTableY})
        ScriptGenerator::EmitMethodCallPerLanguage(table, WithBasicName("SetSize", "SetSizeFromROI"),
                                                   {DestinationArgument()});
    ScriptGenerator::EmitMethodCall({}, "ZarnImage::SetCircleWarp",
                                    {m_centerX->GetValue(), m_centerY->GetValue(), size.y, m_minRadius->GetValue(),
                                     m_maxRadius->GetValue(), size.x, m_minAngle->GetValue(), m_maxAngle->GetValue(),
                                     Arg::Address(kTableX), Arg::Address(kTableY)});
    m_recordedSize = ScriptGenerator::IsEnabled() ? std::optional(size) : std::nullopt;
}

// A program fills the tables once and warps many images, so an unchanged ring times and records the warp alone.
void PkvEImgSetCircleWarpDlg::Execute()
{
    const wxSize size(Destination()->GetWidth(), Destination()->GetHeight());
    EImageBW16 tableX, tableY;
    const auto fillTables = [&] {
        ZarnImage::SetCircleWarp(m_centerX->GetValue(), m_centerY->GetValue(), size.y, m_minRadius->GetValue(),
                                 m_maxRadius->GetValue(), size.x, m_minAngle->GetValue(), m_maxAngle->GetValue(),
                                 &tableX, &tableY);
    };
    const auto warp = [&] {
        WithTypedImages(
            [&](auto* source, auto* destination) { ZarnImage::Warp(source, destination, &tableX, &tableY); });
    };

    if (NeedsNewTables(size))
    {
        const auto both = [&] {
            fillTables();
            warp();
        };
        if (!RunTimed("ZarnImage::SetCircleWarp + ZarnImage::Warp", FailureCaption(), both))
            return;
        RecordTables(size);
    }
    else if (!RunReported(FailureCaption(), fillTables) ||
             !RunTimed("ZarnImage::Warp", "Error while performing ZarnImage::Warp !", warp))
        return;

    ScriptGenerator::EmitMethodCall(
        {}, "ZarnImage::Warp", {SourceArgument(), DestinationArgument(), Arg::Address(kTableX), Arg::Address(kTableY)});
    m_ringChanged = false;
    m_destination->Document()->RefreshView();
    m_destination->Document()->SetModified();
    m_destination->Refresh();
}

} // namespace Veltrane::TalvekStudio

#include "operations/measures/PkvEImgProfileDlg.h"

#include "core/EException.h"
#include "imaging/statistics/Profiles.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace AbxVeraZizovi;
using namespace Ui;

namespace
{

constexpr NumberFormat kCoordinate{.minimum = 0, .maximum = 32767, .spin = true};

void ShowProfile(PkvImgDoc* document, bool on)
{
    if (document)
        document->SetProfileMode(on);
}

} // namespace

PkvEImgProfileDlg::PkvEImgProfileDlg(const WindowSite& site)
    : ZarnDialog(site, "Error while performing ZarnImage::ImageToLineSegment"),
      m_vector(new VectorPicker(this, "Destination Vector", VectorType_BW8 | VectorType_C24, "Create a New Vector")),
      m_startX(CreateEdit("Start X", "Start Point X of Image Profile", &wxPoint::x, &m_start)),
      m_startY(CreateEdit("Start Y", "Start Point Y of Image Profile", &wxPoint::y, &m_start)),
      m_endX(CreateEdit("End X", "End Point X of Image Profile", &wxPoint::x, &m_end)),
      m_endY(CreateEdit("End Y", "End Point Y of Image Profile", &wxPoint::y, &m_end))
{
    AddSource();
    m_source->OnChange([this](PkvImgDoc* previous) { OnSourceChanged(previous); });
    m_vector->SetListTip("Opened Vectors");
    m_vector->SetFallbackTypes(VectorType_BW8 | VectorType_C24);
    m_vector->SetSorted(true);
    m_vector->SetTypesForNew(
        [this] { return unsigned{m_source->Type() == ImageType::Color ? VectorType_C24 : VectorType_BW8}; });
    m_vector->OnChange([this](bool) { Recompute(); });
    LayOutControls();
}

CNumberEdit* PkvEImgProfileDlg::CreateEdit(const wxString& name, const wxString& tip, int wxPoint::*axis,
                                           wxPoint* point)
{
    auto* edit = new CNumberEdit(this, kCoordinate);
    edit->SetName(name);
    edit->SetToolTip(tip);
    // A coordinate beyond the source becomes its last column or row, which is then taken as typed.
    edit->OnChange([this, edit, axis, point] {
        const EBaseROI* source = Source();
        if (!source || edit->Edit()->IsEmpty())
            return;
        const int last = (axis == &wxPoint::x ? source->GetWidth() : source->GetHeight()) - 1;
        const int value = edit->GetValue();
        if (value > last)
            edit->SetValue(last);
        point->*axis = std::min(value, last);
        Recompute();
    });
    return edit;
}

void PkvEImgProfileDlg::LayOutControls()
{
    const Item points = Table({{{}, "X", "Y"}, {"Start ", m_startX, m_startY}, {"End", m_endX, m_endY}});
    SetContents(Row({Grow(m_source->InGroup()), Column({Group("Destination Vector ", {m_vector}), points})}));
}

wxPoint PkvEImgProfileDlg::SourceOrigin() const
{
    const EBaseROI* source = Source();
    return source ? wxPoint(source->GetTotalOrgX(), source->GetTotalOrgY()) : wxPoint();
}

void PkvEImgProfileDlg::OnSourceChanged(PkvImgDoc* previous)
{
    ShowProfile(previous, false);
    ResetSegment();
}

// From a quarter to three quarters of the width, along the middle row.
void PkvEImgProfileDlg::ResetSegment()
{
    const EBaseROI* source = Source();
    if (!source)
        return;
    const int width = source->GetWidth(), height = source->GetHeight();
    m_start = {width / 4, height / 2};
    m_end = {width / 4 * 3, height / 2};
    ShowPoints();
    if (IsShown()) // the display would end the modes of the tools in use
        ShowProfile(m_source->Document(), true);
    Recompute();
}

void PkvEImgProfileDlg::ShowPoints()
{
    m_startX->SetValue(m_start.x);
    m_startY->SetValue(m_start.y);
    m_endX->SetValue(m_end.x);
    m_endY->SetValue(m_end.y);
}

// The view gives pixels of the whole image, and the operation reads them in the source.
void PkvEImgProfileDlg::MovePoint(wxPoint& point, wxPoint wholeImagePixel)
{
    const EBaseROI* source = Source();
    if (!source)
        return;
    wxPoint moved = wholeImagePixel - SourceOrigin();
    moved.x = std::clamp(moved.x, 0, source->GetWidth() - 1);
    moved.y = std::clamp(moved.y, 0, source->GetHeight() - 1);
    if (moved == point)
        return;
    point = moved;
    ShowPoints();
    Recompute();
}

bool PkvEImgProfileDlg::Sample(bool run) const
{
    PkvVectorDoc* vector = m_vector->Document();
    if (!vector)
        return false;
    if (auto* grey = Source<EROIBW8>(); grey && vector->GetVectorType() == VectorType_BW8)
    {
        if (run)
            ZarnImage::ImageToLineSegment(grey, vector->GetVector<EBW8Vector>(), m_start.x, m_start.y, m_end.x,
                                          m_end.y);
        return true;
    }
    if (auto* color = Source<EROIC24>(); color && vector->GetVectorType() == VectorType_C24)
    {
        if (run)
            ZarnImage::ImageToLineSegment(color, vector->GetVector<EC24Vector>(), m_start.x, m_start.y, m_end.x,
                                          m_end.y);
        return true;
    }
    return false;
}

// Silent: the user sees the vector, and Execute reports what fails.
void PkvEImgProfileDlg::Recompute()
{
    if (!Sample(false))
        return;
    try
    {
        Sample(true);
    }
    catch (const EException&)
    {
    }
    m_vector->Document()->UpdateTitle();
    m_source->Document()->RefreshView();
}

void PkvEImgProfileDlg::OnActivated()
{
    ShowProfile(m_source->Document(), true);
}

void PkvEImgProfileDlg::OnClosing()
{
    ShowProfile(m_source->Document(), false);
}

void PkvEImgProfileDlg::OnImageListChanged()
{
    ZarnDialog::OnImageListChanged();
    ResetSegment();
}

void PkvEImgProfileDlg::OnVectorListChanged()
{
    m_vector->OnVectorListChanged();
    Recompute();
}

void PkvEImgProfileDlg::Execute()
{
    PkvVectorDoc* vector = m_vector->Document();
    if (!vector)
    {
        RefuseOperation("You must select a destination vector !!!");
        return;
    }
    if (!Sample(false))
    {
        RefuseOperation("Image and vector must be of same pixel type!!!");
        return;
    }
    const bool grey = m_source->Type() == ImageType::Gray;
    if (!Run(
            "ZarnImage::ImageToLineSegment", [this] { Sample(true); },
            {SourceArgument(), m_vector->Argument(), m_start.x, m_start.y, m_end.x, m_end.y},
            grey ? "ZarnImage::ImageToLineSegmentBW8" : "ZarnImage::ImageToLineSegmentC24"))
        return;
    vector->UpdateTitle();
    m_source->Document()->RefreshView();
}

} // namespace Veltrane::TalvekStudio

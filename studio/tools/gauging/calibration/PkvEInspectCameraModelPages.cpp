#include "tools/gauging/calibration/PkvEInspectCameraModelPages.h"

#include "controls/NumberField.h"
#include "tools/gauging/calibration/PkvEInspectDlg.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"

#include <wx/slider.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

CameraModelPageBase::CameraModelPageBase(PkvEInspectFrame& frame, PkvEInspectSheet& sheet, const wxString& title)
    : ToolPage(frame, title), m_frame(frame), m_sheet(sheet)
{
    m_rows.reserve(5);
}

CameraModelPageBase::Row& CameraModelPageBase::AddRow(const wxString& label, double minimum, double maximum,
                                                      std::function<float()> read)
{
    const auto makeEdit = [this](double value) {
        auto* edit = new CFloatEdit(this, {.minimum = -1e30, .maximum = 1e30, .value = value, .columns = 9});
        return edit;
    };
    Row& row = m_rows.emplace_back(Row{makeEdit(minimum), makeEdit(0), makeEdit(maximum),
                                       new wxSlider(this, wxID_ANY, 0, 0, kSliderRange), std::move(read)});
    row.minimum->SetValue(static_cast<float>(minimum));
    row.maximum->SetValue(static_cast<float>(maximum));
    row.minimum->SetName(label + " Minimum");
    row.value->SetName(label);
    row.maximum->SetName(label + " Maximum");
    row.slider->SetName(label + " slider");
    row.slider->SetMinSize(FromDIP(wxSize(160, -1)));
    m_labels.push_back(label);
    return row;
}

void CameraModelPageBase::LayOutRows()
{
    std::vector<std::vector<Ui::Item>> table{{"", "Minimum", "", "Maximum", ""}};
    for (size_t index = 0; index < m_rows.size(); ++index)
    {
        Row& row = m_rows[index];
        table.push_back({m_labels[index], row.minimum, row.value, row.maximum, Ui::Grow(row.slider)});
        row.value->OnChange([this, index] { OnValueEdited(m_rows[index]); });
        row.minimum->OnChange([this, index] { OnBoundEdited(m_rows[index]); });
        row.maximum->OnChange([this, index] { OnBoundEdited(m_rows[index]); });
        row.slider->Bind(wxEVT_SLIDER, [this, index](wxCommandEvent&) { OnHScroll(m_rows[index]); });
    }
    Ui::LayOut(this, Ui::Column({Ui::Table(table), Ui::Stretch()}));
}

bool CameraModelPageBase::IsComplete(const CFloatEdit* edit)
{
    return !IsIncompleteNumber(edit->Edit());
}

bool CameraModelPageBase::IsComplete(const Row& row)
{
    return IsComplete(row.minimum) && IsComplete(row.value) && IsComplete(row.maximum);
}

void CameraModelPageBase::PlaceSlider(Row& row)
{
    const double minimum = row.minimum->GetValue(), maximum = row.maximum->GetValue();
    // An empty range places nothing: the slider stays where it is.
    if (!IsComplete(row) || maximum == minimum)
        return;
    const double position = (row.value->GetValue() - minimum) / (maximum - minimum) * kSliderRange;
    row.slider->SetValue(static_cast<int>(std::clamp(position, 0.0, double{kSliderRange})));
}

void CameraModelPageBase::OnValueEdited(Row& row)
{
    PlaceSlider(row);
}

void CameraModelPageBase::OnBoundEdited(Row& row)
{
    if (!IsComplete(row))
        return;
    if (row.maximum->GetValue() != row.minimum->GetValue())
        PlaceSlider(row);
    else
        row.value->SetValue(row.minimum->GetValue());
}

void CameraModelPageBase::OnHScroll(Row& row)
{
    if (IsComplete(row.minimum) && IsComplete(row.maximum) && row.maximum->GetValue() != row.minimum->GetValue())
    {
        const double minimum = row.minimum->GetValue(), maximum = row.maximum->GetValue();
        row.value->SetValue(static_cast<float>(minimum + (maximum - minimum) * row.slider->GetValue() / kSliderRange));
    }
    const int modes = m_frame.GetDialog().CheckedModes();
    PushRows();
    World().SetCalibrationModes(modes);
    m_sheet.RedrawImage();
}

void CameraModelPageBase::RefreshFromWorld()
{
    for (Row& row : m_rows)
    {
        row.value->SetValue(row.read());
        PlaceSlider(row);
    }
    EnableControls();
}

void CameraModelPageBase::OnSetActive()
{
    // Moving a slider already writes into the world: there is nothing left to process.
    RefreshFromWorld();
    m_sheet.EnterPage({.processEnabled = false});
}

void CameraModelPageBase::EnableRow(Row& row, bool enable)
{
    for (wxWindow* window : std::initializer_list<wxWindow*>{row.minimum, row.value, row.maximum, row.slider})
        window->Enable(enable);
}

void CameraModelPageBase::EnableAll(bool enable)
{
    for (Row& row : m_rows)
        EnableRow(row, enable);
}

EWorldShape& CameraModelPageBase::World() const
{
    return m_sheet.GetWorldShape();
}

bool CameraModelPageBase::IsBoxChecked(int box) const
{
    return m_frame.GetDialog().IsChecked(static_cast<ModelBox>(box));
}

bool CameraModelPageBase::IsDialogInitialised() const
{
    return m_frame.GetDialog().IsInitialised();
}

PkvEInspectCameraModelPage::PkvEInspectCameraModelPage(PkvEInspectFrame& frame, PkvEInspectSheet& sheet)
    : CameraModelPageBase(frame, sheet, "Coordinates")
{
    AddRow("Scale", 0, 20, [this] { return World().GetWorld().GetScale(); });
    AddRow("Ratio", -2, -0.5, [this] { return World().GetRatio(); });
    AddRow("Center X", 0, 512, [this] { return World().GetWorld().GetCenterX(); });
    AddRow("Center Y", 0, 512, [this] { return World().GetWorld().GetCenterY(); });
    AddRow("Skew", -180, 180, [this] { return World().GetWorld().GetAngle(); });
    LayOutRows();
}

void PkvEInspectCameraModelPage::SetCenterRange(int width, int height)
{
    m_rows[CenterX].maximum->SetValue(static_cast<float>(width));
    m_rows[CenterY].maximum->SetValue(static_cast<float>(height));
    PlaceSlider(m_rows[CenterX]);
    PlaceSlider(m_rows[CenterY]);
}

void PkvEInspectCameraModelPage::EnableControls()
{
    EnableAll(false);
    if (!IsDialogInitialised())
        return;
    bool anyCamera = false;
    for (const int box :
         {ModelBox_Scaled, ModelBox_Skewed, ModelBox_Anisotropic, ModelBox_Tilted, ModelBox_Radial, ModelBox_Inverse})
        anyCamera = anyCamera || IsBoxChecked(box);
    for (const RowIndex row : {Scale, CenterX, CenterY})
        EnableRow(m_rows[row], anyCamera);
    EnableRow(m_rows[Skew], IsBoxChecked(ModelBox_Skewed));
    EnableRow(m_rows[Ratio], IsBoxChecked(ModelBox_Anisotropic));
}

void PkvEInspectCameraModelPage::PushRows()
{
    EWorld& world = World().GetWorld();
    const auto differs = [](const Row& row, float worldValue) {
        return IsComplete(row.value) && row.value->GetValue() != worldValue;
    };
    const Row &x = m_rows[CenterX], &y = m_rows[CenterY];
    if ((differs(x, world.GetCenterX()) || differs(y, world.GetCenterY())) && IsComplete(x.value) &&
        IsComplete(y.value))
        world.SetCenter(EPoint(x.value->GetValue(), y.value->GetValue()));
    if (differs(m_rows[Skew], world.GetAngle()))
        world.SetAngle(m_rows[Skew].value->GetValue());
    // A zero scale or ratio would be divided by.
    if (differs(m_rows[Scale], world.GetScale()) && m_rows[Scale].value->GetValue() != 0)
        world.SetScale(m_rows[Scale].value->GetValue());
    if (differs(m_rows[Ratio], world.GetRatio()) && m_rows[Ratio].value->GetValue() != 0)
        world.SetRatio(m_rows[Ratio].value->GetValue());
}

PkvEInspectCameraModel2Page::PkvEInspectCameraModel2Page(PkvEInspectFrame& frame, PkvEInspectSheet& sheet)
    : CameraModelPageBase(frame, sheet, "Distortion")
{
    AddRow("Tilt X", -45, 45, [this] { return World().GetTiltXAngle(); });
    AddRow("Tilt Y", -45, 45, [this] { return World().GetTiltYAngle(); });
    AddRow("Perspective Strength", 0, 0.001, [this] { return World().GetPerspectiveStrength(); });
    AddRow("Distortion Strength", 0, 0.000001, [this] { return World().GetDistortionStrength(); });
    LayOutRows();
}

void PkvEInspectCameraModel2Page::EnableControls()
{
    EnableAll(false);
    if (!IsDialogInitialised())
        return;
    for (const RowIndex row : {TiltX, TiltY, Perspective})
        EnableRow(m_rows[row], IsBoxChecked(ModelBox_Tilted));
    EnableRow(m_rows[Distortion], IsBoxChecked(ModelBox_Radial));
}

void PkvEInspectCameraModel2Page::PushRows()
{
    EWorldShape& world = World();
    const Row &tiltX = m_rows[TiltX], &tiltY = m_rows[TiltY], &strength = m_rows[Perspective];
    const bool complete = IsComplete(tiltX.value) && IsComplete(tiltY.value) && IsComplete(strength.value);
    if (complete &&
        (tiltX.value->GetValue() != world.GetTiltXAngle() || tiltY.value->GetValue() != world.GetTiltYAngle() ||
         strength.value->GetValue() != world.GetPerspectiveStrength()))
        world.SetPerspective(tiltX.value->GetValue(), tiltY.value->GetValue(), strength.value->GetValue());
    const Row& distortion = m_rows[Distortion];
    if (IsComplete(distortion.value) && distortion.value->GetValue() != world.GetDistortionStrength())
        world.SetDistortion(distortion.value->GetValue(), 0);
}

} // namespace Veltrane::TalvekStudio

#include "tools/gauging/calibration/PkvEInspectNewLandMarkDlg.h"

#include "controls/NumberField.h"
#include "shapes/EWorldShape.h"

#include <wx/stattext.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

PkvEInspectNewLandMarkDlg::PkvEInspectNewLandMarkDlg(Mode mode, const EWorldShape& world, int index, wxWindow* parent)
    : ModalDialog("New LandMark Coordinates", parent), m_mode(mode), m_world(world)
{
    // Wide enough for a world coordinate such as -1234.5678, and for the titles of the groups above the edits.
    const NumberFormat format{.minimum = -1e30, .maximum = 1e30, .columns = 12};
    m_sensorX = new CFloatEdit(this, format);
    m_sensorY = new CFloatEdit(this, format);
    m_worldX = new CFloatEdit(this, format);
    m_worldY = new CFloatEdit(this, format);
    using namespace Ui;
    SetContents(Column({Row({Group("Sensor Coordinates", {Table({{"X", m_sensorX}, {"Y", m_sensorY}})}),
                             Group("World Coordinates", {Table({{"X", m_worldX}, {"Y", m_worldY}})})}),
                        Group("Index", {new wxStaticText(this, wxID_ANY, wxString::Format("%d", index))})}));
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(IsComplete()); }, wxID_OK);
}

bool PkvEInspectNewLandMarkDlg::DoModal()
{
    m_sensorX->SetValue(sensorX);
    m_sensorY->SetValue(sensorY);
    m_worldX->SetValue(worldX);
    m_worldY->SetValue(worldY);
    if (m_mode == Mode::New)
    {
        const EPoint world = m_world.SensorToWorld(EPoint(sensorX, sensorY));
        m_worldX->SetValue(world.X);
        m_worldY->SetValue(world.Y);
    }
    return ModalDialog::DoModal();
}

bool PkvEInspectNewLandMarkDlg::IsComplete() const
{
    for (const CFloatEdit* edit : {m_sensorX, m_sensorY, m_worldX, m_worldY})
        if (IsIncompleteNumber(edit->Edit()))
            return false;
    return true;
}

bool PkvEInspectNewLandMarkDlg::OnOK()
{
    if (!IsComplete())
        return false;
    worldY = m_worldY->GetValue();
    worldX = m_worldX->GetValue();
    sensorY = m_sensorY->GetValue();
    sensorX = m_sensorX->GetValue();
    return true;
}

} // namespace Veltrane::TalvekStudio

#pragma once

#include "controls/ModalDialog.h"

namespace Veltrane::Ambrix
{
class EWorldShape;
}

namespace Veltrane::TalvekStudio
{

class CFloatEdit;

/// Asks for the sensor and world coordinates of a landmark. A new one proposes the world point that the current
/// calibration gives for its sensor point.
class PkvEInspectNewLandMarkDlg : public ModalDialog
{
public:
    enum class Mode
    {
        Edit,
        New
    };

    PkvEInspectNewLandMarkDlg(Mode mode, const Ambrix::EWorldShape& world, int index, wxWindow* parent);

    /// Set before DoModal, read after it.
    float sensorX = 0, sensorY = 0, worldX = 0, worldY = 0;

    bool DoModal();

private:
    bool OnOK() override;
    bool IsComplete() const;

    Mode m_mode;
    const Ambrix::EWorldShape& m_world;
    CFloatEdit* m_sensorX;
    CFloatEdit* m_sensorY;
    CFloatEdit* m_worldX;
    CFloatEdit* m_worldY;
};

} // namespace Veltrane::TalvekStudio

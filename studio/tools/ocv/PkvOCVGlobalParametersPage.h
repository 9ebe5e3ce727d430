#pragma once

#include "ocr/OCV.h"
#include "shell/ToolFrame.h"

#include <optional>

class wxStaticText;

namespace Veltrane::TalvekStudio
{

class CFloatEdit;
class CNumberEdit;
class PkvOCVFrame;
class PkvGrayscaleThrSelectionDlg;

/// The settings of inspection: the threshold of the ink and how far a text may be shifted and turned.
class PkvOCVGlobalParametersPage : public ToolPage
{
public:
    explicit PkvOCVGlobalParametersPage(PkvOCVFrame& frame);

    uint32_t Threshold() const { return m_threshold; }

    /// The threshold selection dialog has ended: its level, or its mode, becomes the inspection threshold, and the
    /// inspect page's preview follows.
    void OnThresholdChanged();

    /// Gives the tool the settings of the page, and records those that the script does not have yet.
    void ApplyTo(Ambrix::EOCV& ocv);

    void OnOptionsChanged() override;

private:
    void OpenThresholdDialog();

    /// What the script has set, to record only changes.
    struct Recorded
    {
        std::optional<uint32_t> threshold;
        std::optional<int> shift;
        std::optional<float> angle;
    };

    PkvOCVFrame& m_frame;
    uint32_t m_threshold;
    Recorded m_recorded;
    PkvGrayscaleThrSelectionDlg* m_thresholdDialog = nullptr;
    wxStaticText* m_thresholdText;
    CNumberEdit* m_shift;
    CFloatEdit* m_angle;
    wxStaticText* m_angleUnit;
};

} // namespace Veltrane::TalvekStudio

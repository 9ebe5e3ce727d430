#pragma once

#include "Widgets/controls/ValueControls.h"
#include "Widgets/controls/thresholds/IThresholdControl.h"
#include "controls/Controls.h"

#include <wx/slider.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// The page of the grey preview tool, and so the qualifier of its keys.
inline constexpr char kSimpleThreshold[] = "Simple Threshold";

/// Chooses how a grey threshold is found, and the colours of its preview.
class ThresholdControl final : public wxPanel, public IThresholdControl
{
public:
    ThresholdControl(wxWindow* parent, IGenericHandler& preview);

    bool ApplyToHandler() override;
    bool UpdateFromHandler() override;
    bool RefreshState() override;
    void WriteToOwner(IGenericHandler& owner) override { WriteThresholdSettings(owner, {}); }
    bool RevertFocusedSpin() override;

private:
    void LayOutControls();
    void WriteThresholdSettings(IGenericHandler& handler, const std::string& qualifier);
    void WritePreviewColours();
    bool IsMode(int mode) const { return m_mode.GetSelection() == mode; }
    void SyncSlider();
    void OnSlider();

    IGenericHandler& m_preview;
    TalvekStudio::Ui::RadioGroup m_mode; ///< in the order of the values of "Mode"
    TalvekStudio::Ui::RadioGroup m_upperColour;
    TalvekStudio::Ui::RadioGroup m_lowerColour;
    SpinControl* m_absolute;
    SpinControl* m_relative;
    wxSlider* m_slider;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets

#pragma once

#include "operations/color/LookupPicker.h"
#include "shell/kit/LivePreview.h"
#include "shell/kit/ZarnDialog.h"

namespace Veltrane::TalvekStudio
{

/// Applies a gain and an offset to each component of a colour system, through a colour lookup, and previews the result
/// in the destination's view.
class PkvEColorSetGainOffsetDlg : public ZarnDialog
{
public:
    explicit PkvEColorSetGainOffsetDlg(const WindowSite& site);

    void OnImageChanged() override;
    void OnColorLookupListChanged() override;

private:
    struct Component
    {
        wxStaticText* name;
        CFloatEdit* gain;
        CFloatEdit* offset;
        Ramp* ramp;
    };

    void Execute() override;
    void OnActivated() override { UpdatePreview(); }
    void OnClosing() override { m_preview.Hide(); }

    Component CreateComponent(int index);
    void ResetComponents();
    void OnAdjusted();
    bool PrepareLookup();
    void UpdatePreview();

    LookupPicker* m_lookups;
    ColorSystemChoice* m_system;
    std::array<Component, kColorComponents> m_components;
    const PkvEColorLookUpFrame* m_prepared = nullptr; ///< The lookup that has last been given the values.
    LivePreview<Ambrix::EC24> m_preview;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "operations/color/LookupPicker.h"
#include "shell/kit/ZarnDialog.h"

#include <array>

namespace Veltrane::TalvekStudio
{

/// Thresholds a colour image into a grey mask: a pixel passes when each of its three components, in a chosen colour
/// system, lies within a tolerance of a value. The destination previews the mask, the source its kept colours on
/// black, and a click in the source's view takes the colour under it.
class PkvEImgColorThresholdDlg : public ZarnDialog
{
public:
    explicit PkvEImgColorThresholdDlg(const WindowSite& site);
    ~PkvEImgColorThresholdDlg() override;

    void OnImageListChanged() override;
    void OnImageChanged() override;
    void OnColorLookupListChanged() override;

    /// Takes a colour clicked in the source's view as the three values. False for a system that it cannot convert to.
    bool SetValuesFromPixel(Ambrix::EC24 pixel);

    /// The bounds of each component: the value less and plus the tolerance, within 0 to 255.
    Ambrix::EC24 Minimum() const;
    Ambrix::EC24 Maximum() const;

private:
    struct Component
    {
        wxStaticText* label = nullptr;
        CNumberEdit* value = nullptr;
        CNumberEdit* tolerance = nullptr;
        Ramp* ramp = nullptr;
    };

    void Execute() override;
    void OnActivated() override;
    void OnClosing() override;

    void OnColorSystemChosen();
    void OnPreviewModeToggled();
    void OnSourceChanged(PkvImgDoc* previous);
    void OnDestinationChanged(PkvImgDoc* previous);
    void ShowComponentBitmaps();
    void SyncFromSpins();

    /// Fills the chosen lookup with the conversion from RGB where it does not hold it, and records that if asked.
    /// False when the colour system needs a lookup and none is chosen.
    bool PrepareColorLookup(bool record);
    void UpdatePreview();
    void ShowSourcePreview(const Ambrix::EROIC24& source, const Ambrix::EColorLookup* lookup);
    void HideSourcePreview(PkvImgDoc* document);
    void HideMaskPreview(PkvImgDoc* document);
    const Ambrix::EColorLookup* Lookup() const;

    LookupPicker* m_lookups;
    ColorSystemChoice* m_system;
    std::array<Component, 3> m_components;
    wxCheckBox* m_previewMode;

    std::array<int, 3> m_values{128, 128, 128};
    std::array<int, 3> m_tolerances{10, 10, 10};

    Ambrix::EImageBW8 m_maskPreview{512, 512};
    Ambrix::EImageC24 m_colorPreview{512, 512};
    Ambrix::EROIC24 m_previewRoi; ///< The source's place in the colour preview.
};

} // namespace Veltrane::TalvekStudio

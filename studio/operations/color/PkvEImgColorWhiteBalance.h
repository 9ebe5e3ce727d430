#pragma once

#include "operations/color/LookupPicker.h"
#include "shell/kit/ZarnDialog.h"

namespace Veltrane::TalvekStudio
{

/// Makes a reference colour neutral, with a gain and a gamma, through a colour lookup.
class PkvEImgColorWhiteBalance : public ZarnDialog
{
public:
    explicit PkvEImgColorWhiteBalance(const WindowSite& site);

    void OnColorLookupListChanged() override { m_lookups->OnColorLookupListChanged(); }

private:
    /// A number that a preset or a measurement gives more exactly than its edit shows it.
    struct Setting
    {
        void Set(float number, const char* presetGetter = nullptr);

        CFloatEdit* edit;
        float value;
        const char* getter = nullptr; ///< The library's function that gives the value of the latest preset.
    };

    bool CheckImages() override;
    void Execute() override;

    void TakeTypedValues(Setting& setting, wxChoice* presets);
    void OnGammaPreset();
    void OnWhitePreset();
    void OnFromSource();
    AbxVeraZizovi::ScriptArguments WhiteBalanceArguments() const;

    LookupPicker* m_lookups;
    CFloatEdit* m_gain;
    Setting m_gamma;
    std::array<Setting, kColorComponents> m_white;
    wxChoice* m_gammaPresets;
    wxChoice* m_whitePresets;
};

} // namespace Veltrane::TalvekStudio

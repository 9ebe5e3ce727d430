#pragma once

#include "operations/color/LookupPicker.h"
#include "shell/kit/ZarnDialog.h"

namespace Veltrane::TalvekStudio
{

/// Converts between colour systems, between grey and colour, and from and to Bayer mosaics. The types of the two images
/// decide which.
class PkvColorTransform : public ZarnDialog
{
public:
    explicit PkvColorTransform(const WindowSite& site);

    void OnColorLookupListChanged() override { m_lookups->OnColorLookupListChanged(); }

private:
    bool CheckImages() override;
    void Execute() override;

    bool Converts(ImageType from, ImageType to) const;
    bool IsBayer() const;
    void UpdateControlStates();
    void OnNewColorLookup();

    /// @name The conversions; each records itself, and returns whether it succeeded
    /// @{
    bool TransformColors();
    bool TransformBayer();
    bool ConvertToColor();
    bool ConvertToGrey();
    /// @}

    void PrepareLookup(PkvEColorLookUpFrame& window);
    bool Convert(const std::string& name, const std::function<void()>& call,
                 const AbxVeraZizovi::ScriptArguments& options = {});

    LookupPicker* m_lookups;
    ColorSystemChoice* m_sourceSystem;
    ColorSystemChoice* m_destinationSystem;
    Ui::RadioGroup m_format;
    wxCheckBox* m_interpolate;
    wxCheckBox* m_improved;
    wxCheckBox* m_evenColumn;
    wxCheckBox* m_evenRow;
};

} // namespace Veltrane::TalvekStudio

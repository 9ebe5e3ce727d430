#pragma once

#include "Widgets/controls/ValueControls.h"
#include "Widgets/controls/thresholds/IThresholdControl.h"
#include "controls/Layout.h"

#include <wx/clrpicker.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// Edits a colour threshold and, for a range, its tolerance.
class ColorThresholdControl : public wxPanel, public IThresholdControl
{
public:
    ColorThresholdControl(wxWindow* parent, IGenericHandler& preview, bool isRange);

    bool ApplyToHandler() override;
    bool UpdateFromHandler() override;
    bool RefreshState() override { return UpdateFromHandler(); }
    void WriteToOwner(IGenericHandler& owner) override;
    bool RevertFocusedSpin() override;

private:
    /// Red, green and blue.
    using Fields = std::vector<SpinControl*>;

    std::vector<TalvekStudio::Ui::Item> CreateFields(Fields& fields, int maximum);
    void OnColourPicked();

    IGenericHandler& m_preview;
    Fields m_threshold;
    Fields m_tolerance; ///< empty unless the threshold is a range
    wxColourPickerCtrl* m_picker;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets

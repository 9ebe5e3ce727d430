#pragma once

#include "controls/Layout.h"
#include "controls/NumberField.h"
#include "framework/properties/ObjectHandlerBase.h"
#include "framework/properties/PropertyFormBase.h"

#include <functional>

class wxStaticText;

namespace Veltrane::TalvekStudio
{

enum class SettingKind
{
    Float,
    Angle, ///< A float in the current angle unit, which its label shows.
    UInt,
    Int,
    Bool,
    Enum
};

/// One property of a tool's handler, as a page shows it.
struct SettingRow
{
    std::string name; ///< The property, or "Property::Part".
    wxString label;   ///< Also the control's name.
    SettingKind kind;
    NumberFormat format = {};
    std::vector<wxString> choices = {}; ///< The display names of an Enum, in the order of the list.
    wxString caption = {};              ///< Shown in place of the label, for a row that the next one joins.
    bool joinsPrevious = false;         ///< Stands beside the previous one, under its caption.
};

/// A whole number between the limits, with a spin.
inline NumberFormat CountFormat(double minimum, double maximum, int step = 1)
{
    return {.minimum = minimum, .maximum = maximum, .clamp = true, .spin = true, .step = step};
}

/// A number with two decimals between the limits, such as a score, with a spin by hundredths.
inline NumberFormat FractionFormat(double minimum, double maximum)
{
    return {.minimum = minimum, .maximum = maximum, .decimals = 2, .clamp = true, .spin = true};
}

/// The controls of a handler's properties, one row each. A change goes to the handler at once and marks the property,
/// so that the script sets it before the next operation; a value that the library refuses is shown and undone.
class SettingsForm : public PropertyFormBase
{
public:
    SettingsForm(wxWindow* parent, ObjectHandlerBase& handler, std::vector<SettingRow> rows);

    /// Label, control and unit of each row; in two columns of tables beyond `perColumn` rows.
    Ui::Item Layout(size_t perColumn = 9) const;

    /// Called after a property has been changed, with its name.
    void OnApplied(std::function<void(const std::string&)> handler) { m_onApplied = std::move(handler); }

    /// Which properties can be edited now; all by default.
    void SetEnabledTest(std::function<bool(const std::string&)> test) { m_isEnabled = std::move(test); }

    /// Shows the current angle unit beside the angles.
    void UpdateUnits();

protected:
    void ApplyToHandler() override;
    void UpdateFromHandler() override;
    void UpdateControlStates() override;

private:
    struct Control
    {
        SettingRow row;
        wxWindow* window = nullptr;
        wxStaticText* unit = nullptr;
    };

    void Apply(const Control& control);
    /// Returns whether the handler took a new value. One that the library refuses is shown, and the form refreshed.
    bool WriteIfChanged(const Control& control);
    /// Whether the control shows another value than the handler has.
    bool Differs(const Control& control);
    void Write(const Control& control);
    void Read(const Control& control);
    std::vector<Ui::Item> Cells(const Control& control) const;

    wxWindow* m_parent;
    ObjectHandlerBase& m_handler;
    std::vector<Control> m_controls;
    std::function<void(const std::string&)> m_onApplied;
    std::function<bool(const std::string&)> m_isEnabled;
};

} // namespace Veltrane::TalvekStudio

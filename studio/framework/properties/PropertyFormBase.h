#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Veltrane::TalvekStudio
{

/// Mixed into a page or a dialog that shows a handler's properties.
class PropertyFormBase
{
public:
    virtual ~PropertyFormBase() = default;

    /// To be called once the controls exist. Until then the form neither refreshes nor applies.
    void InitializeForm();
    /// Fills the controls from the handler.
    void RefreshForm();
    /// Writes the controls into the handler, and shows what it made of them.
    void ApplyForm();

    bool IsFormInitialized() const { return m_initialized; }
    /// True while the controls are being filled: their change events are then not the user's.
    bool IsUpdating() const { return m_updating; }
    /// Whether an edit's text is a complete number that the form can act on.
    bool CanApplyEdit(std::string_view text) const;

protected:
    virtual void ApplyToHandler() {}
    virtual void UpdateFromHandler() {}
    /// Enables and disables controls.
    virtual void UpdateControlStates() {}

private:
    bool m_initialized = false;
    bool m_updating = false;
};

/// Mixed into a tool window whose forms are applied and refreshed together, in the order in which they were added.
class PropertyDialogBase
{
public:
    void AddForm(PropertyFormBase* form) { m_forms.push_back(form); }
    void ApplyForms();
    void RefreshForms();

private:
    std::vector<PropertyFormBase*> m_forms;
};

/// The display name that is chosen in a choice or a combo box; empty without a selection.
template <class Combo>
std::string GetComboSelectedText(const Combo& combo)
{
    return combo.GetStringSelection().utf8_string();
}

} // namespace Veltrane::TalvekStudio

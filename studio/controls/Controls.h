#pragma once

#include "controls/Layout.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>

#include <functional>
#include <string_view>
#include <vector>

// Standard controls, each made with its handler in one call. A handler runs only for what the user does.
namespace Veltrane::TalvekStudio::Ui
{

using Handler = std::function<void()>;

wxButton* Button(wxWindow* parent, const wxString& label, Handler onClick, const wxString& tip = {});

/// A button as wide as the theme makes its short label, such as "...": the toolkit's default width would be far wider,
/// and an exact fit would drop the theme's padding around the label.
wxButton* SmallButton(wxWindow* parent, const wxString& label, Handler onClick, const wxString& tip = {});

/// A small button that shows one of the studio's icons. Its tip is also its name.
wxButton* IconButton(wxWindow* parent, std::string_view icon, const wxString& tip, Handler onClick);

wxCheckBox* CheckBox(wxWindow* parent, const wxString& label, bool checked, Handler onToggle = {});

/// A drop-down list. Its width suits these items, and longer ones that come later do not widen the window.
wxChoice* Choice(wxWindow* parent, const std::vector<wxString>& items, int selection, Handler onPick = {});

/// Whether a drop-down list shows its items now. GTK shows them in a window of their own, which takes the activation
/// from the window of the list while it is open.
bool IsListShown(const wxChoice& choice);

/// The `label` of each row of a table, for a Choice.
template <class Rows>
std::vector<wxString> LabelsOf(const Rows& rows)
{
    std::vector<wxString> labels;
    for (const auto& row : rows)
        labels.emplace_back(row.label);
    return labels;
}

/// Gives a control its tool tip and returns it.
template <class Control>
Control* WithTip(Control* control, const wxString& tip)
{
    control->SetToolTip(tip);
    return control;
}

/// Calls the handler when the user clicks on a control that is disabled.
void OnClickWhileDisabled(wxWindow* control, Handler onClick);

/// Radio buttons of which exactly one is checked. They can be laid out together or, by index, apart.
class RadioGroup
{
public:
    RadioGroup(wxWindow* parent, const std::vector<wxString>& labels, int selection = 0, const Handler& onPick = {});

    int GetSelection() const;
    void SetSelection(int index) { m_buttons.at(index)->SetValue(true); }
    void Enable(bool enable);
    void SetToolTips(const std::vector<wxString>& tips);

    wxRadioButton* operator[](int index) const { return m_buttons.at(index); }

    /// For Row, Column or Group.
    std::vector<Item> Items() const { return {m_buttons.begin(), m_buttons.end()}; }

private:
    std::vector<wxRadioButton*> m_buttons;
};

} // namespace Veltrane::TalvekStudio::Ui

namespace Veltrane::TalvekStudio
{

/// An entry of a list that stands for an object.
struct ObjectItem
{
    wxString label;
    void* object;
};

/// Makes the list show these items with that of `selected` chosen, or none. A list that already shows them is not
/// touched, so this is safe while it is open. Returns whether the items changed.
bool SetObjectItems(wxItemContainer* list, const std::vector<ObjectItem>& items, const void* selected);

/// The object of the selected item, as the type under which it was stored; null when nothing is selected.
template <class Object>
Object* GetSelectedItemData(const wxItemContainer* list)
{
    const int index = list->GetSelection();
    return index == wxNOT_FOUND ? nullptr : static_cast<Object*>(list->GetClientData(index));
}

} // namespace Veltrane::TalvekStudio

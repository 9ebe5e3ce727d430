#pragma once

#include "controls/Controls.h"
#include "operations/color/ColorSystemTable.h"
#include "operations/color/PkvEColorLookUpFrame.h"

namespace Veltrane::TalvekStudio
{

/// Lets the user choose an open colour lookup, or create one. None is chosen at first. Its window passes on
/// OnColorLookupListChanged; the list keeps up by itself.
class LookupPicker : public wxPanel
{
public:
    explicit LookupPicker(wxWindow* parent);

    /// The window of the chosen lookup, or null.
    PkvEColorLookUpFrame* Chosen() const;

    /// Returns whether one is chosen, and refuses the operation when none is.
    bool CheckChosen() const;

    /// Called when the user has picked a lookup from the list, and when the user has created one.
    void OnPicked(Ui::Handler handler) { m_onPicked = std::move(handler); }
    void OnCreated(Ui::Handler handler) { m_onCreated = std::move(handler); }

    /// Falls back to the first open lookup.
    void OnColorLookupListChanged();

private:
    void Choose(Ambrix::EColorLookup* lookup, const Ui::Handler& handler);

    Ambrix::EColorLookup* m_lookup = nullptr;
    Ui::Handler m_onPicked;
    Ui::Handler m_onCreated;
    wxChoice* m_list;
};

/// The list of the colour systems, on RGB at first.
class ColorSystemChoice : public wxChoice
{
public:
    /// With a picker, any other system than RGB is refused while that has no lookup. The handler runs after each pick.
    ColorSystemChoice(wxWindow* parent, const LookupPicker* lookups, Ui::Handler onPick);

    const ColorSystemInfo& System() const { return OfferedColorSystems()[GetSelection()]; }
    void SelectRgb() { SetSelection(0); }
};

} // namespace Veltrane::TalvekStudio

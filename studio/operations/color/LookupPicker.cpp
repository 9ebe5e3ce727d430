#include "operations/color/LookupPicker.h"

#include "platform/StudioApp.h"
#include "shell/kit/ImageSelection.h"

namespace Veltrane::TalvekStudio
{

using Ambrix::EColorLookup;
using namespace Ui;

LookupPicker::LookupPicker(wxWindow* parent)
    : wxPanel(parent), m_list(Choice(this, {}, wxNOT_FOUND, [this] {
          if (auto* picked = GetSelectedItemData<EColorLookup>(m_list))
              Choose(picked, m_onPicked);
      }))
{
    m_list->SetName("Color Lookup");
    m_list->SetToolTip("List of opened Color Lookups");
    wxButton* create = IconButton(this, "color-lookup", "Create a new Color Lookup", [this] {
        if (EColorLookup* created = nullptr; CreateColorLookup(created))
            Choose(created, m_onCreated);
    });
    LayOut(this, Row({Grow(m_list), create}), 0);

    // No broadcast tells of a new lookup, and GTK gives no event before a list drops down.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (IsShownOnScreen())
            FillColorLookupCombo(m_list, m_lookup);
    });
}

PkvEColorLookUpFrame* LookupPicker::Chosen() const
{
    return theApp().Windows().Find<PkvEColorLookUpFrame>(WindowKind::ColorLookup, FindColorLookupIndex(m_lookup));
}

bool LookupPicker::CheckChosen() const
{
    return Chosen() || RefuseOperation("You must select a EColorLookup !");
}

void LookupPicker::OnColorLookupListChanged()
{
    ValidateColorLookup(m_lookup);
    FillColorLookupCombo(m_list, m_lookup);
}

void LookupPicker::Choose(EColorLookup* lookup, const Handler& handler)
{
    m_lookup = lookup;
    FillColorLookupCombo(m_list, m_lookup);
    if (handler)
        handler();
}

ColorSystemChoice::ColorSystemChoice(wxWindow* parent, const LookupPicker* lookups, Handler onPick)
    : wxChoice(parent, wxID_ANY)
{
    for (const ColorSystemInfo& system : OfferedColorSystems())
        Append(system.label);
    SelectRgb();
    SetToolTip("List of Color Systems");
    Bind(wxEVT_CHOICE, [this, lookups, onPick = std::move(onPick)](wxCommandEvent&) {
        if (lookups && !lookups->Chosen() && !System().IsRgb())
        {
            SelectRgb();
            ShowMessage(
                {"With this color system, you must select a color lookup !", "Warning !", MessageIcon::Information});
        }
        onPick();
    });
}

} // namespace Veltrane::TalvekStudio

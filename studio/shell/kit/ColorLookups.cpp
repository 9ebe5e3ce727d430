#include "shell/kit/ColorLookups.h"

#include "controls/Controls.h"
#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

using Ambrix::EColorLookup;

namespace
{

std::vector<StudioWindow*> LookupWindows()
{
    return theApp().Windows().All(WindowKind::ColorLookup);
}

EColorLookup* LookupOf(StudioWindow* window)
{
    return &dynamic_cast<ColorLookupWindow&>(*window).Lookup();
}

} // namespace

int FindColorLookupIndex(const EColorLookup* lookup)
{
    for (StudioWindow* window : LookupWindows())
        if (LookupOf(window) == lookup)
            return window->Slot();
    return kNoColorLookup;
}

bool CreateColorLookup(EColorLookup*& lookup)
{
    const int slot = theApp().Windows().FindFreeSlot(WindowKind::ColorLookup);
    theApp().ExecuteCommand(Command::NewColorLookup);
    StudioWindow* window = theApp().Windows().Find(WindowKind::ColorLookup, slot);
    if (window)
        lookup = LookupOf(window);
    return window != nullptr;
}

void FillColorLookupCombo(wxItemContainer* list, const EColorLookup* selected)
{
    std::vector<ObjectItem> items;
    for (StudioWindow* window : LookupWindows())
        items.push_back({ToWx(window->VariableName()), LookupOf(window)});
    SetObjectItems(list, items, selected);
}

void ValidateColorLookup(EColorLookup*& lookup)
{
    if (FindColorLookupIndex(lookup) != kNoColorLookup)
        return;
    const std::vector<StudioWindow*> windows = LookupWindows();
    lookup = windows.empty() ? nullptr : LookupOf(windows.front());
}

} // namespace Veltrane::TalvekStudio

#include "platform/Menus.h"

#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "platform/Text.h"

#include <wx/menu.h>
#include <wx/window.h>

namespace Veltrane::TalvekStudio
{
namespace
{

const wxPoint kKeyboardMenuPosition(5, 5);

void AppendCommand(wxMenu& menu, Command command, const char* ownLabel)
{
    const CommandInfo& info = Describe(command);
    wxString label = ownLabel ? ownLabel : info.label;
    if (*info.shortcut)
        label << '\t' << info.shortcut;
    menu.Append(ToWxId(command), label, wxStripMenuCodes(info.statusText, wxStrip_Mnemonics));
}

void ShowState(wxMenu& menu, size_t position, const CommandState& state)
{
    wxMenuItem* item = menu.FindItemByPosition(position);
    if (state.checked.has_value() != item->IsCheckable())
    {
        // The toolkit cannot change the kind of an item that exists.
        wxMenuItem* old = item;
        item = menu.Insert(position, old->GetId(), old->GetItemLabel(), old->GetHelp(),
                           state.checked ? wxITEM_CHECK : wxITEM_NORMAL);
        menu.Destroy(old);
    }
    item->Enable(state.enabled);
    if (state.checked)
        item->Check(*state.checked);
    if (!state.label.empty())
        item->SetItemLabel(ToWx(state.label));
}

} // namespace

std::unique_ptr<wxMenu> BuildMenu(const std::vector<MenuEntry>& entries)
{
    auto menu = std::make_unique<wxMenu>();
    for (const MenuEntry& entry : entries)
    {
        if (entry.command)
            AppendCommand(*menu, *entry.command, entry.label);
        else if (entry.label)
            menu->AppendSubMenu(BuildMenu(entry.entries).release(), entry.label);
        else
            menu->AppendSeparator();
    }
    return menu;
}

void UpdateMenu(wxMenu& menu)
{
    for (size_t position = 0; position < menu.GetMenuItemCount(); ++position)
    {
        const wxMenuItem* item = menu.FindItemByPosition(position);
        if (item->IsSubMenu())
            UpdateMenu(*item->GetSubMenu());
        else if (const auto command = FromWxId(item->GetId()))
            ShowState(menu, position, theApp().QueryMenuCommand(*command));
    }
}

void RunWhenInputIsHandled(wxWindow& window, const std::function<void()>& action)
{
    window.CallAfter(action); // a window that is destroyed drops what it still has to do
}

void ShowContextMenu(wxWindow& window, const std::vector<MenuEntry>& entries, wxPoint screenPosition)
{
    const auto menu = BuildMenu(entries);
    UpdateMenu(*menu);
    const wxPoint position =
        screenPosition == wxDefaultPosition ? kKeyboardMenuPosition : window.ScreenToClient(screenPosition);
    if (const auto command = FromWxId(Prompts::Current().ChooseFromMenu(window, *menu, position)))
        RunWhenInputIsHandled(window, [command = *command] { theApp().ExecuteCommand(command); });
}

} // namespace Veltrane::TalvekStudio

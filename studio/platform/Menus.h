#pragma once

#include "platform/Command.h"

#include <wx/gdicmn.h>

#include <memory>
#include <vector>

class wxMenu;
class wxWindow;

namespace Veltrane::TalvekStudio
{

/// A line of a menu: a command, a submenu, or (empty) a separator.
struct MenuEntry
{
    MenuEntry() = default;

    /// A label replaces that of the command table.
    MenuEntry(Command command, const char* label = nullptr) : command(command), label(label) {}
    MenuEntry(const char* label, std::vector<MenuEntry> entries) : label(label), entries(std::move(entries)) {}

    static MenuEntry Separator() { return {}; }

    std::optional<Command> command;
    const char* label = nullptr;
    std::vector<MenuEntry> entries;
};

std::unique_ptr<wxMenu> BuildMenu(const std::vector<MenuEntry>& entries);

/// Enables, checks and relabels a menu's commands, and those of its submenus, as the routing chain says.
void UpdateMenu(wxMenu& menu);

/// Pops a menu up and routes the chosen command, which may destroy the window.
/// The default position, which a context-menu event from the keyboard carries, is near the window's top left corner.
void ShowContextMenu(wxWindow& window, const std::vector<MenuEntry>& entries, wxPoint screenPosition);

} // namespace Veltrane::TalvekStudio

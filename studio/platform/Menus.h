#pragma once

#include "platform/Command.h"

#include <wx/gdicmn.h>

#include <functional>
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

/// Runs what a menu entry, a toolbar button or a shortcut does once its menu has closed and the input that chose it is
/// handled, unless the window goes first. Run at once, a dialog that it opens would show while the release of the key
/// that chose it waits, and GTK could hand that key to the dialog before realizing it.
void RunWhenInputIsHandled(wxWindow& window, const std::function<void()>& action);

/// Pops a menu up and routes the chosen command once the menu has closed. The command may destroy the window.
/// The default position, which a context-menu event from the keyboard carries, is near the window's top left corner.
void ShowContextMenu(wxWindow& window, const std::vector<MenuEntry>& entries, wxPoint screenPosition);

} // namespace Veltrane::TalvekStudio

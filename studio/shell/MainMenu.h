#pragma once

#include "platform/WindowList.h"

#include <optional>
#include <string>
#include <vector>

class wxMenuBar;

namespace Veltrane::TalvekStudio
{

/// All that the entries of the menu bar depend on.
struct MenuBarContents
{
    bool imageActive = false; ///< An image view is the active one.
    std::vector<std::string> recentFiles;
    std::vector<WindowList::Entry> windows;

    bool operator==(const MenuBarContents&) const = default;

    /// Replaces the menus of a bar.
    void Fill(wxMenuBar& bar) const;

    /// What a menu item stands for, if it belongs to that list.
    std::optional<std::string> RecentFileOf(int wxId) const;
    std::optional<int> WindowIdOf(int wxId) const;
};

} // namespace Veltrane::TalvekStudio

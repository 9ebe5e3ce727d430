#pragma once

#include <wx/treectrl.h>

#include <vector>

namespace Veltrane::TalvekStudio
{

/// The data of a tree item that stands for an object. Derive from it to keep more with the item.
struct TreeItemRecord : wxTreeItemData
{
    explicit TreeItemRecord(const void* itemObject) : object(itemObject) {}

    const void* object;
};

/// The item after this one in depth-first order; an invalid item at the end of the tree.
wxTreeItemId GetNextTreeItem(wxTreeItemId item, const wxTreeCtrl& tree);

/// The children of an item, in order: a list that stays valid while the loop over it deletes or moves them.
std::vector<wxTreeItemId> ChildrenOf(const wxTreeCtrl& tree, wxTreeItemId item);

/// Selects and returns the first item, at or below `item`, whose record stands for the object; else an invalid item.
wxTreeItemId SelectTreeItemByData(wxTreeCtrl& tree, wxTreeItemId item, const void* object);

} // namespace Veltrane::TalvekStudio

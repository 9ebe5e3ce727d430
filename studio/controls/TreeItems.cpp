#include "controls/TreeItems.h"

namespace Veltrane::TalvekStudio
{

wxTreeItemId GetNextTreeItem(wxTreeItemId item, const wxTreeCtrl& tree)
{
    wxTreeItemIdValue cookie;
    wxTreeItemId next = item ? tree.GetFirstChild(item, cookie) : item;
    for (; item && !next; item = tree.GetItemParent(item))
        next = tree.GetNextSibling(item);
    return next;
}

std::vector<wxTreeItemId> ChildrenOf(const wxTreeCtrl& tree, wxTreeItemId item)
{
    std::vector<wxTreeItemId> children;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child; child = tree.GetNextChild(item, cookie))
        children.push_back(child);
    return children;
}

wxTreeItemId SelectTreeItemByData(wxTreeCtrl& tree, wxTreeItemId item, const void* object)
{
    if (!item)
        return {};
    if (const auto* record = dynamic_cast<TreeItemRecord*>(tree.GetItemData(item)); record && record->object == object)
    {
        tree.SelectItem(item);
        return item;
    }

    for (const wxTreeItemId child : ChildrenOf(tree, item))
        if (const wxTreeItemId found = SelectTreeItemByData(tree, child, object))
            return found;
    return {};
}

} // namespace Veltrane::TalvekStudio

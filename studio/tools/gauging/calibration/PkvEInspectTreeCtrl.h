#pragma once

#include "controls/TreeItems.h"
#include "shapes/ShapeEnums.h"
#include "tools/gauging/calibration/ShapeItemKind.h"

#include <wx/timer.h>
#include <wx/treectrl.h>

#include <string>

namespace Veltrane::Ambrix
{
class EShape;
}

namespace Veltrane::TalvekStudio
{

class PkvEInspectFrame;
class PkvEInspectObjectTreeViewPage;
class StudioWindow;

/// The record of an item: its shape, which the shape's mother owns, and a few settings of the item's own.
struct ShapeItemData : TreeItemRecord
{
    ShapeItemData(Ambrix::EShape* itemShape, ShapeItemKind itemKind);

    Ambrix::EShape* shape;
    ShapeItemKind kind;

    /// The sample drawing flags "paths", "path", "points" and "point".
    bool paths = false;
    bool path = false;
    bool points = false;
    bool point = false;

    /// The interaction that leaving the Gauges page switched off, while `saved`.
    bool saved = false;
    bool savedDragable = false;
    bool savedResizable = false;
    bool savedRotatable = false;
    Ambrix::EDraggingMode savedDraggingMode = Ambrix::EDraggingMode_Standard;
};

/// The tree of the Gauges page. Its items mirror the shape tree of the calibration window's world shape: the root item
/// (GetRootItem) is the world shape, and every gauge or frame shape has one item under the item of its mother.
///
/// It is the one owner of the link between a shape and the rest of the studio: a shape is deleted only through the
/// deletion of its item, or through ForgetShape when it has none, and either closes the shape's tool window, erases its
/// drawing options and ends a drag that holds it.
class PkvEInspectTreeCtrl : public wxTreeCtrl
{
public:
    explicit PkvEInspectTreeCtrl(wxWindow* parent);
    ~PkvEInspectTreeCtrl() override;

    /// Stores the Gauges page and the calibration window; Initialize follows.
    void SetOwner(PkvEInspectObjectTreeViewPage& page, PkvEInspectFrame& frame);

    /// Called before the window's sheet and world shape go: from then on the control leaves the shapes alone.
    void Release();

    /// Builds the icons and the root item, named after the window's variable, for the sheet's world shape.
    void Initialize(Ambrix::EShape& worldShape);

    ShapeItemData* GetRecord(wxTreeItemId item) const;

    /// Creates a gauge or frame shape of a kind under the shape of the parent item (an invalid item stands for the
    /// root), owned by that mother, with its item. With `recordScript` the "Attach" line is recorded once the shape is
    /// attached. Returns null when the kind makes no shape or the mother refuses it; the tree is then as before.
    Ambrix::EShape* CreateShape(const std::string& name, ShapeItemKind kind, wxTreeItemId parent, bool recordScript);

    /// Adds items for a shape and its daughters under a parent item. `deleteParentFirst` deletes the parent item first
    /// (the root: every item, the world shape's daughters included); `skipShape` adds only the daughters' items.
    void BuildTree(Ambrix::EShape* shape, wxTreeItemId parent, bool deleteParentFirst, bool skipShape);

    /// Replaces every item by those of a world shape's tree, which it has read: its old daughters are gone already.
    void RebuildItems(Ambrix::EShape* world);

    /// Moves an item with its subtree under another, and its shape under that item's shape. The old item stays for the
    /// caller to delete with DeleteMovedItem. Returns whether it moved.
    bool MoveItem(wxTreeItemId item, wxTreeItemId newParent, bool recordScript);

    /// Drops a dragged item on another: refused, with a beep, onto the item itself, into its subtree or onto its
    /// parent. Returns whether it moved.
    bool DropItem(wxTreeItemId dragged, wxTreeItemId target);

    /// Finds, in pre-order from the root, the item of a shape and selects it; an invalid item when there is none.
    wxTreeItemId FindShapeItem(const Ambrix::EShape* shape);

    /// Shows the new item bold and its shape alone selected on the image; the previous one loses its bold.
    void SetCurrentItem(wxTreeItemId previous, wxTreeItemId item);
    wxTreeItemId GetCurrentItem() const { return m_currentItem; }

    /// The open tool window of an item's shape, or null.
    StudioWindow* FindToolWindow(const ShapeItemData& record) const;

    /// The sample drawing flags of the selected item: "paths", "path", "points" or "point". The setter returns 0 and
    /// changes nothing on the root or without a selection; an unknown name changes nothing.
    int SetSampleDrawFlag(const std::string& name, int value);
    int GetSampleDrawFlag(const std::string& name) const;

    /// Leaving the Gauges page switches the interaction of every shape from `item` on off, and disables their windows;
    /// entering it again restores both.
    void FreezeShapes(wxTreeItemId item);
    void RestoreShapes(wxTreeItemId item);

    /// Deletes an item with its subtree: the tool windows of their shapes close and the shapes are deleted, the
    /// deepest first. The root item keeps its world shape.
    void DeleteShapeItem(wxTreeItemId item);
    void DeleteShapeItemChildren(wxTreeItemId item);

    /// Deletes a shape that has no item, such as Point Gauge II, with what hangs below it.
    void DeleteUnlistedShape(Ambrix::EShape* shape);

private:
    void DeleteItemRecursively(wxTreeItemId item, bool keepShapes);
    void ForgetSubtree(Ambrix::EShape* shape);
    /// Copies an item and its subtree under another, for the same shapes, and returns the copy.
    wxTreeItemId CopyItemBelow(wxTreeItemId item, wxTreeItemId newParent);
    /// The records of the items from `item` to the end of the tree, in pre-order.
    std::vector<ShapeItemData*> RecordsFrom(wxTreeItemId item) const;
    void ForgetShape(Ambrix::EShape* shape);
    wxTreeItemId InsertShapeItem(wxTreeItemId parent, const wxString& text, ShapeItemKind kind, Ambrix::EShape* shape,
                                 bool sorted = false);
    bool IsInSubtree(wxTreeItemId item, wxTreeItemId top) const;
    void RedrawImage() const;

    void OnBeginDrag(wxTreeEvent& event);
    void OnEndDrag(wxTreeEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnHoverTimer(wxTimerEvent& event);
    void OnSelectionChanged(wxTreeEvent& event);
    void OnKeyDown(wxTreeEvent& event);
    void OnDoubleClick(wxMouseEvent& event);

    PkvEInspectObjectTreeViewPage* m_page = nullptr;
    PkvEInspectFrame* m_frame = nullptr;
    wxTreeItemId m_currentItem;

    /// A drag of an item onto another.
    wxTreeItemId m_draggedItem;
    bool m_dragging = false;
    wxTimer m_hoverTimer;
    wxPoint m_hoverPosition;
};

} // namespace Veltrane::TalvekStudio

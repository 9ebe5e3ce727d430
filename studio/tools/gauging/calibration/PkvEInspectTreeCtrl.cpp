#include "tools/gauging/calibration/PkvEInspectTreeCtrl.h"

#include "core/EException.h"
#include "framework/ScriptGenerator.h"
#include "gauging/ECircleGauge.h"
#include "gauging/ELineGauge.h"
#include "gauging/EPointGauge.h"
#include "gauging/ERectangleGauge.h"
#include "gauging/EWedgeGauge.h"
#include "platform/Icons.h"
#include "platform/Prompts.h"
#include "shapes/EFrameShape.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectObjectTreeViewPage.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"
#include "tools/gauging/calibration/ShapeToolWindows.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using AbxVeraZizovi::ScriptGenerator;
namespace Arg = AbxVeraZizovi::Arg;

namespace
{

/// An item hovered this long during a drag opens.
constexpr int kHoverMilliseconds = 750;
constexpr int kIconSide = 14;

/// In the order of the kinds' image indices: the world shape first, then the kinds from Point to Frame.
constexpr const char* kIcons[] = {"world-shape",     "gauge-point", "gauge-line", "gauge-circle",
                                  "gauge-rectangle", "gauge-wedge", "frame-shape"};

int ImageOf(ShapeItemKind kind)
{
    return kind == ShapeItemKind::WorldShape ? 0 : static_cast<int>(kind) + 1;
}

std::unique_ptr<EShape> MakeShape(ShapeItemKind kind)
{
    switch (kind)
    {
    case ShapeItemKind::PointGauge: return std::make_unique<EPointGauge>();
    case ShapeItemKind::LineGauge: return std::make_unique<ELineGauge>();
    case ShapeItemKind::CircleGauge: return std::make_unique<ECircleGauge>();
    case ShapeItemKind::RectangleGauge: return std::make_unique<ERectangleGauge>();
    case ShapeItemKind::WedgeGauge: return std::make_unique<EWedgeGauge>();
    case ShapeItemKind::FrameShape: return std::make_unique<EFrameShape>();
    case ShapeItemKind::WorldShape: break;
    }
    return nullptr;
}

/// Whether the item is the root or no item at all: what has no parent.
bool HasNoParent(const wxTreeCtrl& tree, wxTreeItemId item)
{
    return !item.IsOk() || !tree.GetItemParent(item).IsOk();
}

} // namespace

ShapeItemData::ShapeItemData(EShape* itemShape, ShapeItemKind itemKind)
    : TreeItemRecord(itemShape), shape(itemShape), kind(itemKind)
{
}

PkvEInspectTreeCtrl::PkvEInspectTreeCtrl(wxWindow* parent)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE | wxBORDER_THEME),
      m_hoverTimer(this)
{
    SetName("Gauges");
    Bind(wxEVT_TREE_BEGIN_DRAG, &PkvEInspectTreeCtrl::OnBeginDrag, this);
    Bind(wxEVT_TREE_END_DRAG, &PkvEInspectTreeCtrl::OnEndDrag, this);
    Bind(wxEVT_MOTION, &PkvEInspectTreeCtrl::OnMouseMove, this);
    Bind(wxEVT_TIMER, &PkvEInspectTreeCtrl::OnHoverTimer, this);
    Bind(wxEVT_TREE_SEL_CHANGED, &PkvEInspectTreeCtrl::OnSelectionChanged, this);
    Bind(wxEVT_TREE_KEY_DOWN, &PkvEInspectTreeCtrl::OnKeyDown, this);
    Bind(wxEVT_LEFT_DCLICK, &PkvEInspectTreeCtrl::OnDoubleClick, this);
}

PkvEInspectTreeCtrl::~PkvEInspectTreeCtrl()
{
    // The records go with the items; the shapes go with their world shape, which its window deletes.
    Release();
}

void PkvEInspectTreeCtrl::Release()
{
    m_hoverTimer.Stop();
    m_page = nullptr;
    m_frame = nullptr;
}

void PkvEInspectTreeCtrl::SetOwner(PkvEInspectObjectTreeViewPage& page, PkvEInspectFrame& frame)
{
    m_page = &page;
    m_frame = &frame;
}

void PkvEInspectTreeCtrl::Initialize(EShape& worldShape)
{
    wxVector<wxBitmapBundle> images;
    for (const char* icon : kIcons)
        images.push_back(LoadIcon(icon, kIconSide));
    SetImages(images);

    const wxTreeItemId root = AddRoot(ToWx(m_frame->VariableName()), 0, 0);
    SetItemData(root, new ShapeItemData(&worldShape, ShapeItemKind::WorldShape));
}

ShapeItemData* PkvEInspectTreeCtrl::GetRecord(wxTreeItemId item) const
{
    return item.IsOk() ? dynamic_cast<ShapeItemData*>(GetItemData(item)) : nullptr;
}

wxTreeItemId PkvEInspectTreeCtrl::InsertShapeItem(wxTreeItemId parent, const wxString& text, ShapeItemKind kind,
                                                  EShape* shape, bool sorted)
{
    const int image = ImageOf(kind);
    const wxTreeItemId item = AppendItem(parent, text, image, image, new ShapeItemData(shape, kind));
    if (sorted)
        SortChildren(parent);
    return item;
}

EShape* PkvEInspectTreeCtrl::CreateShape(const std::string& name, ShapeItemKind kind, wxTreeItemId parent,
                                         bool recordScript)
{
    if (!parent.IsOk())
        parent = GetRootItem();
    const ShapeItemData* parentRecord = GetRecord(parent);
    std::unique_ptr<EShape> shape = MakeShape(kind);
    if (!parentRecord || !shape)
        return nullptr;

    try
    {
        shape->Attach(parentRecord->shape);
    }
    catch (const EException& exception)
    {
        ShowWarningMessage(m_frame, exception.What());
        return nullptr;
    }
    shape->SetLibraryCreated(true, false);
    shape->SetName(name);
    if (recordScript && !name.starts_with("EPointGaugeII_"))
        ScriptGenerator::EmitMethodCall(name, "Attach", {Arg::Address(parentRecord->shape->GetName())});

    const wxTreeItemId item = InsertShapeItem(parent, ToWx(name), kind, shape.get());
    EnsureVisible(item);
    return shape.release();
}

void PkvEInspectTreeCtrl::BuildTree(EShape* shape, wxTreeItemId parent, bool deleteParentFirst, bool skipShape)
{
    if (!shape)
        return;
    if (deleteParentFirst && parent.IsOk())
    {
        if (parent == GetRootItem())
        {
            DeleteShapeItemChildren(parent);
            Delete(parent);
        }
        else
        {
            DeleteShapeItem(parent);
        }
        parent = {};
    }

    wxTreeItemId item = parent;
    if (!skipShape)
    {
        const std::optional<ShapeItemKind> kind = ItemKindOfShape(shape->GetType());
        if (kind == ShapeItemKind::WorldShape)
        {
            item = AddRoot(ToWx(shape->GetName()), 0, 0);
            SetItemData(item, new ShapeItemData(shape, ShapeItemKind::WorldShape));
        }
        else if (kind && parent.IsOk())
        {
            item = InsertShapeItem(parent, ToWx(shape->GetName()), *kind, shape);
        }
        // A shape of another kind gets no item: its daughters go under the nearest listed ancestor.
    }

    for (int index = 0; index < shape->GetMaxIndex(); ++index)
        if (EShape* daughter = shape->GetDaughter(index))
            BuildTree(daughter, item, false, false);
}

void PkvEInspectTreeCtrl::RebuildItems(EShape* world)
{
    DeleteAllItems();
    m_currentItem = {};
    BuildTree(world, {}, false, false);
    // Items of a folded root are not drawn.
    Expand(GetRootItem());
}

bool PkvEInspectTreeCtrl::IsInSubtree(wxTreeItemId item, wxTreeItemId top) const
{
    for (; item.IsOk(); item = GetItemParent(item))
        if (item == top)
            return true;
    return false;
}

bool PkvEInspectTreeCtrl::MoveItem(wxTreeItemId item, wxTreeItemId newParent, bool recordScript)
{
    const ShapeItemData* record = GetRecord(item);
    const ShapeItemData* parentRecord = GetRecord(newParent);
    if (!record || !parentRecord)
        return false;

    try
    {
        record->shape->Attach(parentRecord->shape);
    }
    catch (const EException& exception)
    {
        ShowWarningMessage(m_frame, exception.What());
        return false;
    }
    if (recordScript)
        ScriptGenerator::EmitMethodCall(record->shape->GetName(), "Attach",
                                        {Arg::Address(parentRecord->shape->GetName())});

    // The daughters follow their mother's shape by themselves; their items move with it.
    const wxTreeItemId newItem = CopyItemBelow(item, newParent);
    SortChildren(newParent);
    for (const wxTreeItemId child : ChildrenOf(*this, item))
        DeleteItemRecursively(child, true);
    EnsureVisible(newItem);
    RedrawImage();
    return true;
}

wxTreeItemId PkvEInspectTreeCtrl::CopyItemBelow(wxTreeItemId item, wxTreeItemId newParent)
{
    const ShapeItemData* record = GetRecord(item);
    const int image = ImageOf(record->kind);
    auto* moved = new ShapeItemData(record->shape, record->kind);
    moved->paths = record->kind == ShapeItemKind::CircleGauge;
    const wxTreeItemId copy = AppendItem(newParent, GetItemText(item), image, image, moved);
    for (const wxTreeItemId child : ChildrenOf(*this, item))
        CopyItemBelow(child, copy);
    return copy;
}

bool PkvEInspectTreeCtrl::DropItem(wxTreeItemId dragged, wxTreeItemId target)
{
    if (!dragged.IsOk() || !target.IsOk())
        return false;
    if (IsInSubtree(target, dragged) || GetItemParent(dragged) == target)
    {
        Prompts::Current().Beep();
        return false;
    }
    if (!MoveItem(dragged, target, true))
        return false;
    DeleteItemRecursively(dragged, true);
    return true;
}

wxTreeItemId PkvEInspectTreeCtrl::FindShapeItem(const EShape* shape)
{
    return shape ? SelectTreeItemByData(*this, GetRootItem(), shape) : wxTreeItemId();
}

void PkvEInspectTreeCtrl::SetCurrentItem(wxTreeItemId previous, wxTreeItemId item)
{
    if (!m_frame)
        return;
    for (const wxTreeItemId old : {previous, m_currentItem})
        if (old.IsOk() && old != item)
            SetItemBold(old, false);
    m_currentItem = item;
    if (const ShapeItemData* record = GetRecord(item))
    {
        SetItemBold(item, true);
        EShape* top = record->shape->GetTopMother() ? record->shape->GetTopMother() : record->shape;
        top->SetSelected(false, true);
        record->shape->SetSelected(true, false);
        EnsureVisible(item);
    }
    RedrawImage();
}

StudioWindow* PkvEInspectTreeCtrl::FindToolWindow(const ShapeItemData& record) const
{
    return FindShapeToolWindow(record);
}

int PkvEInspectTreeCtrl::SetSampleDrawFlag(const std::string& name, int value)
{
    const wxTreeItemId item = GetSelection();
    if (HasNoParent(*this, item))
        return 0;
    ShapeItemData& record = *GetRecord(item);
    for (auto [flagName, flag] : {std::pair{"paths", &record.paths},
                                  {"path", &record.path},
                                  {"points", &record.points},
                                  {"point", &record.point}})
        if (name == flagName)
            *flag = value != 0;
    return 1;
}

int PkvEInspectTreeCtrl::GetSampleDrawFlag(const std::string& name) const
{
    const wxTreeItemId item = GetSelection();
    if (HasNoParent(*this, item))
        return 0;
    const ShapeItemData& record = *GetRecord(item);
    for (auto [flagName, flag] :
         {std::pair{"paths", record.paths}, {"path", record.path}, {"points", record.points}, {"point", record.point}})
        if (name == flagName)
            return flag ? 1 : 0;
    return 0;
}

std::vector<ShapeItemData*> PkvEInspectTreeCtrl::RecordsFrom(wxTreeItemId item) const
{
    std::vector<ShapeItemData*> records;
    for (; item.IsOk(); item = GetNextTreeItem(item, *this))
        if (ShapeItemData* record = GetRecord(item))
            records.push_back(record);
    return records;
}

void PkvEInspectTreeCtrl::FreezeShapes(wxTreeItemId item)
{
    for (ShapeItemData* found : RecordsFrom(item))
    {
        ShapeItemData& record = *found;
        EShape& shape = *record.shape;
        if (!record.saved)
        {
            record.savedDragable = shape.IsDragable();
            record.savedResizable = shape.IsResizable();
            record.savedRotatable = shape.IsRotatable();
            record.savedDraggingMode = shape.GetDraggingMode();
            record.saved = true;
        }
        shape.SetDragable(false);
        shape.SetResizable(false);
        shape.SetRotatable(false);
        if (StudioWindow* window = FindShapeToolWindow(record))
            EnableShapeToolWindow(*window, false);
    }
}

void PkvEInspectTreeCtrl::RestoreShapes(wxTreeItemId item)
{
    for (ShapeItemData* found : RecordsFrom(item))
    {
        ShapeItemData& record = *found;
        EShape& shape = *record.shape;
        if (record.saved)
        {
            shape.SetDragable(record.savedDragable);
            shape.SetResizable(record.savedResizable);
            shape.SetRotatable(record.savedRotatable);
            shape.SetDraggingMode(record.savedDraggingMode);
            record.saved = false;
        }
        if (StudioWindow* window = FindShapeToolWindow(record))
            EnableShapeToolWindow(*window, true);
    }
}

void PkvEInspectTreeCtrl::DeleteShapeItem(wxTreeItemId item)
{
    if (!item.IsOk())
        return;
    if (item == GetRootItem())
        return DeleteShapeItemChildren(item);
    DeleteItemRecursively(item, false);
}

void PkvEInspectTreeCtrl::DeleteShapeItemChildren(wxTreeItemId item)
{
    for (const wxTreeItemId child : ChildrenOf(*this, item))
        DeleteItemRecursively(child, false);
    // Shapes without items, which may hang below the root's shape itself, go too.
    if (const ShapeItemData* record = GetRecord(item))
        for (EShape* daughter : record->shape->GetDaughters())
            DeleteUnlistedShape(daughter);
}

void PkvEInspectTreeCtrl::DeleteItemRecursively(wxTreeItemId item, bool keepShapes)
{
    for (const wxTreeItemId child : ChildrenOf(*this, item))
        DeleteItemRecursively(child, keepShapes);

    const ShapeItemData* record = GetRecord(item);
    if (record)
        if (StudioWindow* window = FindShapeToolWindow(*record))
            CloseShapeToolWindow(*window);
    if (m_currentItem == item)
        m_currentItem = {};
    EShape* shape = record && item != GetRootItem() && !keepShapes ? record->shape : nullptr;
    Delete(item);
    if (shape)
        DeleteUnlistedShape(shape);
}

void PkvEInspectTreeCtrl::DeleteUnlistedShape(EShape* shape)
{
    if (!shape)
        return;
    ForgetSubtree(shape);
    delete shape;
}

void PkvEInspectTreeCtrl::ForgetSubtree(EShape* shape)
{
    ForgetShape(shape);
    for (EShape* daughter : shape->GetDaughters())
        ForgetSubtree(daughter);
}

void PkvEInspectTreeCtrl::ForgetShape(EShape* shape)
{
    if (m_page)
        m_page->EraseDrawOptions(shape);
}

void PkvEInspectTreeCtrl::RedrawImage() const
{
    if (m_frame)
        m_frame->GetSheet().RedrawImage();
}

void PkvEInspectTreeCtrl::OnBeginDrag(wxTreeEvent& event)
{
    m_draggedItem = event.GetItem();
    m_dragging = m_draggedItem.IsOk();
    if (m_dragging)
        event.Allow();
}

void PkvEInspectTreeCtrl::OnEndDrag(wxTreeEvent& event)
{
    m_hoverTimer.Stop();
    const wxTreeItemId dragged = std::exchange(m_draggedItem, {});
    m_dragging = false;
    // Let the control end its own drag first: the items may go.
    CallAfter([this, dragged, target = event.GetItem()] { DropItem(dragged, target); });
}

void PkvEInspectTreeCtrl::OnMouseMove(wxMouseEvent& event)
{
    event.Skip();
    m_hoverTimer.Stop();
    if (!m_dragging)
        return;
    m_hoverPosition = event.GetPosition();
    m_hoverTimer.StartOnce(kHoverMilliseconds);
}

void PkvEInspectTreeCtrl::OnHoverTimer(wxTimerEvent&)
{
    int flags = 0;
    const wxTreeItemId item = HitTest(m_hoverPosition, flags);
    if (!m_dragging || !item.IsOk())
        return;
    SelectItem(item);
    Expand(item);
}

void PkvEInspectTreeCtrl::OnSelectionChanged(wxTreeEvent& event)
{
    SetCurrentItem(event.GetOldItem(), event.GetItem());
}

void PkvEInspectTreeCtrl::OnKeyDown(wxTreeEvent& event)
{
    event.Skip();
    if (!m_frame)
        return;
    const wxTreeItemId item = GetSelection();
    if (event.GetKeyCode() != WXK_DELETE || HasNoParent(*this, item))
        return;
    if (const ShapeItemData* record = GetRecord(item))
        ForgetShape(record->shape);
    DeleteShapeItem(item);
    RedrawImage();
}

void PkvEInspectTreeCtrl::OnDoubleClick(wxMouseEvent& event)
{
    // Without Skip: a double click opens the window and never folds the item.
    int flags = 0;
    if (const wxTreeItemId hit = HitTest(event.GetPosition(), flags); hit.IsOk())
        SelectItem(hit);
    const wxTreeItemId item = GetSelection();
    if (!m_page || HasNoParent(*this, item))
        return;
    m_page->OnProperties();
}

} // namespace Veltrane::TalvekStudio

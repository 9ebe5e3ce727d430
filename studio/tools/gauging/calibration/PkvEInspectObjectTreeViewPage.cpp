#include "tools/gauging/calibration/PkvEInspectObjectTreeViewPage.h"

#include "documents/view/ViewCanvas.h"

#include "controls/NamingDialogs.h"
#include "core/EException.h"
#include "documents/PkvImgDoc.h"
#include "framework/ScriptGenerator.h"
#include "gauging/ECircleGauge.h"
#include "gauging/ELineGauge.h"
#include "gauging/EPointGauge.h"
#include "gauging/ERectangleGauge.h"
#include "gauging/EWedgeGauge.h"
#include "platform/Menus.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "shapes/EFrameShape.h"
#include "shell/WindowCommands.h"
#include "shell/kit/ImagePicker.h"
#include "shell/kit/OperationSteps.h"
#include "tools/gauging/calibration/PkvEInspectDlg.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"
#include "tools/gauging/calibration/PkvEInspectTreeCtrl.h"
#include "tools/gauging/calibration/ShapeToolWindows.h"

#include <wx/button.h>
#include <wx/menu.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using AbxVeraZizovi::ScriptGenerator;
namespace Arg = AbxVeraZizovi::Arg;

namespace
{

struct OptionPen
{
    DrawOption option;
    EDrawingMode mode;
    Pen pen;
};

/// The options after Nominal, in the order in which they are drawn. Points draws the filtered-out points after them.
constexpr OptionPen kOptionPens[] = {
    {DrawOption::Actual, EDrawingMode_Actual, ViewPens::kGreen},
    {DrawOption::Paths, EDrawingMode_Paths, ViewPens::kCyan},
    {DrawOption::Path, EDrawingMode_Path, ViewPens::kMagenta},
    {DrawOption::Points, EDrawingMode_Points, ViewPens::kGreen},
    {DrawOption::Point, EDrawingMode_Point, ViewPens::kYellow},
};

/// Puts a shape at the origin of its mother.
void MoveToOrigin(EShape& shape, ShapeItemKind kind)
{
    const EPoint origin(0, 0);
    switch (kind)
    {
    case ShapeItemKind::PointGauge: return static_cast<EPointGauge&>(shape).SetCenter(origin);
    case ShapeItemKind::LineGauge: return static_cast<ELineGauge&>(shape).SetCenter(origin);
    case ShapeItemKind::CircleGauge: return static_cast<ECircleGauge&>(shape).SetCenter(origin);
    case ShapeItemKind::RectangleGauge: return static_cast<ERectangleGauge&>(shape).SetCenter(origin);
    case ShapeItemKind::WedgeGauge: return static_cast<EWedgeGauge&>(shape).SetCenter(origin);
    case ShapeItemKind::FrameShape: return static_cast<EFrameShape&>(shape).SetCenter(origin);
    case ShapeItemKind::WorldShape: return;
    }
}

/// The context menu's own ids; the New entries follow them.
enum MenuId
{
    MenuId_Remove = wxID_HIGHEST + 1,
    MenuId_Properties,
    MenuId_FirstNew,
};

struct NewEntry
{
    const char* label;
    ShapeItemKind kind;
};

constexpr NewEntry kNewEntries[] = {
    {"Point Gauge", ShapeItemKind::PointGauge},   {"Line Gauge", ShapeItemKind::LineGauge},
    {"Circle Gauge", ShapeItemKind::CircleGauge}, {"Rectangle Gauge", ShapeItemKind::RectangleGauge},
    {"Wedge Gauge", ShapeItemKind::WedgeGauge},   {"Frame Shape", ShapeItemKind::FrameShape},
};

} // namespace

PkvEInspectObjectTreeViewPage::PkvEInspectObjectTreeViewPage(PkvEInspectFrame& frame, PkvEInspectSheet& sheet)
    : ToolPage(frame, "Gauges"), m_frame(frame), m_sheet(sheet), m_tree(new PkvEInspectTreeCtrl(this)),
      m_picker(new ImagePicker(this, "Source Image", {.type = ImageType::Gray, .fileButtons = true}))
{
    m_tree->SetOwner(*this, frame);
    m_tree->SetMinSize(FromDIP(wxSize(270, 220)));
    Ui::LayOut(this, Ui::Row({Ui::Column({m_picker->InGroup(), Ui::Stretch()}), Ui::Grow(m_tree)}));
    m_tree->Bind(wxEVT_CONTEXT_MENU, &PkvEInspectObjectTreeViewPage::OnContextMenu, this);
    m_tree->Initialize(sheet.GetWorldShape());
}

void PkvEInspectObjectTreeViewPage::OnContextMenu(wxContextMenuEvent& event)
{
    const wxPoint point =
        event.GetPosition() == wxDefaultPosition ? wxPoint(0, 0) : m_tree->ScreenToClient(event.GetPosition());
    int flags = 0;
    const wxTreeItemId hit = m_tree->HitTest(point, flags);
    if (hit.IsOk())
        m_tree->SelectItem(hit);

    wxMenu menu;
    auto* newMenu = new wxMenu;
    for (int index = 0; index < std::ssize(kNewEntries); ++index)
    {
        if (kNewEntries[index].kind == ShapeItemKind::FrameShape)
            newMenu->AppendSeparator();
        newMenu->Append(MenuId_FirstNew + index, kNewEntries[index].label);
    }
    menu.AppendSubMenu(newMenu, "New");
    if (!(hit.IsOk() && hit == m_tree->GetRootItem()))
    {
        menu.Append(MenuId_Remove, "Remove");
        menu.Append(MenuId_Properties, "Properties");
    }
    const int chosen = Prompts::Current().ChooseFromMenu(*m_tree, menu, point);
    if (chosen >= MenuId_FirstNew && chosen < MenuId_FirstNew + std::ssize(kNewEntries))
        RunWhenInputIsHandled(*this, [this, kind = kNewEntries[chosen - MenuId_FirstNew].kind] { NewShape(kind); });
    else if (chosen == MenuId_Remove)
        RunWhenInputIsHandled(*this, [this] { OnRemove(); });
    else if (chosen == MenuId_Properties)
        RunWhenInputIsHandled(*this, [this] { OnProperties(); });
}

void PkvEInspectObjectTreeViewPage::NewShape(ShapeItemKind kind)
{
    const wxTreeItemId parent = m_tree->GetSelection();
    const WindowKind windowKind = *WindowKindOfItem(kind);
    const std::string className = ClassNameOfItem(kind);
    PkvNewClassDlg dialog(NamingCaptionOfItem(kind), className,
                          theApp().State().NextNumber(*Describe(windowKind).counter));
    if (!AskName(dialog))
        return;
    EShape* shape = m_tree->CreateShape(dialog.VariableName(), kind, parent, true);
    if (!shape)
        return;
    m_tree->Refresh();
    m_tree->Update();

    StudioWindow* window = OpenShapeToolWindow(kind, *shape, m_frame, true, true);
    if (parent.IsOk() && parent != m_tree->GetRootItem())
        MoveToOrigin(*shape, kind);
    if (window)
        RefreshNewShapeToolWindow(*window);
    m_sheet.RedrawImage();
}

void PkvEInspectObjectTreeViewPage::OnRemove()
{
    const wxTreeItemId item = m_tree->GetSelection();
    if (!item.IsOk() || item == m_tree->GetRootItem())
        return;
    m_tree->DeleteShapeItem(item);
    m_sheet.RedrawImage();
}

void PkvEInspectObjectTreeViewPage::OnProperties()
{
    const wxTreeItemId item = m_tree->GetSelection();
    const ShapeItemData* record = m_tree->GetRecord(item);
    if (!record || item == m_tree->GetRootItem())
        return;
    StudioWindow* window = m_tree->FindToolWindow(*record);
    if (!window)
        window = OpenShapeToolWindow(record->kind, *record->shape, m_frame, false, false);
    if (window)
        window->Window().Raise();
    else
        m_sheet.RedrawImage();
}

void PkvEInspectObjectTreeViewPage::Process()
{
    EROIBW8* image = m_sheet.GetGrayImage();
    if (!image)
        return;
    try
    {
        EWorldShape& world = m_sheet.GetWorldShape();
        StartOperationTimer();
        world.Process(image, true);
        theApp().ShowExecutionTime("Process", GetOperationTime());
        m_frame.UpdateToolWindows(m_tree->FindShapeItem(&world));
        m_sheet.RedrawImage();
        ScriptGenerator::EmitMethodCall(m_frame.VariableName(), "Process", {Arg::Address(image->GetTitle()), true});
    }
    catch (const EException& exception)
    {
        ShowWarningMessage(&m_frame, exception.What());
    }
}

bool PkvEInspectObjectTreeViewPage::GetDrawOption(const EShape* shape, DrawOption option) const
{
    const auto found = m_drawOptions.find(shape);
    if (found == m_drawOptions.end())
        return option == DrawOption::Nominal || option == DrawOption::Actual;
    return found->second.contains(option);
}

void PkvEInspectObjectTreeViewPage::SetDrawOption(const EShape* shape, DrawOption option, bool on)
{
    auto [entry, added] = m_drawOptions.try_emplace(shape, std::set{DrawOption::Nominal, DrawOption::Actual});
    if (on)
        entry->second.insert(option);
    else
        entry->second.erase(option);
}

void PkvEInspectObjectTreeViewPage::DrawShapes(ViewCanvas& canvas)
{
    const wxTreeItemId root = m_tree->GetRootItem();
    if (!root.IsOk())
        return;
    EGDIDrawAdapter* adapter = canvas.GetDrawAdapter();
    // Items inside a folded branch are not drawn, whether or not they are scrolled into view.
    std::vector<wxTreeItemId> items;
    const auto collect = [&](auto& self, wxTreeItemId parent) -> void {
        if (!m_tree->IsExpanded(parent))
            return;
        for (const wxTreeItemId child : ChildrenOf(*m_tree, parent))
        {
            items.push_back(child);
            self(self, child);
        }
    };
    collect(collect, root);
    for (const wxTreeItemId item : items)
    {
        const ShapeItemData* record = m_tree->GetRecord(item);
        if (!record)
            continue;
        EShape& shape = *record->shape;
        const Pen nominal = record->kind == ShapeItemKind::FrameShape ? ViewPens::kRed : ViewPens::kBlue;
        canvas.SelectPen(shape.IsSelected() ? ViewPens::Wide(nominal) : nominal);
        if (GetDrawOption(&shape, DrawOption::Nominal))
            shape.Draw(adapter, EDrawingMode_Nominal, false);
        if (record->kind == ShapeItemKind::FrameShape)
            continue;
        for (const OptionPen& entry : kOptionPens)
        {
            if (!GetDrawOption(&shape, entry.option))
                continue;
            canvas.SelectPen(entry.pen);
            // A paint cannot report: a gauge with too many paths to draw shows none, and the other options and
            // shapes are still drawn. Measuring it tells the user why.
            try
            {
                shape.Draw(adapter, entry.mode, false);
            }
            catch (const EException&)
            {
                continue;
            }
            if (entry.option == DrawOption::Points)
            {
                canvas.SelectPen(ViewPens::kRed);
                shape.Draw(adapter, EDrawingMode_FilteredPoints, false);
            }
        }
    }
}

void PkvEInspectObjectTreeViewPage::OnSourceChanged()
{
    UpdateProcessButton();
}

void PkvEInspectObjectTreeViewPage::UpdateProcessButton()
{
    PkvEInspectDlg& dialog = m_frame.GetDialog();
    if (IsActive() && dialog.IsInitialised())
        dialog.ProcessButton()->Enable(m_sheet.GetImage() != nullptr);
}

void PkvEInspectObjectTreeViewPage::OnImageListChanged()
{
    m_sheet.RefreshImageSelection();
    if (m_sheet.GetDocument())
    {
        m_sheet.BindDocument();
        if (m_sheet.GetImage())
        {
            m_sheet.AdaptSensorSize();
            Process();
        }
    }
    UpdateProcessButton();
    m_sheet.RedrawImage();
}

void PkvEInspectObjectTreeViewPage::OnImageChanged()
{
    if (m_sheet.GetImage())
    {
        m_sheet.AdaptSensorSize();
        Process();
    }
    UpdateProcessButton();
    m_sheet.RedrawImage();
}

void PkvEInspectObjectTreeViewPage::OnSetActive()
{
    m_tree->RestoreShapes(m_tree->GetRootItem());
    m_sheet.EnterPage({.mode = PageMode_Gauges, .process = "Process", .processEnabled = m_sheet.GetImage() != nullptr});
}

void PkvEInspectObjectTreeViewPage::OnKillActive()
{
    m_tree->FreezeShapes(m_tree->GetRootItem());
    m_sheet.LeavePage(PageMode_Gauges);
}

} // namespace Veltrane::TalvekStudio

#include "tools/gauging/calibration/PkvEInspectFrame.h"

#include "controls/TreeItems.h"
#include "core/EException.h"
#include "documents/DocumentTools.h"
#include "framework/ScriptGenerator.h"
#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "tools/gauging/calibration/PkvEInspectCameraModelPages.h"
#include "tools/gauging/calibration/PkvEInspectDlg.h"
#include "tools/gauging/calibration/PkvEInspectDotGridPage.h"
#include "tools/gauging/calibration/PkvEInspectLandMarksPage.h"
#include "tools/gauging/calibration/PkvEInspectObjectTreeViewPage.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"
#include "tools/gauging/calibration/PkvEInspectTreeCtrl.h"
#include "tools/gauging/calibration/PkvEInspectUnWarpingPage.h"
#include "tools/gauging/calibration/ShapeToolWindows.h"

#include <wx/button.h>
#include <wx/notebook.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using AbxVeraZizovi::ScriptGenerator;

PkvEInspectFrame::PkvEInspectFrame(const WindowSite& site) : ToolFrame(site)
{
    m_sheet = std::make_unique<PkvEInspectSheet>(*this);
    m_dialog = std::make_unique<PkvEInspectDlg>(*this, Panel());
    CloseButton()->Hide();
    SetLayout(Ui::Column({Ui::Row({Ui::Grow(Sheet()), m_dialog->RightColumn()}), m_dialog->ModelFileRow()}));
    m_dialog->SetInitialised();
    m_dialog->RefreshModelCheckBoxes();
    m_dialog->RefreshPages();
    DocumentTools().landmarkEditors[Slot()] = &m_sheet->LandmarksPage();

    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive() && m_sheet)
            m_sheet->BindDocument();
    });
}

PkvEInspectFrame::~PkvEInspectFrame()
{
    // The pages outlive the sheet and its world shape.
    m_sheet->ObjectTreePage().GetTree().Release();
}

void PkvEInspectFrame::SetPageMode(uint32_t bits, bool on)
{
    pageModes = on ? pageModes | bits : pageModes & ~bits;
}

void PkvEInspectFrame::DeclareScriptInstance()
{
    ScriptGenerator::DeclareInstance("EWorldShape", VariableName(), true);
}

void PkvEInspectFrame::OnImageListChanged()
{
    if (theApp().State().closing)
        return;
    // Only a change of this window's own choice drops what was made on the old image.
    if (m_sheet->RefreshImageSelection())
        m_sheet->OnSelectionReplaced();
    m_sheet->LandmarksPage().OnImageListChanged();
    m_sheet->DotGridPage().OnImageListChanged();
    m_sheet->UnwarpingPage().OnImageListChanged();
    m_sheet->ObjectTreePage().OnImageListChanged();
}

void PkvEInspectFrame::OnImageChanged()
{
    if (theApp().State().closing)
        return;
    m_sheet->LandmarksPage().OnImageChanged();
    m_sheet->DotGridPage().OnImageChanged();
    m_sheet->UnwarpingPage().OnImageChanged();
    m_sheet->ObjectTreePage().OnImageChanged();
}

void PkvEInspectFrame::UpdateToolWindows(wxTreeItemId item)
{
    PkvEInspectTreeCtrl& tree = m_sheet->ObjectTreePage().GetTree();
    for (; item.IsOk(); item = GetNextTreeItem(item, tree))
        if (const ShapeItemData* record = tree.GetRecord(item))
            if (StudioWindow* window = FindShapeToolWindow(*record))
                RefreshShapeToolWindow(*window);
}

void PkvEInspectFrame::DragShape(EShape* shape, int x, int y)
{
    if (!shape)
        return;
    shape->Drag(x, y);
    const wxTreeItemId item = m_sheet->ObjectTreePage().GetTree().FindShapeItem(shape);
    if (EROIBW8* image = m_sheet->GetGrayImage())
    {
        try
        {
            shape->Process(image, true);
        }
        catch (const EException& exception)
        {
            // The mouse is captured: the box waits for the release.
            m_dragFailure = exception.What();
        }
        UpdateToolWindows(item);
    }
    m_sheet->RedrawImage();
}

void PkvEInspectFrame::EndDrag()
{
    if (m_dragFailure.empty())
        return;
    ShowWarningMessage(this, std::exchange(m_dragFailure, {}));
}

void PkvEInspectFrame::ShowToolWindowOfShape(EShape* shape)
{
    PkvEInspectTreeCtrl& tree = m_sheet->ObjectTreePage().GetTree();
    const wxTreeItemId item = tree.FindShapeItem(shape);
    if (!item.IsOk())
        return;
    if (StudioWindow* window = FindShapeToolWindow(*tree.GetRecord(item)))
        window->Window().Raise();
    m_sheet->RedrawImage();
}

void PkvEInspectFrame::SelectShapeItem(EShape* shape)
{
    PkvEInspectTreeCtrl& tree = m_sheet->ObjectTreePage().GetTree();
    tree.SetCurrentItem({}, tree.FindShapeItem(shape));
}

void PkvEInspectFrame::RedrawImage()
{
    m_sheet->RedrawImage();
}

void PkvEInspectFrame::CloseTool()
{
    m_sheet->UnbindDocument(m_sheet->GetDocument());
    Dismiss();
}

void PkvEInspectFrame::OnDestroying()
{
    ToolFrame::OnDestroying();
    DocumentTools().landmarkEditors.erase(Slot());
    m_sheet->UnbindDocument(m_sheet->GetDocument());
}

} // namespace Veltrane::TalvekStudio

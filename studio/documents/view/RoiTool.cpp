#include "documents/view/RoiTool.h"

#include "documents/PkvImgDoc.h"
#include "documents/dialogs/PkvRoiManageDlg.h"
#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

void DrawRoi(const EBaseROI& roi, const Pen& pen, bool handles, ViewCanvas& canvas)
{
    canvas.SelectPen(pen);
    roi.DrawFrame(canvas.GetDrawAdapter(), EFramePosition_On, handles, canvas.Zoom(), 0, canvas.PanX(), canvas.PanY());
    const wxPoint corner = canvas.Geometry().ToClient(wxRealPoint(roi.GetTotalOrgX(), roi.GetTotalOrgY()));
    canvas.DrawLabel(roi.GetTitle(),
                     corner - wxPoint(0, canvas.GetDeviceContext().GetTextExtent(roi.GetTitle()).height));
}

/// Each level takes one colour for itself before its children take theirs.
void DrawAllRois(const EBaseROI& parent, unsigned& colour, ViewCanvas& canvas)
{
    ++colour;
    for (const EBaseROI* child : parent.GetChildren(/*recursive=*/false))
    {
        DrawRoi(*child, ViewPens::RoiPalette(colour++), /*handles=*/false, canvas);
        DrawAllRois(*child, colour, canvas);
    }
}

CursorCode CursorOf(ERoiHit handle)
{
    switch (handle)
    {
    case ERoiHit_NoHit: return CursorCode::Arrow;
    case ERoiHit_Inside: return CursorCode::SizeAll;
    case ERoiHit_North:
    case ERoiHit_South: return CursorCode::SizeNS;
    case ERoiHit_West:
    case ERoiHit_East: return CursorCode::SizeWE;
    case ERoiHit_NorthWest:
    case ERoiHit_SouthEast: return CursorCode::SizeNWSE;
    case ERoiHit_NorthEast:
    case ERoiHit_SouthWest: return CursorCode::SizeNESW;
    }
    return CursorCode::Cross;
}

} // namespace

EBaseROI* RoiTool::RoiUnderEdit() const
{
    const PkvRoiManageDlg* dialog = GetDocument().GetRoiDialog();
    return dialog && !dialog->GetCurrentRoi()->IsAnImage() ? dialog->GetCurrentRoi() : nullptr;
}

ERoiHit RoiTool::HandleAt(wxPoint position) const
{
    const ViewGeometry view = Geometry();
    EBaseROI* roi = RoiUnderEdit();
    return roi ? roi->HitTest(position.x, position.y, view.zoom, 0, view.PanX(), view.PanY()) : ERoiHit_NoHit;
}

void RoiTool::Draw(Overlay overlay, ViewCanvas& canvas)
{
    unsigned colour = 0;
    if (overlay == Overlay::RoiUnderEdit && RoiUnderEdit())
        DrawRoi(*RoiUnderEdit(), ViewPens::kCyan, /*handles=*/true, canvas);
    else
        DrawAllRois(*GetDocument().GetImage(), colour, canvas);
}

Routing RoiTool::OnPress(const ViewMouse& mouse)
{
    ViewInteraction& interaction = GetDocument().GetViewInteraction();
    if (!GetDocument().GetRoiDragMode() || interaction.roiDrag)
        return Routing::Continue;
    interaction.roiHandle = HandleAt(mouse.position);
    interaction.roiDrag = true;
    if (interaction.roiHandle == ERoiHit_NoHit && GetDocument().GetRoiEditRequest())
        EndEditing();
    return Routing::Stop;
}

void RoiTool::EndEditing() const
{
    PkvImgDoc& document = GetDocument();
    document.ClearRoiEditRequest();
    document.SetRoiEditMode(false);
    document.SetShowRois(document.GetRoiDialog() && document.GetRoiDialog()->DrawsRois());
    document.RecordPlacements();
}

Routing RoiTool::OnMove(const ViewMouse& mouse)
{
    if (!GetDocument().GetRoiDragMode())
        return Routing::Continue;
    const ViewInteraction& interaction = GetDocument().GetViewInteraction();
    const ERoiHit handle = interaction.roiDrag ? interaction.roiHandle : HandleAt(mouse.position);
    SetCursor(CursorOf(handle));
    if (interaction.roiDrag && handle != ERoiHit_NoHit && RoiUnderEdit())
    {
        const ViewGeometry view = Geometry();
        RoiUnderEdit()->Drag(handle, mouse.position.x, mouse.position.y, view.zoom, 0, view.PanX(), view.PanY());
        GetDocument().GetRoiDialog()->RelabelTree(/*updateCurrent=*/true);
    }
    return Routing::Stop;
}

void RoiTool::OnRelease(const ViewMouse&)
{
    PkvImgDoc& document = GetDocument();
    if (!std::exchange(document.GetViewInteraction().roiDrag, false))
        return;
    document.GetViewInteraction().roiHandle = ERoiHit_NoHit;
    theApp().NotifyRoiChanged(&document);
    document.SetShowRois(true);
    document.SetRoiEditMode(true);
}

} // namespace Veltrane::TalvekStudio

#include "operations/filters/ScaleRotateViewTool.h"

#include "operations/filters/PkvEImgScaleRotateDlg.h"
#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

namespace
{

PkvEImgScaleRotateDlg* Dialog()
{
    return theApp().Windows().Find<PkvEImgScaleRotateDlg>(WindowKind::ScaleRotate);
}

Ambrix::Pen PivotPen(bool moving)
{
    return ViewPens::Wide(moving ? ViewPens::kGreen : ViewPens::kRed);
}

} // namespace

// The source view shows the whole image, in which the pivot lies relative to the source ROI.
void ScaleRotateViewTool::Draw(Overlay overlay, ViewCanvas& canvas)
{
    const PkvEImgScaleRotateDlg* dialog = Dialog();
    if (!dialog)
        return;
    const PkvEImgScaleRotateDlg::Parameters& values = dialog->GetParameters();
    const PkvImgDoc& document = GetDocument();
    if (overlay == Overlay::DestinationPivot)
    {
        canvas.SelectPen(PivotPen(document.GetMoveDestinationPivotMode()));
        canvas.DrawCross(Geometry().ToClient({values.destinationX, values.destinationY}));
    }
    else if (overlay == Overlay::SourcePivot)
    {
        const Ambrix::EBaseROI* roi = dialog->SourceRoi();
        const wxRealPoint origin =
            roi && !roi->IsAnImage() ? wxRealPoint(roi->GetTotalOrgX(), roi->GetTotalOrgY()) : wxRealPoint();
        canvas.SelectPen(PivotPen(document.GetMoveSourcePivotMode()));
        canvas.DrawCross(Geometry().ToClient(origin + wxRealPoint(values.sourceX, values.sourceY)));
    }
}

PkvEImgScaleRotateDlg* ScaleRotateViewTool::DraggableDialog() const
{
    const PkvImgDoc& document = GetDocument();
    const bool onDestination =
        document.GetScaleRotatePreview() && (document.GetMoveDestinationPivotMode() || document.GetRotateHandleMode() ||
                                             document.GetScaleHandleMode() || document.GetScaleAndRotateHandleMode());
    const bool onSource = document.GetScaleRotateMode() && document.GetMoveSourcePivotMode();
    return onDestination || onSource ? Dialog() : nullptr;
}

Routing ScaleRotateViewTool::OnPress(const ViewMouse& mouse)
{
    if (PkvEImgScaleRotateDlg* dialog = DraggableDialog())
    {
        m_press = mouse.position;
        m_dragging = true;
        dialog->BeginDrag();
    }
    return Routing::Continue;
}

Routing ScaleRotateViewTool::OnMove(const ViewMouse& mouse)
{
    PkvEImgScaleRotateDlg* dialog = DraggableDialog();
    if (!dialog)
        return Routing::Continue;
    using Mode = PkvEImgScaleRotateDlg::HandleMode;
    switch (dialog->GetHandleMode())
    {
    case Mode::MoveSourcePivot:
    case Mode::MoveDestinationPivot: SetCursor(CursorCode::MovePoint); break;
    case Mode::Rotate: SetCursor(CursorCode::Rotate); break;
    case Mode::Scale: SetCursor(CursorCode::ScaleUniformly); break;
    case Mode::ScaleAnisotropic: SetCursor(CursorCode::Scale); break;
    case Mode::ScaleAndRotate: SetCursor(CursorCode::ScaleAndRotate); break;
    }
    if (m_dragging && mouse.leftDown)
    {
        const wxPoint press = Geometry().RoundedImagePixel(m_press);
        const wxPoint current = Geometry().RoundedImagePixel(mouse.position);
        dialog->Drag(press.x, press.y, current.x, current.y);
    }
    return Routing::Continue;
}

} // namespace Veltrane::TalvekStudio

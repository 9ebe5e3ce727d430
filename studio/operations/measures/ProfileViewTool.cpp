#include "operations/measures/ProfileViewTool.h"

#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

PkvEImgProfileDlg* ProfileViewTool::Dialog() const
{
    auto* dialog = theApp().Windows().Find<PkvEImgProfileDlg>(WindowKind::Profile);
    return dialog && GetDocument().GetProfileMode() && dialog->ShownSource() == &GetDocument() ? dialog : nullptr;
}

ProfileViewTool::End ProfileViewTool::EndAt(const PkvEImgProfileDlg& dialog, const ViewGeometry& view, wxPoint mouse)
{
    if (ViewGeometry::IsNear(mouse, view.PixelCentre(dialog.EndPoint())))
        return End::End;
    if (ViewGeometry::IsNear(mouse, view.PixelCentre(dialog.StartPoint())))
        return End::Start;
    return End::None;
}

void ProfileViewTool::Draw(Overlay, ViewCanvas& canvas)
{
    const PkvEImgProfileDlg* dialog = Dialog();
    if (!dialog)
        return;
    const wxPoint start = canvas.Geometry().PixelCentre(dialog->StartPoint());
    const wxPoint end = canvas.Geometry().PixelCentre(dialog->EndPoint());
    canvas.SelectPen(ViewPens::kRed);
    canvas.DrawLine(start, end);
    canvas.DrawHandle(start);
    canvas.DrawHandle(end);
}

// While the segment shows, a press anywhere belongs to it: a press beside both ends drags nothing.
Routing ProfileViewTool::OnPress(const ViewMouse& mouse)
{
    const PkvEImgProfileDlg* dialog = Dialog();
    if (!dialog)
        return Routing::Continue;
    m_dragged = EndAt(*dialog, Geometry(), mouse.position);
    GetDocument().GetViewInteraction().profileDrag = true;
    return Routing::Stop;
}

Routing ProfileViewTool::OnMove(const ViewMouse& mouse)
{
    PkvEImgProfileDlg* dialog = Dialog();
    if (!dialog)
        return Routing::Continue;
    const bool dragging = GetDocument().GetViewInteraction().profileDrag && m_dragged != End::None;
    if (dragging)
    {
        const wxPoint pixel = Geometry().ImagePixel(mouse.position);
        if (m_dragged == End::Start)
            dialog->MoveStartPoint(pixel.x, pixel.y);
        else
            dialog->MoveEndPoint(pixel.x, pixel.y);
    }
    if (!dragging && EndAt(*dialog, Geometry(), mouse.position) == End::None)
        return Routing::Continue;
    SetCursor(CursorCode::Cross);
    return Routing::Stop;
}

void ProfileViewTool::OnRelease(const ViewMouse&)
{
    m_dragged = End::None;
    GetDocument().GetViewInteraction().profileDrag = false;
}

} // namespace Veltrane::TalvekStudio

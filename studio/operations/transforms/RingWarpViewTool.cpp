#include "operations/transforms/RingWarpViewTool.h"

#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

using Ambrix::EShape;

namespace
{

bool GrabHandle(EShape& ring, wxPoint mouse)
{
    EShape::StartHitTest(mouse.x, mouse.y);
    return ring.HitTest();
}

} // namespace

PkvEImgSetCircleWarpDlg* RingWarpViewTool::DialogInView() const
{
    auto* dialog = theApp().Windows().Find<PkvEImgSetCircleWarpDlg>(WindowKind::RingWarp);
    if (!dialog || !GetDocument().GetRingWarpMode() || dialog->ShownSource() != &GetDocument())
        return nullptr;
    const ViewGeometry view = Geometry();
    dialog->Ring().SetZoom(view.zoom);
    dialog->Ring().SetPan(view.PanX(), view.PanY());
    return dialog;
}

void RingWarpViewTool::Draw(Overlay, ViewCanvas& canvas)
{
    canvas.SelectPen(ViewPens::kRed);
    if (PkvEImgSetCircleWarpDlg* dialog = DialogInView())
        dialog->Ring().Draw(canvas.GetDrawAdapter());
}

Routing RingWarpViewTool::OnPress(const ViewMouse& mouse)
{
    PkvEImgSetCircleWarpDlg* dialog = DialogInView();
    m_dragging = dialog && GrabHandle(dialog->Ring(), mouse.position);
    return Routing::Continue;
}

Routing RingWarpViewTool::OnMove(const ViewMouse& mouse)
{
    PkvEImgSetCircleWarpDlg* dialog = DialogInView();
    if (!dialog)
        return Routing::Continue;
    if (m_dragging)
    {
        dialog->Ring().Drag(mouse.position.x, mouse.position.y);
        dialog->ShowRing();
    }
    if (m_dragging || GrabHandle(dialog->Ring(), mouse.position))
        SetCursor(CursorCode::Cross);
    return Routing::Continue;
}

} // namespace Veltrane::TalvekStudio

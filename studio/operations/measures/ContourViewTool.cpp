#include "operations/measures/ContourViewTool.h"

#include "platform/Prompts.h"
#include "platform/StudioApp.h"
#include "shell/kit/ImageSelection.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

PkvEImgContourDlg* ContourViewTool::Dialog() const
{
    auto* dialog = theApp().Windows().Find<PkvEImgContourDlg>(WindowKind::Contour);
    return dialog && dialog->SourceRoi() && FindDocumentOfImage(dialog->SourceRoi()) == &GetDocument() ? dialog
                                                                                                       : nullptr;
}

void ContourViewTool::Draw(Overlay, ViewCanvas& canvas)
{
    PkvEImgContourDlg* dialog = Dialog();
    PkvVectorDoc* vector = dialog ? dialog->VectorDocument() : nullptr;
    if (!vector)
        return;
    // The path holds coordinates in the source, which may be a ROI.
    const EBaseROI* source = dialog->SourceRoi();
    const float panX = canvas.PanX() + static_cast<float>(source->IsAnImage() ? 0 : source->GetTotalOrgX());
    const float panY = canvas.PanY() + static_cast<float>(source->IsAnImage() ? 0 : source->GetTotalOrgY());
    canvas.SelectPen(ViewPens::kRed);
    vector->GetVector<EBW8PathVector>()->Draw(canvas.GetDrawAdapter(), canvas.Zoom(), canvas.Zoom(), panX, panY);
}

Routing ContourViewTool::OnPress(const ViewMouse& mouse)
{
    if (!GetDocument().GetContourStartPickMode())
        return Routing::Continue;
    SetCursor(CursorCode::Pencil);
    PkvEImgContourDlg* dialog = Dialog();
    if (!dialog)
        return Routing::Continue;
    if (!dialog->VectorDocument())
    {
        RefuseOperation("You must select a destination vector !!!");
        return Routing::Continue;
    }
    const wxPoint pixel = Geometry().ImagePixel(mouse.position);
    dialog->OnStartPointPicked(pixel.x, pixel.y);
    dialog->ExtractContourAtStartPoint();
    GetDocument().ShowContour();
    return Routing::Continue;
}

Routing ContourViewTool::OnMove(const ViewMouse&)
{
    if (GetDocument().GetContourStartPickMode())
        SetCursor(CursorCode::Pencil);
    return Routing::Continue;
}

} // namespace Veltrane::TalvekStudio

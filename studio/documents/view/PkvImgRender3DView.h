#pragma once

#include "documents/ImageViews.h"
#include "documents/PkvImgDoc.h"
#include "documents/view/ScrolledView.h"
#include "imaging/transforms/Rendering3D.h"

namespace Veltrane::TalvekStudio
{

/// Shows a grey image as a relief, or the colours of an image in the RGB cube. Dragging turns the scene.
class PkvImgRender3DView : public ScrolledView, public IRender3DView
{
public:
    PkvImgRender3DView(wxWindow* parent, PkvImgDoc& document);
    ~PkvImgRender3DView() override;

    PkvImgDoc& GetDocument() const { return static_cast<PkvImgDoc&>(View::GetDocument()); }

    void Render() override;
    void OnDraw(wxDC& dc) override;

private:
    void OnInitialUpdate() override;
    void OnActivateView(bool) override { UpdateCaption(); }
    void OnContextMenu(wxPoint screenPosition) override;
    void HandleCommands();
    void UpdateCaption();
    void OnMouseMove(const wxMouseEvent& event);

    bool IsRelief() const { return GetDocument().GetImageType() == ImageType::Gray; }
    const Ambrix::EBaseROI& WorkImage() const;
    wxSize WorkSize() const { return {WorkImage().GetWidth(), WorkImage().GetHeight()}; }

    /// In radians, after the direction of the drag that changes them.
    float m_verticalAngle = 0;
    float m_horizontalAngle = 0;
    wxPoint m_lastMouse;
    Ambrix::EDotMode m_dotMode = Ambrix::EDotMode_Square2x2;
};

} // namespace Veltrane::TalvekStudio

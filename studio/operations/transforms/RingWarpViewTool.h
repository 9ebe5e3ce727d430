#pragma once

#include "documents/view/ViewTool.h"
#include "operations/transforms/PkvEImgSetCircleWarpDlg.h"

namespace Veltrane::TalvekStudio
{

/// Draws the ring of the ring warp dialog and lets the user drag its handles.
class RingWarpViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay overlay, ViewCanvas& canvas) override;
    Routing OnPress(const ViewMouse& mouse) override;
    Routing OnMove(const ViewMouse& mouse) override;
    void OnRelease(const ViewMouse&) override { m_dragging = false; }

private:
    /// Null unless its ring is shown in this view. The ring then has the view's zoom and pan.
    PkvEImgSetCircleWarpDlg* DialogInView() const;

    bool m_dragging = false;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "documents/view/ViewTool.h"

namespace Veltrane::TalvekStudio
{

class PkvEImgScaleRotateDlg;

/// Draws the pivots of the scale and rotate dialog, and turns drags in the views into its moves, scales and turns.
class ScaleRotateViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay overlay, ViewCanvas& canvas) override;
    Routing OnPress(const ViewMouse& mouse) override;
    Routing OnMove(const ViewMouse& mouse) override;
    void OnRelease(const ViewMouse&) override { m_dragging = false; }

private:
    /// Null unless a drag in this view changes the dialog's values.
    PkvEImgScaleRotateDlg* DraggableDialog() const;

    bool m_dragging = false;
    wxPoint m_press;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "documents/view/ViewTool.h"

namespace Veltrane::TalvekStudio
{

class PkvEInspectFrame;

/// What a calibration window shows on its image, and the mouse on its landmarks and shapes: a selected landmark or a
/// selected shape is dragged, and a click selects the shape under the mouse.
class CalibrationViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay overlay, ViewCanvas& canvas) override;
    Routing OnPress(const ViewMouse& mouse) override;
    Routing OnMove(const ViewMouse& mouse) override;
    void OnRelease(const ViewMouse& mouse) override;
    std::optional<wxRealPoint> SensorToWorld(wxRealPoint sensor) override;

private:
    /// The window bound to the view's document, or null.
    PkvEInspectFrame* FindFrame() const;
    void DrawWorldGrid(PkvEInspectFrame& frame, ViewCanvas& canvas) const;

    bool m_landmarkDrag = false;
    bool m_landmarkMoved = false;
    bool m_shapeDrag = false;
};

} // namespace Veltrane::TalvekStudio

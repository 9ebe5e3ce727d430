#pragma once

#include "core/EBaseROI.h"
#include "documents/view/ViewTool.h"

namespace Veltrane::TalvekStudio
{

/// Shows the ROIs of the image, and lets the user move and size the one chosen in the ROI management dialog.
class RoiTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay overlay, ViewCanvas& canvas) override;
    Routing OnPress(const ViewMouse& mouse) override;
    Routing OnMove(const ViewMouse& mouse) override;
    void OnRelease(const ViewMouse& mouse) override;

private:
    /// Null when the image itself is chosen.
    Ambrix::EBaseROI* RoiUnderEdit() const;
    Ambrix::ERoiHit HandleAt(wxPoint position) const;
    void EndEditing() const;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "documents/view/ViewTool.h"
#include "operations/measures/PkvEImgContourDlg.h"

namespace Veltrane::TalvekStudio
{

/// Passes a click in the contour dialog's source to it as start point, and draws the traced contour.
class ContourViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay overlay, ViewCanvas& canvas) override;
    Routing OnPress(const ViewMouse& mouse) override;
    Routing OnMove(const ViewMouse& mouse) override;

private:
    /// Null unless this view shows the dialog's source.
    PkvEImgContourDlg* Dialog() const;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "documents/view/ViewTool.h"
#include "operations/measures/PkvEImgProfileDlg.h"

namespace Veltrane::TalvekStudio
{

/// Draws the profile dialog's segment over its source and lets the user drag either end.
class ProfileViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay overlay, ViewCanvas& canvas) override;
    Routing OnPress(const ViewMouse& mouse) override;
    Routing OnMove(const ViewMouse& mouse) override;
    void OnRelease(const ViewMouse&) override;

private:
    enum class End
    {
        None,
        Start,
        End
    };

    /// Null unless this view shows the dialog's segment.
    PkvEImgProfileDlg* Dialog() const;

    /// The end point wins where both are near.
    static End EndAt(const PkvEImgProfileDlg& dialog, const ViewGeometry& view, wxPoint mouse);

    End m_dragged = End::None;
};

} // namespace Veltrane::TalvekStudio

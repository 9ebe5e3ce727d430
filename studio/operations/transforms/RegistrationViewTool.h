#pragma once

#include "documents/view/ViewTool.h"
#include "operations/transforms/PkvEImgRegisterDlg.h"

namespace Veltrane::TalvekStudio
{

/// Draws the pivots of the register dialog and lets the user drag them.
class RegistrationViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay overlay, ViewCanvas& canvas) override;
    Routing OnPress(const ViewMouse& mouse) override;
    Routing OnMove(const ViewMouse& mouse) override;
    void OnRelease(const ViewMouse&) override { m_grabbed.clear(); }

private:
    struct Marker
    {
        PkvEImgRegisterDlg::Side side;
        int index;
        wxPoint position; ///< In client coordinates.
    };

    std::vector<Marker> ShownMarkers() const;
    std::vector<Marker> MarkersAt(wxPoint mouse) const;

    std::vector<Marker> m_grabbed;
};

} // namespace Veltrane::TalvekStudio

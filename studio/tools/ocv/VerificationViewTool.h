#pragma once

#include "documents/view/ViewTool.h"

namespace Veltrane::TalvekStudio
{

class PkvOCVFrame;

/// Shows the verification window's items over its image, and lets the user draw touch-up lines and select items.
class VerificationViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay, ViewCanvas& canvas) override { DrawVerification(canvas); }
    Routing OnPress(const ViewMouse& mouse) override { return ClickVerificationTool(mouse); }
    Routing OnMove(const ViewMouse& mouse) override { return TrackVerificationLine(mouse); }
    void OnRelease(const ViewMouse& mouse) override;

private:
    /// Null unless its overlay is on this view's image; then the stage from 2 on, else 0.
    PkvOCVFrame* FrameInView(int& stage) const;

    void DrawVerification(ViewCanvas& canvas);
    Routing ClickVerificationTool(const ViewMouse& mouse);
    Routing TrackVerificationLine(const ViewMouse& mouse);

    bool m_drawing = false; ///< A touch-up line is being drawn, from the press to the release.
    wxPoint m_lineStart;    ///< In image pixels.
    wxPoint m_lineEnd;
};

} // namespace Veltrane::TalvekStudio

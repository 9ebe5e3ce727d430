#pragma once

#include "documents/view/ViewTool.h"

namespace Veltrane::TalvekStudio
{

class PkvEOCRFrame;

/// The OCR window's part of an image view: its characters and its size marker, the marker's drag, and the clicks
/// that the Learn page takes.
class OcrViewTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay overlay, ViewCanvas& canvas) override;
    Routing OnPress(const ViewMouse& mouse) override;
    Routing OnMove(const ViewMouse& mouse) override;
    void OnRelease(const ViewMouse& mouse) override;
    std::optional<int> GetBinarizationLevel() override;

private:
    PkvEOCRFrame* Window() const;
    wxPoint MarkerCentre(const PkvEOCRFrame& window) const;
    void DrawCharacters(const PkvEOCRFrame& window, ViewCanvas& canvas) const;
    void DrawSizeMarker(const PkvEOCRFrame& window, ViewCanvas& canvas) const;

    bool m_draggingMarker = false;
};

} // namespace Veltrane::TalvekStudio

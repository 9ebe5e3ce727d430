#pragma once

#include "documents/ImageViews.h"
#include "documents/PkvImgDoc.h"
#include "documents/lists/IDrawable.h"
#include "documents/view/ScrolledView.h"
#include "documents/view/ViewTool.h"

namespace Veltrane::TalvekStudio
{

class DontCareTool;

/// Shows an image document at one of nine zooms, with the overlays of the tools, and passes the mouse on to them.
/// ViewTool.h tells how a tool joins in.
class PkvImgView : public ScrolledView, public IImageView
{
public:
    /// The zoom is 2 to the power of the level: from 1:16 to 16:1.
    static constexpr int kMaxZoomLevel = 4;

    /// A drag from one client point to another, which has the mouse to itself.
    struct RubberBand
    {
        wxPoint start;
        wxPoint end;
        std::function<void(ViewCanvas&, wxPoint start, wxPoint end)> draw;
        std::function<void(wxPoint start, wxPoint end)> done;
    };

    PkvImgView(wxWindow* parent, PkvImgDoc& document);
    ~PkvImgView() override;

    /// The image view of a document, or null while it has none.
    static PkvImgView* Of(const PkvImgDoc& document) { return dynamic_cast<PkvImgView*>(document.GetFirstView()); }

    PkvImgDoc& GetDocument() const { return static_cast<PkvImgDoc&>(View::GetDocument()); }
    ViewGeometry Geometry() const { return {std::ldexp(1.0f, m_zoomLevel), GetScrollPosition()}; }

    /// @name Zoom
    /// @{

    /// One level, keeping the scroll position.
    void ZoomInStep() { Zoom(+1, {}); }
    void ZoomOutStep() { Zoom(-1, {}); }

    /// One level, bringing the pixel at a client point to the middle.
    void ZoomInAt(wxPoint point) { Zoom(+1, point); }
    void ZoomOutAt(wxPoint point) { Zoom(-1, point); }

    /// While the zoom tool is on, the left button zooms in and the right one out.
    void SetZoomMode(bool on);
    /// @}

    /// Whether the pixel grid is switched on and the zoom is large enough for it.
    bool ShowsGrid() const;

    CursorCode GetCursorCode() const { return m_cursor; }
    void SetCursorCode(CursorCode code) { m_cursor = code; }

    void StartRubberBand(RubberBand band) { m_rubberBand = std::move(band); }

    /// Null when no tool of that kind was added.
    ViewTool* FindTool(ViewToolKind kind) const;

    void OnDraw(wxDC& dc) override;

    void FitFrameToImage(int width, int height) override;
    void UpdateScrollSizes() override;
    void FitFrameToBW8(bool preview) override { FitFrameToPreview(ImageType::Gray, preview); }
    void FitFrameToC24(bool preview) override { FitFrameToPreview(ImageType::Color, preview); }
    void DrawDontCareAreas(Ambrix::DeviceContext& context, bool imageCoordinates) override;

private:
    void OnInitialUpdate() override;
    void OnActivateView(bool active) override;
    void OnContextMenu(wxPoint screenPosition) override;
    void HandleCommands();
    void OnZoomMode();
    void OnShowGrid();

    /// The preview, or else the document's own image; null until that is attached.
    const Ambrix::EBaseROI* ShownImage() const;
    wxSize Zoomed(int width, int height) const;
    void Zoom(int levels, std::optional<wxPoint> centre);
    void ShowZoom() const;
    void FitFrameToPreview(ImageType type, bool preview);
    DontCareTool& DontCare() const;

    // PkvImgViewPainting.cpp
    void AddOwnTools();
    void RenderImage(wxDC& dc) const;
    void DrawDrawables(wxDC& dc) const;
    void DrawOverlays(wxDC& dc) const;

    // PkvImgViewMouse.cpp
    void BindMouse();
    void OnLButtonDown(const ViewMouse& mouse);
    void OnMouseMove(const ViewMouse& mouse);
    void OnLButtonUp(const ViewMouse& mouse);
    void OnRButtonDown(const ViewMouse& mouse);
    void OnHover(const ViewMouse& mouse);
    void CancelRubberBand();
    void StartMouser(wxPoint position);
    void ShowCursor();

    int m_zoomLevel = 0;
    bool m_zoomMode = false;
    bool m_grid = false;
    bool m_leftDown = false;
    CursorCode m_cursor = CursorCode::Arrow;
    CursorCode m_shownCursor = CursorCode::Arrow;
    std::map<ViewToolKind, std::unique_ptr<ViewTool>> m_tools;
    std::unique_ptr<AbxVeraZizovi::IMouser> m_mouser;
    std::optional<RubberBand> m_rubberBand;
};

} // namespace Veltrane::TalvekStudio

#include "documents/view/PkvImgView.h"

#include "documents/lists/ImageGroup.h"
#include "documents/view/DontCareTool.h"
#include "documents/view/PixelReadout.h"

namespace Veltrane::TalvekStudio
{
namespace
{

using Kind = ViewToolKind;

constexpr Kind kPressOrder[] = {Kind::Profile,      Kind::Roi,          Kind::Ocr,     Kind::ScaleRotate,
                                Kind::Registration, Kind::Verification, Kind::Contour, Kind::DontCare,
                                Kind::RingWarp,     Kind::Calibration,  Kind::BarCode};
constexpr Kind kMoveOrder[] = {Kind::Profile,      Kind::Roi,          Kind::Ocr,      Kind::ScaleRotate,
                               Kind::Registration, Kind::Verification, Kind::DontCare, Kind::Contour,
                               Kind::RingWarp,     Kind::Calibration,  Kind::BarCode};
constexpr Kind kReleaseOrder[] = {Kind::Profile,      Kind::Roi,          Kind::Ocr,      Kind::ScaleRotate,
                                  Kind::Registration, Kind::Contour,      Kind::RingWarp, Kind::Calibration,
                                  Kind::BarCode,      Kind::Verification, Kind::DontCare};

Routing Route(const PkvImgView& view, std::span<const Kind> order, Routing (ViewTool::*step)(const ViewMouse&),
              const ViewMouse& mouse)
{
    for (const Kind kind : order)
        if (ViewTool* tool = view.FindTool(kind); tool && (tool->*step)(mouse) == Routing::Stop)
            return Routing::Stop;
    return Routing::Continue;
}

} // namespace

// The mouse is not captured: the window system keeps sending it here for as long as a button is held.
void PkvImgView::BindMouse()
{
    const auto bind = [this](const wxEventTypeTag<wxMouseEvent>& type, void (PkvImgView::*handler)(const ViewMouse&)) {
        Bind(type, [this, handler](wxMouseEvent& event) {
            event.Skip(); // for the focus and the context menu
            if (!GetDocument().IsAttached())
                return;
            (this->*handler)({event.GetPosition(), event.LeftIsDown(), event.RightIsDown() || event.MiddleIsDown(),
                              event.ShiftDown()});
            ShowCursor();
        });
    };
    bind(wxEVT_LEFT_DOWN, &PkvImgView::OnLButtonDown);
    bind(wxEVT_LEFT_DCLICK, &PkvImgView::OnLButtonDown);
    bind(wxEVT_MOTION, &PkvImgView::OnMouseMove);
    bind(wxEVT_LEFT_UP, &PkvImgView::OnLButtonUp);
    bind(wxEVT_RIGHT_DOWN, &PkvImgView::OnRButtonDown);
    bind(wxEVT_RIGHT_DCLICK, &PkvImgView::OnRButtonDown);
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        if (m_rubberBand && event.GetKeyCode() == WXK_ESCAPE)
            CancelRubberBand();
        else
            event.Skip();
    });
}

void PkvImgView::OnLButtonDown(const ViewMouse& mouse)
{
    if (m_zoomMode)
    {
        ZoomInAt(mouse.position);
        return;
    }
    m_leftDown = true;
    if (Route(*this, kPressOrder, &ViewTool::OnPress, mouse) == Routing::Stop || m_rubberBand)
        return;
    if (m_zoomLevel != 0 || PickColour(GetDocument(), Geometry().ImagePoint(mouse.position)))
        StartMouser(mouse.position);
}

void PkvImgView::StartMouser(wxPoint position)
{
    const wxPoint point = Geometry().MouserPoint(position);
    m_mouser = GetDocument().GetImageGroup()->GetMouser(point.x, point.y);
    if (m_mouser)
        m_mouser->ButtonDown(point.x, point.y);
}

void PkvImgView::OnMouseMove(const ViewMouse& mouse)
{
    if (!mouse.leftDown)
        OnLButtonUp(mouse); // a dialog that a tool opened at the press has taken the release

    if (m_rubberBand)
    {
        m_rubberBand->end = mouse.position;
        Refresh(false);
    }
    else if (m_mouser)
    {
        const wxPoint point = Geometry().MouserPoint(mouse.position);
        m_mouser->MouseMove(point.x, point.y);
        Refresh(false);
    }
    else if (!m_zoomMode)
        OnHover(mouse);
}

void PkvImgView::OnHover(const ViewMouse& mouse)
{
    PkvImgDoc& document = GetDocument();
    const wxPoint point = Geometry().MouserPoint(mouse.position);
    m_cursor = static_cast<CursorCode>(document.GetImageGroup()->GetCursor(point.x, point.y));
    if (m_cursor != CursorCode::Arrow)
        return;

    if (!ShowPixelInfo(document, Geometry().ImagePoint(mouse.position), FindTool(Kind::Calibration)) ||
        Route(*this, kMoveOrder, &ViewTool::OnMove, mouse) == Routing::Stop)
        return;
    if (m_zoomLevel == 0 && (document.GetColorThresholdMode() || document.GetThresholdDisplay()))
        m_cursor = CursorCode::PickColor;
}

void PkvImgView::OnLButtonUp(const ViewMouse& mouse)
{
    if (!std::exchange(m_leftDown, false))
        return;
    if (const auto mouser = std::move(m_mouser))
    {
        const wxPoint point = Geometry().MouserPoint(mouse.position);
        Refresh(false);
        mouser->ButtonUp(point.x, point.y);
    }
    else if (const auto band = std::exchange(m_rubberBand, std::nullopt))
    {
        Refresh(false);
        band->done(band->start, mouse.position);
    }
    for (const Kind kind : kReleaseOrder)
        if (ViewTool* tool = FindTool(kind))
            tool->OnRelease(mouse);
}

void PkvImgView::OnRButtonDown(const ViewMouse& mouse)
{
    if (m_rubberBand)
        CancelRubberBand();
    else if (m_zoomMode)
        ZoomOutAt(mouse.position);
    else
    {
        DontCare().ClosePolygon();
        GetDocument().SetContextPosition(Geometry().ImagePixel(mouse.position));
    }
}

void PkvImgView::CancelRubberBand()
{
    m_rubberBand.reset();
    Refresh(false);
}

void PkvImgView::ShowCursor()
{
    if (std::exchange(m_shownCursor, m_cursor) != m_cursor)
        SetViewCursor(*this, m_cursor);
}

} // namespace Veltrane::TalvekStudio

#include "documents/view/DontCareTool.h"

#include "documents/view/PkvImgView.h"
#include "platform/StudioApp.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

bool IsFreehand(TrackerMode mode)
{
    return mode == TrackerMode::Freehand || mode == TrackerMode::OutsideFreehand;
}

bool IsPolygon(TrackerMode mode)
{
    return mode == TrackerMode::Polygon || mode == TrackerMode::OutsidePolygon;
}

IDontCareOwner* ActiveOwner()
{
    return dynamic_cast<IDontCareOwner*>(theApp().Windows().GetActiveToolFrame());
}

} // namespace

IDontCareOwner* DontCareTool::Owner() const
{
    const PkvImgDoc& document = GetDocument();
    return document.GetMatchDontCareMode() || document.GetFindDontCareMode() ? ActiveOwner() : nullptr;
}

TrackerMode DontCareTool::Mode() const
{
    return Owner() ? Owner()->GetDontCareMode() : TrackerMode::None;
}

TrackerView DontCareTool::Shown() const
{
    const ViewGeometry geometry = Geometry();
    return {{GetDocument().GetImageWidth(), GetDocument().GetImageHeight()},
            geometry.zoom,
            {geometry.PanX(), geometry.PanY()},
            GetView().GetClientSize()};
}

void DontCareTool::DrawDontCareAreas(DeviceContext& context, bool imageCoordinates) const
{
    const IDontCareOwner* owner = ActiveOwner();
    if (!owner)
        return;
    const TrackerView view = imageCoordinates ? TrackerView{Shown().imageSize, 1, {}} : Shown();
    const GdiObjectSelection selection(context, {.style = PenStyle::None});
    context.SetBrush({kBlackColor});
    for (const PictrelRectTracker& shape : owner->GetDontCareAreas())
        for (const wxRect& part : shape.Area(view))
            context.Rectangle({part.x, part.y, part.width, part.height});
}

void DontCareTool::Draw(Overlay, ViewCanvas& canvas)
{
    DrawDontCareAreas(canvas.GetDeviceContext(), /*imageCoordinates=*/false);
    if (m_shape.Points().empty() || m_shape.GetMode() != Mode())
        return;
    PictrelRectTracker preview = m_shape;
    if (IsPolygon(preview.GetMode()))
        preview.Points().push_back(m_pointer);
    preview.DrawTrackerRect(canvas.GetDC(), Shown());
}

Routing DontCareTool::OnPress(const ViewMouse& mouse)
{
    StartDontCareShape(mouse);
    return Routing::Continue;
}

void DontCareTool::StartDontCareShape(const ViewMouse& mouse)
{
    const TrackerMode mode = Mode();
    if (mode != m_shape.GetMode() || IsFreehand(mode))
        m_shape = PictrelRectTracker(mode);

    if (IsPolygon(mode))
    {
        m_pointer = Geometry().ImagePixel(mouse.position);
        m_shape.Points().push_back(m_pointer);
        Redraw();
    }
    else if (mode != TrackerMode::None && !IsFreehand(mode))
        StartRubberBand(mouse.position, mode);
}

void DontCareTool::StartRubberBand(wxPoint start, TrackerMode mode)
{
    const auto shapeOf = [this, mode](wxPoint from, wxPoint to) {
        PictrelRectTracker shape(mode);
        shape.TrackRubberBand(from, to, Shown());
        return shape;
    };
    const auto draw = [this, shapeOf](ViewCanvas& canvas, wxPoint from, wxPoint to) {
        shapeOf(from, to).DrawTrackerRect(canvas.GetDC(), Shown());
    };
    const auto done = [this, shapeOf](wxPoint from, wxPoint to) {
        if (from != to && Owner())
            Owner()->AddDontCareArea(shapeOf(from, to));
    };
    GetView().StartRubberBand({start, start, draw, done});
}

Routing DontCareTool::OnMove(const ViewMouse& mouse)
{
    if (Owner())
        TrackDontCareShape(mouse);
    return Routing::Continue;
}

void DontCareTool::TrackDontCareShape(const ViewMouse& mouse)
{
    SetCursor(CursorCode::Cross);
    m_pointer = Geometry().ImagePixel(mouse.position);
    if (m_shape.GetMode() != Mode())
        m_shape = PictrelRectTracker();
    if (IsFreehand(m_shape.GetMode()) && mouse.leftDown && !mouse.otherButtonDown)
        m_shape.Points().push_back(m_pointer);
    if (!m_shape.Points().empty())
        Redraw();
}

void DontCareTool::OnRelease(const ViewMouse&)
{
    if (IsFreehand(m_shape.GetMode()))
        FinishShape();
}

bool DontCareTool::IsDrawingPolygons() const
{
    return IsPolygon(Mode());
}

void DontCareTool::ClosePolygon()
{
    if (IsDrawingPolygons())
        FinishShape();
}

void DontCareTool::FinishShape()
{
    const PictrelRectTracker shape = std::exchange(m_shape, PictrelRectTracker());
    if (!shape.Points().empty() && shape.GetMode() == Mode())
        Owner()->AddDontCareArea(shape);
    Redraw();
}

} // namespace Veltrane::TalvekStudio

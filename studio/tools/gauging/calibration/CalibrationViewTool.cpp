#include "tools/gauging/calibration/CalibrationViewTool.h"

#include "documents/PkvImgDoc.h"
#include "platform/StudioApp.h"
#include "tools/gauging/calibration/PkvEInspectDotGridPage.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectLandMarksPage.h"
#include "tools/gauging/calibration/PkvEInspectObjectTreeViewPage.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"

#include <cmath>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

/// Of each world grid line, drawn as a polyline so that a distorted world shows curved lines.
constexpr int kGridLineSegments = 32;

/// Gives the world shape the view's zoom and pan, which its drawings and hit tests take.
void Place(EWorldShape& world, const ViewGeometry& geometry)
{
    world.SetZoom(geometry.zoom, geometry.zoom);
    world.SetPan(geometry.PanX(), geometry.PanY());
}

} // namespace

PkvEInspectFrame* CalibrationViewTool::FindFrame() const
{
    const PkvImgDoc& document = GetDocument();
    if (!document.HasCalibrationTool())
        return nullptr;
    return theApp().Windows().Find<PkvEInspectFrame>(WindowKind::WorldShape, document.GetCalibrationToolIndex());
}

void CalibrationViewTool::Draw(Overlay overlay, ViewCanvas& canvas)
{
    PkvEInspectFrame* frame = FindFrame();
    if (overlay != Overlay::Calibration || !frame)
        return;
    PkvEInspectSheet& sheet = frame->GetSheet();
    EWorldShape& world = sheet.GetWorldShape();
    Place(world, canvas.Geometry());
    EGDIDrawAdapter* adapter = canvas.GetDrawAdapter();

    if (frame->HasPageMode(PageMode_Landmarks))
        world.DrawLandmarks(adapter);
    if (frame->HasPageMode(PageMode_DotGrid))
    {
        ECodedImage& objects = sheet.DotGridPage().CodedImage();
        canvas.SelectPen(ViewPens::kBlue);
        objects.DrawObjects(adapter, EDrawnObjects_Selected, canvas.Zoom(), canvas.Zoom(), canvas.PanX(),
                            canvas.PanY());
        canvas.SelectPen(ViewPens::kRed);
        objects.DrawObjects(adapter, EDrawnObjects_Unselected, canvas.Zoom(), canvas.Zoom(), canvas.PanX(),
                            canvas.PanY());
        canvas.SelectPen(ViewPens::kGreen);
        world.DrawLandmarkLinks(adapter);
        world.DrawLandmarks(adapter);
    }
    if (frame->HasPageMode(PageMode_WorldGrid))
        DrawWorldGrid(*frame, canvas);

    canvas.SelectPen(ViewPens::kMagenta);
    world.Draw(adapter, EDrawingMode_Nominal, false);

    wxDC& dc = canvas.GetDC();
    const wxFont font = dc.GetFont();
    dc.SetFont(wxFontInfo(wxSize(0, 10)).Family(wxFONTFAMILY_MODERN).FaceName("Courier New"));
    sheet.ObjectTreePage().DrawShapes(canvas);
    dc.SetFont(font);
}

void CalibrationViewTool::DrawWorldGrid(PkvEInspectFrame& frame, ViewCanvas& canvas) const
{
    PkvEInspectSheet& sheet = frame.GetSheet();
    const EWorldShape& world = sheet.GetWorldShape();
    const float stepX = sheet.DotGridPage().PitchX(), stepY = sheet.DotGridPage().PitchY();
    if (!(stepX > 0) || !(stepY > 0))
        return;
    const float extentX = std::floor(world.GetFieldWidth() / stepX) * stepX;
    const float extentY = std::floor(world.GetFieldHeight() / stepY) * stepY;
    if (!std::isfinite(extentX) || !std::isfinite(extentY))
        return;

    canvas.SelectPen(ViewPens::kMagenta);
    const auto drawLine = [&](const EPoint& from, const EPoint& to) {
        wxPoint previous;
        for (int step = 0; step <= kGridLineSegments; ++step)
        {
            const float t = static_cast<float>(step) / kGridLineSegments;
            const EPoint point(from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t);
            const DevicePoint display = world.SensorToDisplay(world.WorldToSensor(point));
            const wxPoint current(display.x, display.y);
            if (step > 0)
                canvas.DrawLine(previous, current);
            previous = current;
        }
    };
    // A grid finer than this fills the view, and a fine pitch over a wide field would take minutes to draw.
    constexpr double kMostLines = 1000;
    const double numLinesX = std::round(2.0 * extentX / stepX), numLinesY = std::round(2.0 * extentY / stepY);
    if (numLinesX > kMostLines || numLinesY > kMostLines)
        return;
    const int linesX = static_cast<int>(numLinesX), linesY = static_cast<int>(numLinesY);
    for (int line = 0; line <= linesX; ++line)
    {
        const float x = -extentX + line * stepX;
        drawLine(EPoint(x, -extentY), EPoint(x, extentY));
    }
    for (int line = 0; line <= linesY; ++line)
    {
        const float y = -extentY + line * stepY;
        drawLine(EPoint(-extentX, y), EPoint(extentX, y));
    }
}

Routing CalibrationViewTool::OnPress(const ViewMouse&)
{
    PkvEInspectFrame* frame = FindFrame();
    if (!frame)
        return Routing::Continue;
    EWorldShape& world = frame->GetSheet().GetWorldShape();
    if (frame->HasPageMode(PageMode_Landmarks) && world.GetSelectedLandmark() != ELandmark::kNone)
    {
        m_landmarkDrag = true;
        m_landmarkMoved = false;
    }
    if (frame->HasPageMode(PageMode_Gauges))
    {
        EShape* dragged = EShape::GetDraggedShape();
        if (dragged && dragged->IsSelected())
        {
            m_shapeDrag = true;
            frame->ShowToolWindowOfShape(dragged);
        }
        else
        {
            world.SetSelected(false, true);
            // A click on a handle is a click on the shape; elsewhere the nearest outline is chosen.
            EShape* clicked = dragged ? dragged : EShape::GetNearestShape();
            if (clicked && clicked != &world)
                frame->SelectShapeItem(clicked);
            if (dragged)
                frame->ShowToolWindowOfShape(dragged);
            else
                frame->RedrawImage();
        }
    }
    return Routing::Continue;
}

Routing CalibrationViewTool::OnMove(const ViewMouse& mouse)
{
    PkvEInspectFrame* frame = FindFrame();
    if (!frame)
        return Routing::Continue;
    EWorldShape& world = frame->GetSheet().GetWorldShape();
    Place(world, Geometry());
    const int x = mouse.position.x, y = mouse.position.y;

    if (m_landmarkDrag && mouse.leftDown)
    {
        world.MoveSelectedLandmark(x, y);
        m_landmarkMoved = true;
        Redraw();
        SetCursor(CursorCode::Cross);
        return Routing::Continue;
    }
    if (m_shapeDrag && mouse.leftDown)
    {
        // A shape deleted during the drag has left the library's drag state.
        if (EShape* dragged = EShape::GetDraggedShape())
            frame->DragShape(dragged, x, y);
        SetCursor(CursorCode::Cross);
        return Routing::Continue;
    }

    EShape::StartHitTest(x, y);
    if (frame->HasPageMode(PageMode_Landmarks))
    {
        world.HitTestLandmarks();
        const bool over = world.GetSelectedLandmark() != ELandmark::kNone;
        SetCursor(over ? CursorCode::Cross : CursorCode::Arrow);
        if (over)
            return Routing::Continue;
    }
    if (!frame->HasPageMode(PageMode_Gauges))
        return Routing::Continue;
    world.SetFilterFlags(EShapeBehavior_Selected, true);
    world.HitTest(true);
    world.ClearFilterFlags(EShapeBehavior_Selected);
    if (EShape::GetDraggedShape())
    {
        SetCursor(CursorCode::Cross);
        return Routing::Continue;
    }
    SetCursor(CursorCode::Arrow);
    // Remembers the shape under the mouse for the next click.
    EShape::StartHitTest(x, y);
    if (!world.HitTest(true))
        world.SearchNearest();
    return Routing::Continue;
}

void CalibrationViewTool::OnRelease(const ViewMouse&)
{
    PkvEInspectFrame* frame = FindFrame();
    const bool landmarkMoved = m_landmarkDrag && m_landmarkMoved;
    const bool shapeDragged = m_shapeDrag;
    m_landmarkDrag = m_landmarkMoved = m_shapeDrag = false;
    if (!frame)
        return;
    if (landmarkMoved)
        frame->GetSheet().LandmarksPage().RecordLandmarks();
    if (shapeDragged)
        frame->EndDrag();
}

std::optional<wxRealPoint> CalibrationViewTool::SensorToWorld(wxRealPoint sensor)
{
    PkvEInspectFrame* frame = FindFrame();
    if (!frame)
        return std::nullopt;
    const EPoint world = frame->GetSheet().GetWorldShape().SensorToWorld(
        EPoint(static_cast<float>(sensor.x), static_cast<float>(sensor.y)));
    return wxRealPoint(world.X, world.Y);
}

} // namespace Veltrane::TalvekStudio

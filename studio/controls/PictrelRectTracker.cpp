#include "controls/PictrelRectTracker.h"

#include <wx/dc.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Veltrane::TalvekStudio
{

namespace
{

using enum TrackerMode;

/// The pixels of one row from `first` up to, and without, `second`. A pixel is inside a shape when its centre is.
using Span = std::pair<int, int>;

bool IsEllipse(TrackerMode mode)
{
    return mode == Ellipse || mode == Circle || mode == OutsideEllipse || mode == OutsideCircle;
}

bool IsKeptSquare(TrackerMode mode)
{
    return mode == Square || mode == Circle || mode == OutsideSquare || mode == OutsideCircle;
}

int FirstPixelFrom(double x)
{
    return static_cast<int>(std::ceil(x - 0.5));
}

std::vector<Span> BoxSpans(const wxRect& box, bool ellipse, int y)
{
    if (y < box.y || y >= box.y + box.height)
        return {};
    if (!ellipse)
        return {{box.x, box.x + box.width}};
    const double height = 2 * (y + 0.5 - box.y) / box.height - 1;
    const double centre = box.x + box.width / 2.0, reach = box.width / 2.0 * std::sqrt(1 - height * height);
    return {{FirstPixelFrom(centre - reach), FirstPixelFrom(centre + reach)}};
}

std::vector<Span> PolygonSpans(const std::vector<wxPoint>& vertices, int y)
{
    std::vector<std::pair<int, int>> crossings; // column, and the direction of the edge
    wxPoint from = vertices.back();
    for (const wxPoint& to : vertices)
    {
        if ((from.y <= y) != (to.y <= y))
            crossings.emplace_back(FirstPixelFrom(from.x + (y + 0.5 - from.y) * (to.x - from.x) / (to.y - from.y)),
                                   to.y > from.y ? 1 : -1);
        from = to;
    }
    std::sort(crossings.begin(), crossings.end());

    std::vector<Span> spans;
    int winding = 0;
    for (const auto& [x, direction] : crossings)
    {
        if (winding == 0)
            spans.emplace_back(x, x);
        spans.back().second = x;
        winding += direction;
    }
    return spans;
}

std::vector<Span> Complement(const std::vector<Span>& spans, int width)
{
    std::vector<Span> gaps{{0, width}};
    for (const auto& [first, end] : spans)
    {
        gaps.back().second = first;
        gaps.emplace_back(end, width);
    }
    return gaps;
}

wxRect ShownRect(const wxRect& rect, const TrackerView& view)
{
    const wxPoint corner = view.ToShown(rect.GetPosition());
    const wxPoint size = view.ToShown(rect.GetPosition() + rect.GetSize()) - corner;
    return {corner.x, corner.y, size.x, size.y};
}

std::vector<wxPoint> ShownPoints(std::vector<wxPoint> points, const TrackerView& view)
{
    for (wxPoint& point : points)
        point = view.ToShown(point);
    return points;
}

wxSize ShownSize(const TrackerView& view)
{
    return {static_cast<int>(view.imageSize.x * view.zoom), static_cast<int>(view.imageSize.y * view.zoom)};
}

} // namespace

wxPoint TrackerView::ToImage(wxPoint shown) const
{
    return {static_cast<int>(shown.x / zoom - pan.x), static_cast<int>(shown.y / zoom - pan.y)};
}

wxPoint TrackerView::ToShown(wxPoint pixel) const
{
    return {static_cast<int>((pixel.x + pan.x) * zoom), static_cast<int>((pixel.y + pan.y) * zoom)};
}

bool PictrelRectTracker::UsesPoints() const
{
    return m_mode >= Freehand;
}

bool PictrelRectTracker::MasksOutside() const
{
    return (m_mode >= OutsideRectangle && m_mode <= OutsideCircle) || m_mode == OutsideFreehand ||
           m_mode == OutsidePolygon;
}

/// In the square modes the longer side wins, and each side keeps its direction.
wxPoint PictrelRectTracker::AdjustRect(wxPoint start, wxPoint end) const
{
    if (!IsKeptSquare(m_mode))
        return end;
    const wxPoint size = end - start;
    const int side = std::max(std::abs(size.x), std::abs(size.y));
    return start + wxPoint(size.x > 0 ? side : -side, size.y > 0 ? side : -side);
}

void PictrelRectTracker::TrackRubberBand(wxPoint start, wxPoint end, const TrackerView& view)
{
    const wxPoint a = view.ToImage(start), b = view.ToImage(AdjustRect(start, end));
    m_rect = wxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

std::vector<wxRect> PictrelRectTracker::Area(const TrackerView& view) const
{
    if (m_mode == None || (UsesPoints() && m_points.empty()))
        return {};

    wxSize extent = ShownSize(view);
    extent.DecTo(view.window);
    const wxRect box = ShownRect(m_rect, view);
    const std::vector<wxPoint> vertices = ShownPoints(m_points, view);

    std::vector<wxRect> area;
    std::vector<Span> above;
    size_t band = 0; // the rectangles from here on end at the row above, and grow while the rows stay alike
    for (int y = 0; y < extent.y; ++y)
    {
        std::vector<Span> spans = UsesPoints() ? PolygonSpans(vertices, y) : BoxSpans(box, IsEllipse(m_mode), y);
        if (MasksOutside())
            spans = Complement(spans, extent.x);
        if (spans != above)
        {
            band = area.size();
            for (const auto& [first, end] : spans)
                if (const int left = std::max(first, 0), right = std::min(end, extent.x); left < right)
                    area.emplace_back(left, y, right - left, 0);
            above = std::move(spans);
        }
        for (size_t i = band; i < area.size(); ++i)
            ++area[i].height;
    }
    return area;
}

void PictrelRectTracker::DrawTrackerRect(wxDC& dc, const TrackerView& view) const
{
    if (m_mode == None || (UsesPoints() && m_points.empty()))
        return;
    {
        const wxDCPenChanger pen(dc, *wxTRANSPARENT_PEN);
        const wxDCBrushChanger brush(dc, wxBrush(*wxRED, wxBRUSHSTYLE_BDIAGONAL_HATCH));
        for (const wxRect& rect : Area(view))
            dc.DrawRectangle(rect);
    }

    const wxDCPenChanger pen(dc, *wxBLACK_PEN);
    const wxDCBrushChanger brush(dc, *wxTRANSPARENT_BRUSH);
    if (MasksOutside())
        dc.DrawRectangle(ShownSize(view));
    if (UsesPoints())
    {
        // A shape of one point so far has no outline, and the toolkit refuses to draw it as one.
        if (m_points.size() > 1)
            dc.DrawPolygon(static_cast<int>(m_points.size()), ShownPoints(m_points, view).data());
    }
    else if (IsEllipse(m_mode))
        dc.DrawEllipse(ShownRect(m_rect, view));
    else
        dc.DrawRectangle(ShownRect(m_rect, view));
}

} // namespace Veltrane::TalvekStudio

#pragma once

#include <wx/gdicmn.h>

#include <climits>
#include <vector>

class wxDC;

namespace Veltrane::TalvekStudio
{

/// The shape of a don't-care area, and which side of it is masked.
enum class TrackerMode
{
    None,
    Rectangle,
    Square,
    Ellipse,
    Circle,
    OutsideRectangle,
    OutsideSquare,
    OutsideEllipse,
    OutsideCircle,
    Freehand,
    OutsideFreehand,
    Polygon,
    OutsidePolygon
};

/// How an image is shown: its point p lies at (p + pan) * zoom. The default is the image itself, as for a mask.
struct TrackerView
{
    wxSize imageSize;
    double zoom = 1;
    wxRealPoint pan = {};
    wxSize window{INT_MAX, INT_MAX}; ///< Nothing beyond it is shown.

    /// Both cut toward zero.
    wxPoint ToImage(wxPoint shown) const;
    wxPoint ToShown(wxPoint pixel) const;
};

/// One don't-care area of the matching and finding tools, finished or still being drawn. It is kept in image
/// coordinates, so whatever the zoom its feedback shows the very pixels that will be masked.
class PictrelRectTracker
{
public:
    explicit PictrelRectTracker(TrackerMode mode = TrackerMode::None) : m_mode(mode) {}

    TrackerMode GetMode() const { return m_mode; }
    void SetMode(TrackerMode mode) { m_mode = mode; }

    /// Whether the mode's shape is given by Points() and not by Rect().
    bool UsesPoints() const;
    bool MasksOutside() const;

    const wxRect& Rect() const { return m_rect; }
    void SetRect(const wxRect& rect) { m_rect = rect; }

    std::vector<wxPoint>& Points() { return m_points; }
    const std::vector<wxPoint>& Points() const { return m_points; }

    /// Makes the rectangle that of a rubber band between two shown points, in any direction.
    void TrackRubberBand(wxPoint start, wxPoint end, const TrackerView& view);

    /// The masked part of the shown image, as rectangles that do not overlap. Polygons follow the winding rule.
    std::vector<wxRect> Area(const TrackerView& view) const;

    /// Draws the feedback while the shape is tracked: the area hatched in red inside a black frame.
    void DrawTrackerRect(wxDC& dc, const TrackerView& view) const;

private:
    wxPoint AdjustRect(wxPoint start, wxPoint end) const;

    TrackerMode m_mode;
    wxRect m_rect;
    std::vector<wxPoint> m_points;
};

} // namespace Veltrane::TalvekStudio

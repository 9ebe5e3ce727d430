#pragma once

#include "controls/PictrelRectTracker.h"
#include "documents/view/ViewTool.h"

namespace Veltrane::TalvekStudio
{

/// A matching or finding window, as the image view sees it while it is the WindowRegistry's active tool frame.
class IDontCareOwner
{
public:
    /// The shape that the user has chosen to draw.
    virtual TrackerMode GetDontCareMode() const = 0;

    virtual const std::vector<PictrelRectTracker>& GetDontCareAreas() const = 0;

    /// The user has finished an area. The view redraws itself.
    virtual void AddDontCareArea(const PictrelRectTracker& area) = 0;

protected:
    ~IDontCareOwner() = default;
};

/// Lets the user draw the don't-care areas of the active tool frame, and shows them in black.
class DontCareTool : public ViewTool
{
public:
    using ViewTool::ViewTool;

    void Draw(Overlay overlay, ViewCanvas& canvas) override;
    Routing OnPress(const ViewMouse& mouse) override;
    Routing OnMove(const ViewMouse& mouse) override;
    void OnRelease(const ViewMouse& mouse) override;

    /// As the view shows them, or else where they lie in the image.
    void DrawDontCareAreas(Ambrix::DeviceContext& context, bool imageCoordinates) const;

    /// Whether the right button closes a polygon, in place of opening the menu.
    bool IsDrawingPolygons() const;
    void ClosePolygon();

private:
    /// Null while the document shows no don't-care areas.
    IDontCareOwner* Owner() const;
    TrackerMode Mode() const;
    TrackerView Shown() const;

    /// A press begins a rubber band, a freehand shape or the next vertex of a polygon.
    void StartDontCareShape(const ViewMouse& mouse);
    /// A move adds to a freehand shape, or moves the vertex that would close the polygon.
    void TrackDontCareShape(const ViewMouse& mouse);
    void StartRubberBand(wxPoint start, TrackerMode mode);
    void FinishShape();

    PictrelRectTracker m_shape; ///< The freehand shape or polygon in progress.
    wxPoint m_pointer;          ///< The image pixel that closes the polygon for now.
};

} // namespace Veltrane::TalvekStudio

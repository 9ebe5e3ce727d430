#pragma once

#include "core/drawing/DeviceGeometry.h"
#include "core/drawing/ERGBColor.h"

#include <span>
#include <string>
#include <vector>

namespace Veltrane::Ambrix
{

class EBaseROI;
class EC24Vector;

/// What the library's objects draw themselves through.
///
/// Coordinates are display pixels. A box runs from (left, top) to (left + width, top + height), both included. A colour
/// gives a solid pen one pixel wide, a solid brush or a text colour for the one call; kCurrentPenColor stands for the
/// one that the device has selected.
class EDrawAdapter
{
public:
    virtual ~EDrawAdapter() = default;

    /// Nothing outside it is drawn.
    virtual DeviceRect GetClipBox() const = 0;

    /// Blends the colour over the pixel. The opacity is clamped to 0..1.
    virtual void SetPixel(int x, int y, ERGBColor color = kCurrentPenColor, double opacity = 1) = 0;

    /// Both ends are drawn.
    virtual void DrawLine(int x1, int y1, int x2, int y2, ERGBColor color = kCurrentPenColor) = 0;
    virtual void DrawSegments(std::span<const DeviceSegment> segments, ERGBColor color = kCurrentPenColor) = 0;
    virtual void DrawPolyline(std::span<const DisplayPoint> points, ERGBColor color = kCurrentPenColor) = 0;

    /// Closed, and not filled.
    virtual void DrawPolygon(std::span<const DisplayPoint> points, ERGBColor color = kCurrentPenColor) = 0;

    /// The outlines of the box and of the ellipse in it.
    virtual void DrawRectangle(int left, int top, int width, int height, ERGBColor color = kCurrentPenColor) = 0;
    virtual void DrawEllipse(int left, int top, int width, int height, ERGBColor color = kCurrentPenColor) = 0;

    /// The arc of the ellipse in the box, between two directions seen from its centre. The angles are in radians and
    /// grow clockwise on the display, from +x towards +y; a negative sweep runs the other way.
    virtual void DrawArc(int left, int top, int width, int height, double start, double sweep,
                         ERGBColor color = kCurrentPenColor) = 0;

    /// Filled with the fill colour and outlined with the outline colour, the outline inside the box; kCurrentPenColor
    /// keeps the device's pen for the outline, or its brush for the fill.
    virtual void FillPolygon(std::span<const DisplayPoint> points, ERGBColor outline, ERGBColor fill) = 0;
    virtual void FillRectangle(int left, int top, int width, int height, ERGBColor outline, ERGBColor fill) = 0;
    virtual void FillEllipse(int left, int top, int width, int height, ERGBColor outline, ERGBColor fill) = 0;

    /// Centres each line of the text in a box at (x, y) that is 4 pixels wider and 2 higher than the text.
    virtual void DrawText(const std::string& text, int x, int y, ERGBColor color = kCurrentPenColor) = 0;

    /// As DrawText, on the filled box. For the box, kCurrentPenColor is the device's background colour.
    virtual void DrawBoxedText(const std::string& text, int x, int y, ERGBColor textColor, ERGBColor boxColor) = 0;

    /// Draws the visible pixels of a ROI where they lie in its top image. The colour table, for BW8, may be null.
    virtual void DrawImage(const EBaseROI& roi, const EC24Vector* colorTable, const ViewTransform& view) = 0;

    /// An ellipse given in image coordinates by its centre, its angle in radians and the full lengths of its axes.
    void DrawRotatedEllipse(float centerX, float centerY, float angle, float width, float height,
                            const ViewTransform& view, bool withAxes, ERGBColor color = kCurrentPenColor);

    /// A diagonal cross, 9 pixels wide, at a point given in image coordinates.
    void DrawCross(float x, float y, const ViewTransform& view, ERGBColor color = kCurrentPenColor);

    /// Collects such a cross, so that many can be drawn by one DrawSegments.
    static void AddCrossSegments(std::vector<DeviceSegment>& segments, float x, float y, const ViewTransform& view);
};

} // namespace Veltrane::Ambrix

#pragma once

// Positions on a display, in pixels from its top-left corner.

namespace Veltrane::Ambrix
{

/// A display pixel.
struct DevicePoint
{
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(DevicePoint, DevicePoint) = default;
};

/// A position that has not been cut to a pixel yet. It falls in the pixel (floor(x), floor(y)).
struct DisplayPoint
{
    float x = 0;
    float y = 0;
};

/// Both ends belong to it.
struct DeviceSegment
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    friend constexpr bool operator==(DeviceSegment, DeviceSegment) = default;
};

/// A size in display pixels.
struct DeviceSize
{
    int width = 0;
    int height = 0;
};

/// Width x height pixels: Right and Bottom lie just outside.
struct DeviceRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    /// The column and the row just past the rectangle, and whether it covers no pixel.
    constexpr int Right() const { return left + width; }
    constexpr int Bottom() const { return top + height; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
    friend constexpr bool operator==(DeviceRect, DeviceRect) = default;
};

/// Maps image coordinates to the display: (point + pan) x zoom.
struct ViewTransform
{
    float zoomX = 1;
    float zoomY = 1;
    float panX = 0;
    float panY = 0;

    constexpr ViewTransform() = default;

    /// A vertical zoom of 0 means the horizontal one.
    constexpr ViewTransform(float horizontalZoom, float verticalZoom, float horizontalPan, float verticalPan)
        : zoomX(horizontalZoom), zoomY(verticalZoom != 0 ? verticalZoom : horizontalZoom), panX(horizontalPan),
          panY(verticalPan)
    {
    }

    /// From image coordinates to the display, and back.
    constexpr float X(float imageX) const { return (imageX + panX) * zoomX; }
    constexpr float Y(float imageY) const { return (imageY + panY) * zoomY; }
    constexpr float ImageX(float displayX) const { return displayX / zoomX - panX; }
    constexpr float ImageY(float displayY) const { return displayY / zoomY - panY; }
};

} // namespace Veltrane::Ambrix

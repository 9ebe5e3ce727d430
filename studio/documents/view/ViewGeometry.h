#pragma once

#include "core/drawing/DeviceGeometry.h"

#include <wx/gdicmn.h>

#include <cmath>

namespace Veltrane::TalvekStudio
{

/// How an image view shows its image: the image point p lies at the client point (p + pan) x zoom.
struct ViewGeometry
{
    /// How far from a handle, in screen pixels, the mouse still grabs it.
    static constexpr int kHandleReach = 3;

    float zoom = 1;

    /// In pixels of the zoomed image; always at the corner of an image pixel.
    wxPoint scroll;

    float HalfZoom() const { return zoom / 2; }

    /// What the library's drawings and hit tests take together with the zoom: whole numbers, 0 or less.
    float PanX() const { return static_cast<float>(-scroll.x) / zoom; }
    float PanY() const { return static_cast<float>(-scroll.y) / zoom; }
    Ambrix::ViewTransform Transform() const { return {zoom, zoom, PanX(), PanY()}; }

    /// @name From a client point to the image
    /// @{
    wxRealPoint ImagePoint(wxPoint client) const
    {
        return {(client.x + scroll.x) / double{zoom}, (client.y + scroll.y) / double{zoom}};
    }

    /// The pixel under the point.
    wxPoint ImagePixel(wxPoint client) const { return Truncate(ImagePoint(client)); }

    /// Half a pixel further, so that truncating gives the nearest corner of a pixel.
    wxRealPoint RoundedImagePoint(wxPoint client) const { return ImagePoint(client) + wxRealPoint(0.5, 0.5); }
    wxPoint RoundedImagePixel(wxPoint client) const { return Truncate(RoundedImagePoint(client)); }

    /// Rounded up: what the image group's drawables are told.
    wxPoint MouserPoint(wxPoint client) const
    {
        const wxRealPoint point = ImagePoint(client);
        return Truncate({std::ceil(point.x), std::ceil(point.y)});
    }
    /// @}

    /// @name From the image to a client point
    /// @{
    wxPoint ToClient(wxRealPoint point) const { return Truncate({point.x * zoom, point.y * zoom}) - scroll; }

    /// The middle of the pixel at that point.
    wxPoint PixelCentre(wxRealPoint point) const { return ToClient(point + wxRealPoint(0.5, 0.5)); }

    /// The inverse of RoundedImagePoint: a marker that is dragged there stays under the mouse.
    wxPoint MarkerPoint(wxRealPoint point) const { return ToClient(point - wxRealPoint(0.5, 0.5)); }
    /// @}

    /// Whether the mouse is on a handle; both are client points.
    static bool IsNear(wxPoint mouse, wxPoint handle, int reach = kHandleReach)
    {
        return std::abs(mouse.x - handle.x) <= reach && std::abs(mouse.y - handle.y) <= reach;
    }

    /// Toward zero. A point that is far away, or no number, stays far away.
    static wxPoint Truncate(wxRealPoint point)
    {
        constexpr double kFarAway = 1 << 28;
        const auto cut = [=](double x) { return static_cast<int>(std::fmax(std::fmin(x, kFarAway), -kFarAway)); };
        return {cut(point.x), cut(point.y)};
    }
};

} // namespace Veltrane::TalvekStudio

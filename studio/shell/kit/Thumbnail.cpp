#include "shell/kit/Thumbnail.h"

#include "core/EBaseROI.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using Ambrix::EBaseROI;

namespace
{

/// The picture starts this far from the frame's top left corner, and is so much smaller than the frame.
const wxPoint kInset(2, 2);
const wxSize kBorder(4, 3);

/// Takes the nearest pixels, so that the cost does not depend on the size of the image.
wxImage Sample(const EBaseROI& image, wxSize size)
{
    const bool color = image.GetPlanesPerPixel() == 3;
    wxImage picture(size, false);
    unsigned char* rgb = picture.GetData();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
        {
            const uint8_t* pixel = image.PixelAt(static_cast<int>((x + 0.5) * image.GetWidth() / size.x),
                                                 static_cast<int>((y + 0.5) * image.GetHeight() / size.y));
            for (int component = 2; component >= 0; --component)
                *rgb++ = pixel[color ? component : 0];
        }
    return picture;
}

void DrawOutline(wxDC& dc, const EBaseROI& roi, wxPoint origin, float scale)
{
    const auto reduced = [scale](int length) { return static_cast<int>(std::clamp(length / scale, -1e6f, 1e6f)); };
    dc.SetPen(*wxCYAN_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(origin.x + reduced(roi.GetTotalOrgX()), origin.y + reduced(roi.GetTotalOrgY()),
                     reduced(roi.GetWidth()) + 1, reduced(roi.GetHeight()) + 1);
}

} // namespace

void DrawImagePreview(wxDC& dc, wxSize size, const EBaseROI* image)
{
    dc.SetPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
    dc.SetBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    dc.DrawRectangle(size);

    const wxSize room = size - kBorder;
    if (!image || image->IsVoid() || room.x <= 0 || room.y <= 0)
        return;

    const EBaseROI& top = *image->GetTopParent();
    const float width = top.GetWidth(), height = top.GetHeight();
    const float scale = std::max(width / room.x, height / room.y);
    const wxSize shown(std::max(static_cast<int>(width / scale), 1), std::max(static_cast<int>(height / scale), 1));
    const wxPoint origin = kInset + (room - shown) / 2;
    // Sampled at the screen's own resolution: on one of two pixels to the point, a picture of the logical size would
    // be stretched and blurred.
    const double factor = std::max(1.0, dc.GetContentScaleFactor());
    wxBitmap picture(Sample(top, {static_cast<int>(shown.x * factor), static_cast<int>(shown.y * factor)}));
    picture.SetScaleFactor(factor);
    dc.DrawBitmap(picture, origin);
    if (!image->IsAnImage())
        DrawOutline(dc, *image, origin, scale);
}

} // namespace Veltrane::TalvekStudio

#include "controls/Ramp.h"

#include <wx/dcclient.h>
#include <wx/image.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{

namespace
{

constexpr int kThickness = 8;

wxColour Grey(float position)
{
    const auto level = static_cast<uint8_t>(wxRound(position * UINT8_MAX));
    return {level, level, level};
}

} // namespace

Ramp::Ramp(wxWindow* parent, wxOrientation direction)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(kThickness, kThickness)),
               wxFULL_REPAINT_ON_RESIZE),
      m_direction(direction), m_colors(Grey)
{
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
}

void Ramp::SetColors(Colors colors)
{
    m_colors = std::move(colors);
    Refresh();
}

void Ramp::Paint()
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    const int length = m_direction == wxHORIZONTAL ? size.x : size.y;
    wxImage picture(std::max(size.x, 1), std::max(size.y, 1));
    for (int step = 0; step < length; ++step)
    {
        const wxColour color = m_colors(static_cast<float>(step) / static_cast<float>(std::max(length - 1, 1)));
        const wxRect line =
            m_direction == wxHORIZONTAL ? wxRect(step, 0, 1, size.y) : wxRect(0, length - 1 - step, size.x, 1);
        picture.SetRGB(line, color.Red(), color.Green(), color.Blue());
    }
    dc.DrawBitmap(picture, 0, 0);
}

} // namespace Veltrane::TalvekStudio

#include "documents/view/ViewCanvas.h"

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

Pen ViewPens::RoiPalette(unsigned index)
{
    constexpr ERGBColor kColors[] = {kYellow.color, kMagenta.color, kCyan.color,   kRed.color,
                                     kGreen.color,  kBlue.color,    {200, 200, 0}, {200, 0, 200},
                                     {0, 200, 200}, {200, 0, 0},    {0, 200, 0},   {0, 0, 200}};
    return {kColors[index % std::size(kColors)]};
}

void ViewCanvas::DrawLine(wxPoint from, wxPoint to)
{
    GetDrawAdapter()->DrawLine(from.x, from.y, to.x, to.y);
}

void ViewCanvas::DrawCross(wxPoint centre)
{
    DrawLine(centre + wxPoint(-4, -4), centre + wxPoint(5, 5));
    DrawLine(centre + wxPoint(5, -4), centre + wxPoint(-4, 5));
}

void ViewCanvas::DrawLabel(const std::string& text, wxPoint topLeft)
{
    DeviceContext& context = GetDeviceContext();
    context.SetTextColor(context.GetSelection().pen.color);
    context.Text(text, {topLeft.x, topLeft.y});
}

void ViewCanvas::DrawHandle(wxPoint centre)
{
    constexpr int kReach = ViewGeometry::kHandleReach;
    GetDrawAdapter()->FillRectangle(centre.x - kReach, centre.y - kReach, 2 * kReach, 2 * kReach, kBlackColor,
                                    kWhiteColor);
}

} // namespace Veltrane::TalvekStudio

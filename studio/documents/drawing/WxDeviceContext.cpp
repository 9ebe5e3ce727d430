#include "documents/drawing/WxDeviceContext.h"

#include "core/Rounding.h"
#include "platform/Text.h"

#include <wx/dc.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/settings.h>

#include <cairo.h>

#include <algorithm>
#include <array>
#include <numbers>

namespace Veltrane::AbxVeraZizovi
{

using namespace Ambrix;

namespace
{

/// The toolkit's coordinates are 24.8 fixed point.
constexpr int kFarthest = 1 << 22;

/// An end point of a segment that is less far from the origin is handed to the toolkit as it is.
constexpr int kNearby = 1 << 13;

constexpr size_t kSegmentsPerStroke = 256;

constexpr wxDash kDots[] = {3, 3};
constexpr wxDash kDashes[] = {8, 4};

wxPoint Limit(DevicePoint point)
{
    return {std::clamp(point.x, -kFarthest, kFarthest), std::clamp(point.y, -kFarthest, kFarthest)};
}

bool IsNearby(DevicePoint point)
{
    return point.x > -kNearby && point.x < kNearby && point.y > -kNearby && point.y < kNearby;
}

bool Misses(const DeviceSegment& line, const wxRect& box)
{
    return std::max(line.x0, line.x1) < box.x || std::min(line.x0, line.x1) > box.GetRight() ||
           std::max(line.y0, line.y1) < box.y || std::min(line.y0, line.y1) > box.GetBottom();
}

/// Shortens a segment to its part in a box. Returns false if it has none.
bool Clip(DeviceSegment& line, const wxRect& box)
{
    if (Misses(line, box))
        return false;
    if (IsNearby({line.x0, line.y0}) && IsNearby({line.x1, line.y1}))
        return true;

    const double x = line.x0, y = line.y0, run = line.x1 - x, rise = line.y1 - y;
    double first = 0, last = 1;
    const auto narrow = [&](double start, double step, int low, int high) {
        if (step == 0)
            return;
        const double atLow = (low - start) / step, atHigh = (high - start) / step;
        first = std::max(first, std::min(atLow, atHigh));
        last = std::min(last, std::max(atLow, atHigh));
    };
    narrow(x, run, box.x, box.GetRight());
    narrow(y, rise, box.y, box.GetBottom());
    line = {RoundToNearest(x + first * run), RoundToNearest(y + first * rise), RoundToNearest(x + last * run),
            RoundToNearest(y + last * rise)};
    return first <= last;
}

/// A closed line through the centres of the outermost pixels of an ellipse.
std::vector<DevicePoint> EllipseOutline(DeviceRect box)
{
    constexpr int kMostChords = 4096;
    const double radiusX = (box.width - 1) / 2.0, radiusY = (box.height - 1) / 2.0;
    const int chords = std::min(4 * (Math::CeilToInt(2 * std::sqrt(std::max(radiusX, radiusY))) + 1), kMostChords);
    std::vector<DevicePoint> points(chords + 1);
    for (int i = 0; i <= chords; ++i)
    {
        const double phase = 2 * std::numbers::pi * (i % chords) / chords;
        points[i] = {RoundToNearest(box.left + radiusX * (1 + std::cos(phase))),
                     RoundToNearest(box.top + radiusY * (1 + std::sin(phase)))};
    }
    return points;
}

/// EC24A is Cairo's own pixel layout, so the picture needs no conversion.
void CopyPixels(cairo_t* cairo, DeviceRect target, const EC24A* pixels)
{
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<EC24A*>(pixels));
    cairo_surface_t* picture = cairo_image_surface_create_for_data(
        bytes, CAIRO_FORMAT_RGB24, target.width, target.height, target.width * static_cast<int>(sizeof(EC24A)));
    cairo_save(cairo);
    cairo_set_source_surface(cairo, picture, target.left, target.top);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_NEAREST);
    cairo_paint(cairo);
    cairo_restore(cairo);
    cairo_surface_finish(picture);
    cairo_surface_destroy(picture);
}

wxBitmap MakeBitmap(DeviceRect target, std::span<const EC24A> pixels, bool withAlpha)
{
    wxImage image(target.width, target.height, /*clear=*/false);
    unsigned char* rgb = image.GetData();
    for (const EC24A pixel : pixels)
    {
        *rgb++ = pixel.C0;
        *rgb++ = pixel.C1;
        *rgb++ = pixel.C2;
    }
    if (withAlpha)
    {
        image.SetAlpha();
        std::transform(pixels.begin(), pixels.end(), image.GetAlpha(), [](EC24A pixel) { return pixel.A; });
    }
    return image;
}

} // namespace

wxColour ToWxColour(ERGBColor color)
{
    return {SaturateToByte(color.Red), SaturateToByte(color.Green), SaturateToByte(color.Blue)};
}

wxPen ToWxPen(const Pen& pen)
{
    if (pen.style == PenStyle::None)
        return *wxTRANSPARENT_PEN;

    // Square caps cover both end pixels of a line, but would close the gaps of a broken one.
    wxPenInfo info(ToWxColour(pen.color), std::max(pen.width, 1));
    if (pen.style == PenStyle::Solid)
        return info.Cap(wxCAP_PROJECTING).Join(wxJOIN_BEVEL);
    return info.Cap(wxCAP_BUTT).Style(wxPENSTYLE_USER_DASH).Dashes(2, pen.style == PenStyle::Dotted ? kDots : kDashes);
}

WxDeviceContext::WxDeviceContext(wxDC& dc) : m_dc(dc), m_font(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT))
{
    if (wxGraphicsContext* graphics = m_dc.GetGraphicsContext())
    {
        m_wasSmooth = graphics->GetAntialiasMode() != wxANTIALIAS_NONE;
        graphics->SetAntialiasMode(wxANTIALIAS_NONE);
    }
}

WxDeviceContext::~WxDeviceContext()
{
    if (m_wasSmooth)
        m_dc.GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_DEFAULT);
}

DeviceRect WxDeviceContext::GetClipBox() const
{
    wxRect box;
    m_dc.GetClippingBox(box);
    return {box.x, box.y, box.width, box.height};
}

wxRect WxDeviceContext::Reach() const
{
    const DeviceRect box = GetClipBox();
    return wxRect(box.left, box.top, box.width, box.height).Inflate(GetSelection().pen.width + 1);
}

bool WxDeviceContext::UsePen()
{
    m_dc.SetPen(ToWxPen(GetSelection().pen));
    return GetSelection().pen.style != PenStyle::None;
}

bool WxDeviceContext::UseBrush()
{
    const Brush& brush = GetSelection().brush;
    if (brush.hollow)
        return false;
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush({ToWxColour(brush.color), m_hatching ? wxBRUSHSTYLE_BDIAGONAL_HATCH : wxBRUSHSTYLE_SOLID});
    return true;
}

void WxDeviceContext::Lines(std::span<const DeviceSegment> segments)
{
    if (!UsePen())
        return;
    const wxRect reach = Reach();
    wxGraphicsContext* graphics = m_dc.GetGraphicsContext();
    std::vector<wxPoint2DDouble> starts, ends;
    const auto stroke = [&] {
        if (!starts.empty())
            graphics->StrokeLines(starts.size(), starts.data(), ends.data());
        starts.clear();
        ends.clear();
    };

    for (DeviceSegment line : segments)
    {
        if (!Clip(line, reach))
            continue;
        if (!graphics)
        {
            m_dc.DrawLine(line.x0, line.y0, line.x1, line.y1);
            continue;
        }
        // A line without length has no direction for its caps, and would not show.
        constexpr double kShortest = 1.0 / 64;
        starts.emplace_back(line.x0, line.y0);
        ends.emplace_back(line.x1 + (line.x0 == line.x1 && line.y0 == line.y1 ? kShortest : 0), line.y1);
        if (starts.size() == kSegmentsPerStroke)
            stroke();
    }
    stroke();
}

void WxDeviceContext::Polyline(std::span<const DevicePoint> points)
{
    // A broken line goes as one stroke, so that its pattern runs on around the corners.
    if (GetSelection().pen.style != PenStyle::Solid && points.size() > 1 && std::ranges::all_of(points, IsNearby))
    {
        std::vector<wxPoint> corners(points.size());
        std::ranges::transform(points, corners.begin(), Limit);
        if (UsePen())
            m_dc.DrawLines(static_cast<int>(corners.size()), corners.data());
        return;
    }

    std::vector<DeviceSegment> segments;
    for (size_t i = points.size() == 1 ? 0 : 1; i < points.size(); ++i)
    {
        const DevicePoint from = points[i == 0 ? 0 : i - 1];
        segments.push_back({from.x, from.y, points[i].x, points[i].y});
    }
    Lines(segments);
}

void WxDeviceContext::Polygon(std::span<const DevicePoint> points)
{
    if (points.empty())
        return;
    if (UseBrush())
    {
        std::vector<wxPoint> corners(points.size());
        std::ranges::transform(points, corners.begin(), Limit);
        m_dc.DrawPolygon(static_cast<int>(corners.size()), corners.data());
    }
    std::vector<DevicePoint> outline(points.begin(), points.end());
    outline.push_back(points.front());
    Polyline(outline);
}

void WxDeviceContext::Rectangle(DeviceRect box)
{
    if (box.IsEmpty())
        return;
    const wxRect visible = Reach().Intersect({box.left, box.top, box.width, box.height});
    if (visible.IsEmpty())
        return;
    if (UseBrush())
        m_dc.DrawRectangle(visible);

    const int right = box.Right() - 1, bottom = box.Bottom() - 1;
    const DevicePoint outline[] = {
        {box.left, box.top}, {right, box.top}, {right, bottom}, {box.left, bottom}, {box.left, box.top}};
    Polyline(outline);
}

void WxDeviceContext::Ellipse(DeviceRect box)
{
    if (!box.IsEmpty() && Reach().Intersects({box.left, box.top, box.width, box.height}))
        Polygon(EllipseOutline(box));
}

void WxDeviceContext::Pixel(DevicePoint point, ERGBColor color, double opacity)
{
    const wxColour opaque = ToWxColour(color);
    m_dc.SetPen(*wxTRANSPARENT_PEN);
    m_dc.SetBrush(wxColour(opaque.Red(), opaque.Green(), opaque.Blue(),
                           SaturateToByte(RoundToNearest(opacity * wxALPHA_OPAQUE))));
    m_dc.DrawRectangle(Limit(point), {1, 1});
}

void WxDeviceContext::Text(const std::string& line, DevicePoint topLeft)
{
    m_dc.SetFont(m_font);
    m_dc.SetTextForeground(ToWxColour(GetSelection().textColor));
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    m_dc.DrawText(TalvekStudio::ToWx(line), Limit(topLeft));
}

DeviceSize WxDeviceContext::GetTextExtent(const std::string& line) const
{
    DeviceSize extent;
    m_dc.GetTextExtent(TalvekStudio::ToWx(line), &extent.width, &extent.height, nullptr, nullptr, &m_font);
    return extent;
}

void WxDeviceContext::Blit(DeviceRect target, std::span<const EC24A> pixels, bool blend)
{
    if (target.IsEmpty())
        return;
    if (wxGraphicsContext* graphics = m_dc.GetGraphicsContext(); graphics && !blend)
        CopyPixels(static_cast<cairo_t*>(graphics->GetNativeContext()), target, pixels.data());
    else
        m_dc.DrawBitmap(MakeBitmap(target, pixels, blend), target.left, target.top);
}

} // namespace Veltrane::AbxVeraZizovi

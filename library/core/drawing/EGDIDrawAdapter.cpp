#include "core/drawing/EGDIDrawAdapter.h"

#include "core/drawing/internal/ImageResampling.h"
#include "core/drawing/internal/Outlines.h"

#include <numbers>

namespace Veltrane::Ambrix
{
namespace
{

/// The tools of one call.
class Tools : GdiObjectSelection
{
public:
    /// For an outline.
    Tools(DeviceContext& context, ERGBColor outline) : Tools(context, outline, kCurrentPenColor)
    {
        context.SetBrush({.hollow = true});
    }

    Tools(DeviceContext& context, ERGBColor outline, ERGBColor fill) : GdiObjectSelection(context)
    {
        if (outline != kCurrentPenColor)
            context.SetPen({.color = outline});
        if (fill != kCurrentPenColor)
            context.SetBrush({.color = fill});
    }
};

std::vector<DevicePoint> ToDevice(std::span<const DisplayPoint> points)
{
    std::vector<DevicePoint> result;
    result.reserve(points.size());
    for (const DisplayPoint point : points)
        result.push_back(Ambrix::ToDevice(point));
    return result;
}

/// The pixels from (left, top) to (left + width, top + height), whatever the signs.
DeviceRect InclusiveBox(int left, int top, int width, int height)
{
    const int x = LimitCoordinate(left), y = LimitCoordinate(top);
    const int dx = LimitCoordinate(width), dy = LimitCoordinate(height);
    return {std::min(x, x + dx), std::min(y, y + dy), std::abs(dx) + 1, std::abs(dy) + 1};
}

/// The lines of a text, each centred in the box around them.
struct TextLayout
{
    static constexpr int kMarginX = 2;
    static constexpr int kMarginY = 1;

    std::vector<std::pair<std::string, DeviceSize>> lines;
    DeviceRect box;

    TextLayout(const DeviceContext& context, const std::string& text, int x, int y)
        : box{LimitCoordinate(x), LimitCoordinate(y), 2 * kMarginX, 2 * kMarginY}
    {
        for (size_t start = 0; start < text.size();)
        {
            const size_t end = std::min(text.find('\n', start), text.size());
            std::string line = text.substr(start, end - start);
            std::erase(line, '\r');
            const DeviceSize extent = context.GetTextExtent(line.empty() ? " " : line);
            box.width = std::max(box.width, extent.width + 2 * kMarginX);
            box.height += extent.height;
            lines.emplace_back(std::move(line), extent);
            start = end + 1;
        }
    }

    void Draw(DeviceContext& context, ERGBColor color) const
    {
        const GdiObjectSelection restore(context);
        if (color != kCurrentPenColor)
            context.SetTextColor(color);

        int top = box.top + kMarginY;
        for (const auto& [line, extent] : lines)
        {
            context.Text(line, {box.left + (box.width - extent.width) / 2, top});
            top += extent.height;
        }
    }
};

} // namespace

DeviceRect EGDIDrawAdapter::GetClipBox() const
{
    return m_context.GetClipBox();
}

void EGDIDrawAdapter::SetPixel(int x, int y, ERGBColor color, double opacity)
{
    if (opacity > 0)
        m_context.Pixel({x, y}, color != kCurrentPenColor ? color : m_context.GetSelection().pen.color,
                        std::min(opacity, 1.0));
}

void EGDIDrawAdapter::DrawLine(int x1, int y1, int x2, int y2, ERGBColor color)
{
    const DeviceSegment segment{LimitCoordinate(x1), LimitCoordinate(y1), LimitCoordinate(x2), LimitCoordinate(y2)};
    DrawSegments({&segment, 1}, color);
}

void EGDIDrawAdapter::DrawSegments(std::span<const DeviceSegment> segments, ERGBColor color)
{
    const Tools tools(m_context, color);
    m_context.Lines(segments);
}

void EGDIDrawAdapter::DrawPolyline(std::span<const DisplayPoint> points, ERGBColor color)
{
    const Tools tools(m_context, color);
    m_context.Polyline(ToDevice(points));
}

void EGDIDrawAdapter::DrawPolygon(std::span<const DisplayPoint> points, ERGBColor color)
{
    const Tools tools(m_context, color);
    m_context.Polygon(ToDevice(points));
}

void EGDIDrawAdapter::DrawRectangle(int left, int top, int width, int height, ERGBColor color)
{
    const Tools tools(m_context, color);
    m_context.Rectangle(InclusiveBox(left, top, width, height));
}

void EGDIDrawAdapter::DrawEllipse(int left, int top, int width, int height, ERGBColor color)
{
    const Tools tools(m_context, color);
    m_context.Ellipse(InclusiveBox(left, top, width, height));
}

void EGDIDrawAdapter::DrawArc(int left, int top, int width, int height, double start, double sweep, ERGBColor color)
{
    constexpr double kTurn = 2 * std::numbers::pi;
    const DeviceRect box = InclusiveBox(left, top, width, height);
    const double radiusX = (box.width - 1) / 2.0, radiusY = (box.height - 1) / 2.0;
    sweep = std::clamp(sweep, -kTurn, kTurn);

    const int chords = ChordCount(std::max(radiusX, radiusY), sweep);
    std::vector<DisplayPoint> points(chords + 1);
    for (int i = 0; i <= chords; ++i)
    {
        // The phase at which the ellipse crosses the ray in this direction.
        const double direction = start + sweep * i / chords;
        const double phase = std::atan2(radiusX * std::sin(direction), radiusY * std::cos(direction));
        points[i] = {static_cast<float>(box.left + 0.5 + radiusX * (1 + std::cos(phase))),
                     static_cast<float>(box.top + 0.5 + radiusY * (1 + std::sin(phase)))};
    }
    DrawPolyline(points, color);
}

void EGDIDrawAdapter::FillPolygon(std::span<const DisplayPoint> points, ERGBColor outline, ERGBColor fill)
{
    const Tools tools(m_context, outline, fill);
    m_context.Polygon(ToDevice(points));
}

void EGDIDrawAdapter::FillRectangle(int left, int top, int width, int height, ERGBColor outline, ERGBColor fill)
{
    const Tools tools(m_context, outline, fill);
    m_context.Rectangle(InclusiveBox(left, top, width, height));
}

void EGDIDrawAdapter::FillEllipse(int left, int top, int width, int height, ERGBColor outline, ERGBColor fill)
{
    const Tools tools(m_context, outline, fill);
    m_context.Ellipse(InclusiveBox(left, top, width, height));
}

void EGDIDrawAdapter::DrawText(const std::string& text, int x, int y, ERGBColor color)
{
    TextLayout(m_context, text, x, y).Draw(m_context, color);
}

void EGDIDrawAdapter::DrawBoxedText(const std::string& text, int x, int y, ERGBColor textColor, ERGBColor boxColor)
{
    if (boxColor == kCurrentPenColor)
        boxColor = m_context.GetSelection().backgroundColor;

    const TextLayout layout(m_context, text, x, y);
    const Tools tools(m_context, boxColor, boxColor);
    m_context.Rectangle(layout.box);
    layout.Draw(m_context, textColor);
}

void EGDIDrawAdapter::DrawImage(const EBaseROI& roi, const EC24Vector* colorTable, const ViewTransform& view)
{
    const DisplayedPixels shown = ResampleForDisplay(roi, colorTable, view, GetClipBox());
    if (!shown.target.IsEmpty())
        m_context.Blit(shown.target, shown.pixels, roi.GetType() == EImageType_C24A);
}

} // namespace Veltrane::Ambrix

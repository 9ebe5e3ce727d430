#include "core/drawing/ImageDC.h"

#include "core/drawing/internal/DotFont.h"
#include "core/drawing/internal/Outlines.h"
#include "core/engine/Checks.h"
#include "core/engine/PixelConversion.h"

#include <vector>

namespace Veltrane::Ambrix
{
namespace
{

constexpr int kCharacterWidth = DotFont::kGlyphWidth + 1;
constexpr int kLineMargin = 2;

constexpr int64_t FloorDivide(int64_t dividend, int64_t positiveDivisor)
{
    return dividend / positiveDivisor - (dividend % positiveDivisor < 0);
}

bool HasInk(PenStyle style, int64_t step)
{
    switch (style)
    {
    case PenStyle::Solid: return true;
    case PenStyle::Dotted: return step % 4 < 2;
    case PenStyle::Dashed: return step % 12 < 8;
    case PenStyle::None: break;
    }
    return false;
}

/// The pixels of a row, both ends included.
struct Span
{
    int first = 0;
    int last = -1;
};

/// The pixels of a row whose centres lie in the ellipse that fills a box.
Span EllipseSpan(DeviceRect box, int y)
{
    if (y < box.top || y >= box.Bottom())
        return {};
    const double rise = (2.0 * (y - box.top) + 1 - box.height) / box.height;
    const double halfWidth = box.width / 2.0 * std::sqrt(1 - rise * rise);
    const int inset = std::min(Math::CeilToInt(box.width / 2.0 - halfWidth - 0.5), (box.width - 1) / 2);
    return {box.left + inset, box.Right() - 1 - inset};
}

class ImageDeviceContext final : public DeviceContext
{
public:
    explicit ImageDeviceContext(const EBaseROI* roi)
    {
        CheckedView(roi);
        m_canvas.SetSize(roi);
        if (!roi->IsEmpty())
            ConvertPixels(*roi, m_canvas);
    }

    const EImageC24& Canvas() const { return m_canvas; }

    DeviceRect GetClipBox() const override { return {0, 0, m_canvas.GetWidth(), m_canvas.GetHeight()}; }

    void Lines(std::span<const DeviceSegment> segments) override
    {
        for (const DeviceSegment& segment : segments)
            Line({segment.x0, segment.y0}, {segment.x1, segment.y1});
    }

    void Polyline(std::span<const DevicePoint> points) override
    {
        for (size_t i = points.size() == 1 ? 0 : 1; i < points.size(); ++i)
            Line(points[i == 0 ? 0 : i - 1], points[i]);
    }

    void Polygon(std::span<const DevicePoint> points) override
    {
        if (points.empty())
            return;
        if (!GetSelection().brush.hollow)
            FillPolygon(points);
        Polyline(points);
        Line(points.back(), points.front());
    }

    void Rectangle(DeviceRect box) override
    {
        if (box.IsEmpty())
            return;
        for (int y = std::max(box.top, 0); y < std::min(box.Bottom(), m_canvas.GetHeight()); ++y)
            BrushSpan({box.left, box.Right() - 1}, y);

        const int right = box.Right() - 1, bottom = box.Bottom() - 1;
        const DevicePoint outline[] = {
            {box.left, box.top}, {right, box.top}, {right, bottom}, {box.left, bottom}, {box.left, box.top}};
        Polyline(outline);
    }

    void Ellipse(DeviceRect box) override
    {
        if (box.IsEmpty())
            return;
        const int top = std::max(box.top, 0), bottom = std::min(box.Bottom(), m_canvas.GetHeight());
        for (int y = top; y < bottom; ++y)
            BrushSpan(EllipseSpan(box, y), y);

        // The outline is the pixels that lack one of their four neighbours.
        for (int y = top; y < bottom; ++y)
        {
            const Span row = EllipseSpan(box, y), above = EllipseSpan(box, y - 1), below = EllipseSpan(box, y + 1);
            const Span inner{std::max({row.first + 1, above.first, below.first}),
                             std::min({row.last - 1, above.last, below.last})};
            for (int x = std::max(row.first, 0); x <= std::min(row.last, m_canvas.GetWidth() - 1); ++x)
                if (x < inner.first || x > inner.last)
                    PenDot(x, y, std::max(x - box.left, y - box.top));
        }
    }

    void Pixel(DevicePoint point, ERGBColor color, double opacity) override
    {
        if (point.x < 0 || point.y < 0 || point.x >= m_canvas.GetWidth() || point.y >= m_canvas.GetHeight())
            return;
        const auto blend = [&](uint8_t under, int over) {
            return SaturateToByte(RoundToNearest(under + (over - under) * opacity));
        };
        EC24& pixel = *reinterpret_cast<EC24*>(m_canvas.PixelAt(point.x, point.y));
        pixel = {blend(pixel.C0, color.Red), blend(pixel.C1, color.Green), blend(pixel.C2, color.Blue)};
    }

    void Text(const std::string& line, DevicePoint topLeft) override
    {
        int left = LimitCoordinate(topLeft.x);
        const int top = LimitCoordinate(topLeft.y) + kLineMargin;
        for (const char character : Characters(line))
        {
            for (int row = 0; row < DotFont::kGlyphHeight; ++row)
                for (int column = 0; column < DotFont::kGlyphWidth; ++column)
                    if (DotFont::HasDot(character, column, row))
                        Pixel({left + column, top + row}, GetSelection().textColor, 1);
            left += kCharacterWidth;
        }
    }

    DeviceSize GetTextExtent(const std::string& line) const override
    {
        return {static_cast<int>(Characters(line).size()) * kCharacterWidth, DotFont::kGlyphHeight + 2 * kLineMargin};
    }

    void Blit(DeviceRect target, std::span<const EC24A> pixels, bool blend) override
    {
        const EC24A* pixel = pixels.data();
        for (int y = target.top; y < target.Bottom(); ++y)
            for (int x = target.left; x < target.Right(); ++x, ++pixel)
                Pixel({x, y}, {pixel->C0, pixel->C1, pixel->C2}, blend ? pixel->A / 255.0 : 1);
    }

private:
    /// The first byte of each UTF-8 character.
    static std::string Characters(std::string text)
    {
        std::erase_if(text, [](char byte) { return (byte & 0xC0) == 0x80; });
        return text;
    }

    void FillSpan(Span span, int y, ERGBColor color)
    {
        const int first = std::max(span.first, 0), last = std::min(span.last, m_canvas.GetWidth() - 1);
        if (y >= 0 && y < m_canvas.GetHeight() && first <= last)
            std::fill_n(reinterpret_cast<EC24*>(m_canvas.PixelAt(first, y)), last - first + 1,
                        EC24(SaturateToByte(color.Red), SaturateToByte(color.Green), SaturateToByte(color.Blue)));
    }

    void BrushSpan(Span span, int y)
    {
        if (!GetSelection().brush.hollow)
            FillSpan(span, y, GetSelection().brush.color);
    }

    /// A wide pen has a round tip.
    void PenDot(int x, int y, int64_t step)
    {
        const Pen& pen = GetSelection().pen;
        if (!HasInk(pen.style, step))
            return;
        const int width = std::max(pen.width, 1);
        const DeviceRect tip{x - width / 2, y - width / 2, width, width};
        for (int row = tip.top; row < tip.Bottom(); ++row)
            FillSpan(EllipseSpan(tip, row), row, pen.color);
    }

    /// One dot for each step along the longer axis, at the pixel nearest to the line. Only visible steps are taken.
    void Line(DevicePoint from, DevicePoint to)
    {
        from = {LimitCoordinate(from.x), LimitCoordinate(from.y)};
        to = {LimitCoordinate(to.x), LimitCoordinate(to.y)};
        const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
        if (steep)
        {
            std::swap(from.x, from.y);
            std::swap(to.x, to.y);
        }
        if (from.x > to.x)
            std::swap(from, to);

        const int64_t run = std::max(to.x - from.x, 1), rise = to.y - from.y;
        const int reach = GetSelection().pen.width, room = steep ? m_canvas.GetHeight() : m_canvas.GetWidth();
        for (int along = std::max(from.x, -reach); along <= std::min(to.x, room + reach); ++along)
        {
            const int64_t step = along - from.x;
            const auto across = static_cast<int>(from.y + FloorDivide(2 * step * rise + run, 2 * run));
            PenDot(steep ? across : along, steep ? along : across, step);
        }
    }

    /// By the even-odd rule.
    void FillPolygon(std::span<const DevicePoint> points)
    {
        const auto [highest, lowest] =
            std::minmax_element(points.begin(), points.end(), [](DevicePoint a, DevicePoint b) { return a.y < b.y; });
        std::vector<double> crossings;
        for (int y = std::max(highest->y, 0); y < std::min(lowest->y, m_canvas.GetHeight()); ++y)
        {
            crossings.clear();
            DevicePoint from = points.back();
            for (const DevicePoint to : points)
            {
                if ((from.y <= y) != (to.y <= y))
                    crossings.push_back(from.x +
                                        (double(to.x) - from.x) * (double(y) - from.y) / (double(to.y) - from.y));
                from = to;
            }
            std::sort(crossings.begin(), crossings.end());
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                BrushSpan({Math::CeilToInt(crossings[i]), FloorToInt(crossings[i + 1])}, y);
        }
    }

    EImageC24 m_canvas;
};

void CopyBack(EBaseROI* roi, const DeviceContext* context)
{
    const auto* drawing = dynamic_cast<const ImageDeviceContext*>(context);
    Check(drawing != nullptr, EError_Parameter2OutOfRange);
    if (!CheckNotNull(roi).CheckSameSize(&drawing->Canvas())->IsEmpty())
        ConvertPixels(drawing->Canvas(), *roi);
}

} // namespace

std::unique_ptr<DeviceContext> Zarn::CreateImageDC(const EROIBW8* roi)
{
    return std::make_unique<ImageDeviceContext>(roi);
}

std::unique_ptr<DeviceContext> Zarn::CreateImageDC(const EROIC24* roi)
{
    return std::make_unique<ImageDeviceContext>(roi);
}

void Zarn::ReleaseImageDC(EROIBW8* roi, std::unique_ptr<DeviceContext> context)
{
    CopyBack(roi, context.get());
}

void Zarn::ReleaseImageDC(EROIC24* roi, std::unique_ptr<DeviceContext> context)
{
    CopyBack(roi, context.get());
}

} // namespace Veltrane::Ambrix

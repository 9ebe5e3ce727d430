#include "gauging/internal/GaugeDrawing.h"

#include "core/Rounding.h"
#include "core/drawing/EDrawAdapter.h"
#include "gauging/internal/SampleMoments.h"
#include "gauging/internal/SearchSegment.h"

#include <algorithm>
#include <array>

namespace Veltrane::Ambrix
{
namespace
{

/// A part of the pictogram, in display pixels from its centre: x along the segment, y across it.
struct Box
{
    float left, top, right, bottom;
};

struct DarkPart
{
    ETransitionType type;
    Box box;
};

constexpr Box kPictogramBox{-18, -6, 18, 6};
constexpr DarkPart kDarkParts[] = {
    {ETransitionType_Bw, {-18, -6, 0, 6}},    {ETransitionType_Wb, {0, -6, 18, 6}},
    {ETransitionType_BwOrWb, {-18, 0, 0, 6}}, {ETransitionType_BwOrWb, {0, -6, 18, 0}},
    {ETransitionType_Bwb, {-18, -6, -6, 6}},  {ETransitionType_Bwb, {6, -6, 18, 6}},
    {ETransitionType_Wbw, {-6, -6, 6, 6}},
};

/// The most that can be added to any display coordinate of a shape.
constexpr int kMaxOffset = 1 << 28;

int Zoomed(double sensorPixels, float zoom)
{
    return std::clamp(TruncateToInt(sensorPixels * zoom), -kMaxOffset, kMaxOffset);
}

/// The pixels between which a transition searches, on the display.
DeviceSegment GetDisplayedPath(const EShape& gauge, const ETransition& transition, const ELine& segment)
{
    DeviceSegment ends = FloorToPixels(gauge, segment);
    if (transition.GetHVConstraint())
        ETransition::ApplyHVConstraint(ends.x0, ends.y0, ends.x1, ends.y1);

    const DevicePoint start = gauge.SensorToDisplay(EPoint(ends.x0, ends.y0));
    const DevicePoint end = gauge.SensorToDisplay(EPoint(ends.x1, ends.y1));
    return {start.x, start.y, end.x, end.y};
}

/// From the displayed segment to one edge of its band.
DevicePoint GetBandOffset(const EShape& gauge, const ETransition& transition, DeviceSegment path)
{
    if (transition.GetRectangularSamplingArea())
    {
        const DevicePoint extent = transition.GetBandHalfExtent();
        return {Zoomed(extent.x, gauge.GetZoomX()), Zoomed(extent.y, gauge.GetZoomY())};
    }

    const uint32_t half = transition.GetThickness() / 2;
    if (std::abs(path.x1 - path.x0) >= std::abs(path.y1 - path.y0))
        return {0, Zoomed(half, gauge.GetZoomY())};
    return {Zoomed(half, gauge.GetZoomX()), 0};
}

} // namespace

void DrawDiagonalCross(EDrawAdapter& adapter, DevicePoint position)
{
    const auto [x, y] = position;
    adapter.DrawLine(x - 3, y - 3, x + 4, y + 4);
    adapter.DrawLine(x - 3, y + 3, x + 4, y - 4);
}

void DrawUprightCross(EDrawAdapter& adapter, DevicePoint position)
{
    const auto [x, y] = position;
    adapter.DrawLine(x - 4, y, x + 5, y);
    adapter.DrawLine(x, y - 4, x, y + 5);
}

void DrawToleranceHandle(EDrawAdapter& adapter, DevicePoint position)
{
    constexpr int kRadius = 3;
    adapter.FillEllipse(position.x - kRadius, position.y - kRadius, 2 * kRadius, 2 * kRadius, kCurrentPenColor,
                        kBlackColor);
}

void DrawPictogram(EDrawAdapter& adapter, DeviceSegment segment, uint32_t thickness, ETransitionType type,
                   ERGBColor arrowColor)
{
    constexpr double kGapToBand = 16;
    const double dx = double(segment.x1) - segment.x0, dy = double(segment.y1) - segment.y0;
    const double length = std::hypot(dx, dy);
    const double cosine = length > 0 ? dx / length : 1, sine = length > 0 ? dy / length : 0;
    const int64_t middleX = (int64_t{segment.x0} + segment.x1) / 2, middleY = (int64_t{segment.y0} + segment.y1) / 2;

    const uint32_t halfBand = thickness / 2; // in whole pixels, as the band is drawn
    const auto place = [&](double along, double across) {
        const double aside = across - halfBand - kGapToBand;
        return DisplayPoint{static_cast<float>(middleX + cosine * along - sine * aside),
                            static_cast<float>(middleY + sine * along + cosine * aside)};
    };
    const auto corners = [&](const Box& box) {
        return std::array{place(box.left, box.top), place(box.right, box.top), place(box.right, box.bottom),
                          place(box.left, box.bottom)};
    };

    adapter.FillPolygon(corners(kPictogramBox), kCurrentPenColor, kWhiteColor);
    for (const DarkPart& part : kDarkParts)
        if (part.type == type)
            adapter.FillPolygon(corners(part.box), kCurrentPenColor, kBlackColor);
    adapter.DrawPolygon(corners(kPictogramBox));
    adapter.FillPolygon(std::array{place(6, 0), place(-6, 6), place(-6, -6)}, kCurrentPenColor, arrowColor);
}

DeviceSegment DrawSearchPath(EDrawAdapter& adapter, const EShape& gauge, const ETransition& transition,
                             const ELine& segment)
{
    const DeviceSegment path = GetDisplayedPath(gauge, transition, segment);
    const auto [x0, y0, x1, y1] = path;
    if (transition.GetThickness() <= 1)
    {
        adapter.DrawLine(x0, y0, x1, y1);
        return path;
    }

    const auto [dx, dy] = GetBandOffset(gauge, transition, path);
    adapter.DrawLine(x0 + dx, y0 + dy, x1 + dx, y1 + dy);
    adapter.DrawLine(x1 + dx, y1 + dy, x1 - dx, y1 - dy);
    adapter.DrawLine(x1 - dx, y1 - dy, x0 - dx, y0 - dy);
    adapter.DrawLine(x0 - dx, y0 - dy, x0 + dx, y0 + dy);
    return path;
}

void DrawBandOutline(EDrawAdapter& adapter, DeviceSegment path, double halfWidthX, double halfWidthY)
{
    const Point2 start(path.x0, path.y0), end(path.x1, path.y1);
    const double length = std::max((end - start).Norm(), 1.0);
    const Point2 normal = (end - start).Normal();
    const Point2 reach(normal.x / length * std::min<double>(halfWidthX, kMaxOffset),
                       normal.y / length * std::min<double>(halfWidthY, kMaxOffset));
    const auto drawLine = [&](Point2 from, Point2 to) {
        adapter.DrawLine(TruncateToInt(from.x), TruncateToInt(from.y), TruncateToInt(to.x), TruncateToInt(to.y));
    };
    drawLine(start + reach, start - reach);
    drawLine(start + reach, end + reach);
    drawLine(start - reach, end - reach);
    drawLine(end + reach, end - reach);
}

void DrawPerpendicularBand(EDrawAdapter& adapter, const EShape& gauge, const ETransition& transition,
                           const ELine& segment)
{
    const DeviceSegment path = GetDisplayedPath(gauge, transition, segment);
    const double halfWidth = 0.5 * transition.GetThickness() * gauge.GetZoomX();
    if (path.x0 != path.x1 || path.y0 != path.y1)
        DrawBandOutline(adapter, path, halfWidth, halfWidth);
}

} // namespace Veltrane::Ambrix

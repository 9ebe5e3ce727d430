#include "support/RecordingAdapter.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <numbers>

namespace Veltrane::Testing
{
namespace
{

using namespace Ambrix;

std::vector<int> Coordinates(RecordingAdapter::Points points)
{
    std::vector<int> coordinates;
    for (const DisplayPoint& point : points)
        coordinates.insert(coordinates.end(), {FloorToInt(point.x), FloorToInt(point.y)});
    return coordinates;
}

int Degrees(double radians)
{
    return RoundToNearest(radians * 180 / std::numbers::pi);
}

} // namespace

std::string& RecordingAdapter::Record(const char* primitive, const std::vector<int>& numbers,
                                      std::initializer_list<Color> colors)
{
    std::string& call = calls.emplace_back(primitive);
    for (const int number : numbers)
        call.append(" ").append(std::to_string(number));
    for (const Color color : colors)
    {
        char text[32];
        std::snprintf(text, sizeof text, " #%02x%02x%02x", color.Red, color.Green, color.Blue);
        if (color != kCurrentPenColor)
            call += text;
    }
    return call;
}

std::vector<std::string> RecordingAdapter::Calls(const std::string& prefix) const
{
    std::vector<std::string> found;
    std::ranges::copy_if(calls, std::back_inserter(found), [&](const auto& call) { return call.starts_with(prefix); });
    return found;
}

void RecordingAdapter::SetPixel(int x, int y, Color color, double)
{
    Record("Pixel", {x, y}, {color});
}

void RecordingAdapter::DrawLine(int x1, int y1, int x2, int y2, Color color)
{
    lines.push_back({x1, y1, x2, y2});
    Record("Line", {x1, y1, x2, y2}, {color});
}

void RecordingAdapter::DrawSegments(std::span<const DeviceSegment> segments, Color color)
{
    for (const DeviceSegment& segment : segments)
        DrawLine(segment.x0, segment.y0, segment.x1, segment.y1, color);
}

void RecordingAdapter::DrawPolyline(Points points, Color color)
{
    Record("Polyline", Coordinates(points), {color});
}

void RecordingAdapter::DrawPolygon(Points points, Color color)
{
    Record("Polygon", Coordinates(points), {color});
}

void RecordingAdapter::DrawRectangle(int left, int top, int width, int height, Color color)
{
    Record("Rectangle", {left, top, width, height}, {color});
}

void RecordingAdapter::DrawEllipse(int left, int top, int width, int height, Color color)
{
    Record("Ellipse", {left, top, width, height}, {color});
}

void RecordingAdapter::DrawArc(int left, int top, int width, int height, double start, double sweep, Color color)
{
    Record("Arc", {left, top, width, height, (Degrees(start) % 360 + 360) % 360, Degrees(sweep)}, {color});
}

void RecordingAdapter::FillPolygon(Points points, Color outline, Color fill)
{
    Record("FillPolygon", Coordinates(points), {outline, fill});
}

void RecordingAdapter::FillRectangle(int left, int top, int width, int height, Color outline, Color fill)
{
    Record("FillRectangle", {left, top, width, height}, {outline, fill});
}

void RecordingAdapter::FillEllipse(int left, int top, int width, int height, Color outline, Color fill)
{
    Record("FillEllipse", {left, top, width, height}, {outline, fill});
}

void RecordingAdapter::DrawText(const std::string& text, int x, int y, Color color)
{
    Record("Text", {x, y}, {color}).append(" ").append(text);
}

void RecordingAdapter::DrawBoxedText(const std::string& text, int x, int y, Color textColor, Color boxColor)
{
    Record("BoxedText", {x, y}, {textColor, boxColor}).append(" ").append(text);
}

void RecordingAdapter::DrawImage(const EBaseROI&, const EC24Vector*, const ViewTransform&)
{
    Record("Image", {}, {});
}

} // namespace Veltrane::Testing

#include "core/drawing/EDrawAdapter.h"

#include "core/drawing/internal/Outlines.h"

#include <cmath>
#include <numbers>

namespace Veltrane::Ambrix
{

void EDrawAdapter::DrawRotatedEllipse(float centerX, float centerY, float angle, float width, float height,
                                      const ViewTransform& view, bool withAxes, ERGBColor color)
{
    const float cosine = std::cos(angle), sine = std::sin(angle);
    const auto pointAt = [&](double phase) {
        const auto along = static_cast<float>(width / 2 * std::cos(phase));
        const auto across = static_cast<float>(height / 2 * std::sin(phase));
        return DisplayPoint{view.X(centerX + along * cosine - across * sine),
                            view.Y(centerY + along * sine + across * cosine)};
    };

    constexpr double kPi = std::numbers::pi;
    if (withAxes)
    {
        for (const double phase : {0.0, kPi / 2})
        {
            const DevicePoint from = ToDevice(pointAt(phase)), to = ToDevice(pointAt(phase + kPi));
            DrawLine(from.x, from.y, to.x, to.y, color);
        }
    }

    const int corners = 4 * ChordCount(std::max(width, height) / 2 * std::max(view.zoomX, view.zoomY), kPi / 2);
    std::vector<DisplayPoint> outline(corners);
    for (int i = 0; i < corners; ++i)
        outline[i] = pointAt(2 * kPi * i / corners);
    DrawPolygon(outline, color);
}

void EDrawAdapter::DrawCross(float x, float y, const ViewTransform& view, ERGBColor color)
{
    std::vector<DeviceSegment> segments;
    AddCrossSegments(segments, x, y, view);
    DrawSegments(segments, color);
}

void EDrawAdapter::AddCrossSegments(std::vector<DeviceSegment>& segments, float x, float y, const ViewTransform& view)
{
    constexpr int kArm = 4;
    const DevicePoint center = ToDevice({view.X(x), view.Y(y)});
    segments.push_back({center.x - kArm, center.y - kArm, center.x + kArm, center.y + kArm});
    segments.push_back({center.x - kArm, center.y + kArm, center.x + kArm, center.y - kArm});
}

} // namespace Veltrane::Ambrix

#include "blob/coded/FeatureBox.h"

#include "core/drawing/DeviceRounding.h"

#include <cmath>

namespace Veltrane::Ambrix
{

Quadrilateral FeatureBox::Corners() const
{
    const float cosine = std::cos(Angle), sine = std::sin(Angle), halfWidth = Width / 2, halfHeight = Height / 2;
    const auto corner = [&](float dx, float dy) {
        return EPoint(CenterX + cosine * dx - sine * dy, CenterY + cosine * dy + sine * dx);
    };
    return {corner(halfWidth, halfHeight), corner(-halfWidth, halfHeight), corner(-halfWidth, -halfHeight),
            corner(halfWidth, -halfHeight)};
}

void DrawQuadrilateral(const Quadrilateral& corners, EDrawAdapter& adapter, const ViewTransform& view, bool diagonals)
{
    const auto join = [&](size_t first, size_t second) {
        const DevicePoint from = ToDevice({view.X(corners[first].X), view.Y(corners[first].Y)});
        const DevicePoint to = ToDevice({view.X(corners[second].X), view.Y(corners[second].Y)});
        return DeviceSegment{from.x, from.y, to.x, to.y};
    };
    const std::array segments = {join(0, 1), join(1, 2), join(2, 3), join(3, 0), join(0, 2), join(1, 3)};
    adapter.DrawSegments(std::span(segments).first(diagonals ? segments.size() : corners.size()));
}

} // namespace Veltrane::Ambrix

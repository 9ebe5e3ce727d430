#include "blob/classic/MinimumWidthBox.h"

#include "core/engine/Checks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Veltrane::Ambrix
{
namespace
{

struct Edge
{
    EPath from;
    EPath to;

    int64_t Dx() const { return int64_t{to.X} - from.X; }
    int64_t Dy() const { return int64_t{to.Y} - from.Y; }

    /// Both are distances times the length of the edge.
    int64_t Across(EPath point) const { return Dy() * (point.X - from.X) - Dx() * (point.Y - from.Y); }
    int64_t Along(EPath point) const { return Dx() * (point.X - from.X) + Dy() * (point.Y - from.Y); }
};

EMinimumWidthBox BoxOnEdge(const EPathVector& hull, const Edge& edge, EPath farthest)
{
    const auto isBefore = [&](EPath a, EPath b) { return edge.Along(a) < edge.Along(b); };
    const EPath first = *std::min_element(hull.begin(), hull.end(), isBefore);
    const EPath last = *std::max_element(hull.begin(), hull.end(), isBefore);

    const float angle = std::numbers::pi_v<float> / 2 - std::atan2(float(edge.Dy()), float(edge.Dx()));
    const float cosine = std::cos(angle), sine = std::sin(angle);
    const auto across = [&](EPath point) { return cosine * float(point.X) - sine * float(point.Y); };
    const auto along = [&](EPath point) { return sine * float(point.X) + cosine * float(point.Y); };

    const float middleAcross = (across(farthest) + across(edge.to)) / 2, middleAlong = (along(last) + along(first)) / 2;
    return {across(farthest) - across(edge.to), along(last) - along(first), cosine * middleAcross + sine * middleAlong,
            cosine * middleAlong - sine * middleAcross, angle};
}

} // namespace

EMinimumWidthBox MinimumWidthBox(const EPathVector* hull)
{
    const EPathVector& vertices = CheckNotNull(hull);
    const int count = vertices.GetNumElements();
    Check(count > 0, EError_EmptyPath);

    // Rotating calipers: as the edge moves round the polygon, so does the vertex farthest from it.
    Edge bestEdge{};
    EPath bestFarthest;
    float bestWidth = std::numeric_limits<float>::infinity();
    for (int i = 0, farthest = 0; i < count; ++i)
    {
        const Edge edge{vertices[(i + count - 1) % count], vertices[i]};
        if (edge.from == edge.to)
            return {.centerX = float(edge.from.X), .centerY = float(edge.from.Y)};

        while (edge.Across(vertices[(farthest + 1) % count]) > edge.Across(vertices[farthest]))
            farthest = (farthest + 1) % count;

        const float width = float(edge.Across(vertices[farthest])) / std::sqrt(float(edge.Along(edge.to)));
        if (width < bestWidth)
        {
            bestWidth = width;
            bestEdge = edge;
            bestFarthest = vertices[farthest];
        }
    }
    return BoxOnEdge(vertices, bestEdge, bestFarthest);
}

} // namespace Veltrane::Ambrix

#include "qrcode/internal/SymbolGeometry.h"

#include "qrcode/internal/decoder/SymbolFormat.h"

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

/// The widths of count modules that add up to 1 and grow linearly, the last ratio times as wide as the first.
std::vector<float> PerspectiveSteps(float ratio, int count)
{
    const float growth = (ratio - 1) / static_cast<float>(count - 1);
    const int pairs = count * (count - 1) / 2; // exact, as one of two neighbours is even
    const float firstStep = 1 / (static_cast<float>(count) + static_cast<float>(pairs) * growth);
    std::vector<float> steps;
    steps.reserve(count);
    for (int i = 0; i < count; ++i)
        steps.push_back(firstStep + firstStep * (static_cast<float>(i) * growth));
    return steps;
}

/// The count + 1 module borders from 0 to 1.
std::vector<float> PerspectiveBorders(float ratio, int count)
{
    std::vector<float> borders{0};
    for (const float step : PerspectiveSteps(ratio, count))
        borders.push_back(borders.back() + step);
    return borders;
}

} // namespace

SymbolGeometry MovedByModules(const SymbolGeometry& geometry, float across, float down)
{
    const auto& [topRight, topLeft, bottomLeft, bottomRight] = geometry.corners;
    const auto modules = static_cast<float>(ModuleCount(geometry.version));
    const EPoint shift = ((topRight - topLeft) + (bottomRight - bottomLeft)) * (across / (2 * modules)) +
                         ((bottomLeft - topLeft) + (bottomRight - topRight)) * (down / (2 * modules));
    SymbolGeometry moved = geometry;
    for (EPoint& corner : moved.corners)
        corner = corner + shift;
    for (EPoint& centre : moved.finderCentres)
        centre = centre + shift;
    return moved;
}

ModuleCells::ModuleCells(const SymbolGeometry& geometry) : m_nodes(ModuleCount(geometry.version) + 1)
{
    const auto& [topRight, topLeft, bottomLeft, bottomRight] = geometry.corners;
    const int last = Size();
    const std::vector<float> across =
        PerspectiveBorders(topRight.Distance(bottomRight) / topLeft.Distance(bottomLeft), last);
    const std::vector<float> down =
        PerspectiveBorders(bottomLeft.Distance(bottomRight) / topLeft.Distance(topRight), last);

    for (int k = 0; k <= last; ++k)
    {
        m_nodes(k, 0) = InterpolatePoint(topLeft, topRight, across[k]);
        m_nodes(k, last) = InterpolatePoint(bottomLeft, bottomRight, across[k]);
        m_nodes(0, k) = InterpolatePoint(topLeft, bottomLeft, down[k]);
        m_nodes(last, k) = InterpolatePoint(topRight, bottomRight, down[k]);
    }
    for (int x = 1; x < last; ++x)
        for (int y = 1; y < last; ++y)
            m_nodes(x, y) = IntersectLines(m_nodes(x, 0), m_nodes(x, last), m_nodes(0, y), m_nodes(last, y));
}

FewModuleCells::FewModuleCells(const SymbolGeometry& geometry)
{
    const auto& [topRight, topLeft, bottomLeft, bottomRight] = geometry.corners;
    const int last = ModuleCount(geometry.version);
    const std::vector<float> across =
        PerspectiveBorders(topRight.Distance(bottomRight) / topLeft.Distance(bottomLeft), last);
    const std::vector<float> down =
        PerspectiveBorders(bottomLeft.Distance(bottomRight) / topLeft.Distance(topRight), last);
    for (int k = 0; k <= last; ++k)
    {
        m_top.push_back(InterpolatePoint(topLeft, topRight, across[k]));
        m_bottom.push_back(InterpolatePoint(bottomLeft, bottomRight, across[k]));
        m_left.push_back(InterpolatePoint(topLeft, bottomLeft, down[k]));
        m_right.push_back(InterpolatePoint(topRight, bottomRight, down[k]));
    }
}

EPoint FewModuleCells::Node(int x, int y) const
{
    const int last = Size();
    if (x == 0)
        return m_left[y];
    if (y == 0)
        return m_top[x];
    if (x == last)
        return m_right[y];
    if (y == last)
        return m_bottom[x];
    return IntersectLines(m_top[x], m_bottom[x], m_left[y], m_right[y]);
}

} // namespace Veltrane::Ambrix::ZarnQRCode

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

} // namespace Veltrane::Ambrix::ZarnQRCode

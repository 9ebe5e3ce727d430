#include "imaging/morphology/MorphologyKernel.h"

#include "core/engine/Checks.h"

#include <algorithm>
#include <cstdlib>

namespace Veltrane::Ambrix::Math
{

MorphologyKernel::MorphologyKernel(int xMin, int yMin, int xMax, int yMax)
{
    Check(xMin <= 0, EError_Parameter1OutOfRange);
    Check(yMin <= 0, EError_Parameter2OutOfRange);
    Check(xMax >= 0, EError_Parameter3OutOfRange);
    Check(yMax >= 0, EError_Parameter4OutOfRange);
    CellCount(1LL + xMax - xMin, 1LL + yMax - yMin, 0, 0);
    SetGeometry(xMax - xMin + 1, yMax - yMin + 1, -xMin, -yMin);
}

MorphologyKernel::MorphologyKernel(int halfWidth, int halfHeight)
{
    CellCount(2LL * halfWidth + 1, 2LL * halfHeight + 1, halfWidth, halfHeight);
    SetGeometry(2 * halfWidth + 1, 2 * halfHeight + 1, halfWidth, halfHeight);
}

void MorphologyKernel::SetGeometry(int width, int height, int centerX, int centerY)
{
    m_elements.assign(CellCount(width, height, centerX, centerY), 0);
    SetGrid(width, height, centerX, centerY);
}

void MorphologyKernel::SetCells(int x0, int x1, int y)
{
    const size_t first = ElementIndex(x0, y), last = ElementIndex(x1, y);
    if (first <= last)
        std::fill_n(&m_elements[first], last - first + 1, 1);
}

std::span<const uint8_t> MorphologyKernel::GetRow(int y) const
{
    return std::span(m_elements).subspan(ElementIndex(GetXMin(), y), GetWidth());
}

bool MorphologyKernel::IsEmpty() const
{
    return std::ranges::find(m_elements, 1) == m_elements.end();
}

bool MorphologyKernel::IsCentreOnly() const
{
    const auto center = m_elements.begin() + static_cast<ptrdiff_t>(ElementIndex(0, 0));
    return std::ranges::find(m_elements, 1) == center && std::find(center + 1, m_elements.end(), 1) == m_elements.end();
}

MorphologyKernel MakeBoxKernel(int halfWidth, int halfHeight)
{
    MorphologyKernel box(halfWidth, halfHeight);
    for (int y = -halfHeight; y <= halfHeight; ++y)
        box.SetCells(-halfWidth, halfWidth, y);
    return box;
}

MorphologyKernel MakeDiskKernel(int radius)
{
    MorphologyKernel disk(radius, radius);
    const int diagonalReach = 2 * radius - (radius + 1) / 2;
    for (int y = -radius; y <= radius; ++y)
    {
        const int reach = std::min(radius, diagonalReach - std::abs(y));
        disk.SetCells(-reach, reach, y);
    }
    return disk;
}

} // namespace Veltrane::Ambrix::Math

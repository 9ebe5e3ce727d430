#include "imaging/morphology/CellGrid.h"

#include "core/engine/Checks.h"

#include <limits>

namespace Veltrane::Ambrix::Math
{

size_t CellGrid::ElementIndex(int x, int y) const
{
    CheckRange(x, GetXMin(), GetXMax(), EError_Parameter1OutOfRange);
    CheckRange(y, GetYMin(), GetYMax(), EError_Parameter2OutOfRange);
    return static_cast<size_t>(y + m_centerY) * m_width + x + m_centerX;
}

size_t CellGrid::CellCount(long long width, long long height, long long centerX, long long centerY)
{
    Check(centerX >= 0 && centerX < width && centerY >= 0 && centerY < height, EError_ParametersOutOfRange);
    Check(width <= std::numeric_limits<int>::max() / height, EError_ImageTooLarge);
    return static_cast<size_t>(width * height);
}

void CellGrid::SetGrid(int width, int height, int centerX, int centerY)
{
    m_width = width;
    m_height = height;
    m_centerX = centerX;
    m_centerY = centerY;
}

} // namespace Veltrane::Ambrix::Math

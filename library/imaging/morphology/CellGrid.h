#pragma once

#include <cstddef>

namespace Veltrane::Ambrix::Math
{

/// The geometry of a morphological kernel: a rectangle of cells, row by row, that are addressed from a centre cell.
class CellGrid
{
public:
    /// In cells.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    /// @name The first and the last column and row
    /// @{
    int GetXMin() const { return -m_centerX; }
    int GetYMin() const { return -m_centerY; }
    int GetXMax() const { return m_width - m_centerX - 1; }
    int GetYMax() const { return m_height - m_centerY - 1; }
    /// @}

    /// Throws EError_Parameter1OutOfRange for x, or EError_Parameter2OutOfRange for y.
    size_t ElementIndex(int x, int y) const;

protected:
    ~CellGrid() = default;

    /// The number of cells. Throws EError_ParametersOutOfRange unless the centre is one of them, and
    /// EError_ImageTooLarge.
    static size_t CellCount(long long width, long long height, long long centerX, long long centerY);

    void SetGrid(int width, int height, int centerX, int centerY);

private:
    int m_width = 0;
    int m_height = 0;
    int m_centerX = 0;
    int m_centerY = 0;
};

} // namespace Veltrane::Ambrix::Math

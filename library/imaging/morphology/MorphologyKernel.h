#pragma once

#include "imaging/morphology/CellGrid.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Veltrane::Ambrix::Math
{

/// A structuring element: the cells that are set belong to it. Those of a new kernel are clear.
class MorphologyKernel final : public CellGrid
{
public:
    /// Throws EError_Parameter1OutOfRange to EError_Parameter4OutOfRange for a bound on the wrong side of the centre.
    MorphologyKernel(int xMin, int yMin, int xMax, int yMax);

    /// 2 halfWidth + 1 by 2 halfHeight + 1 cells around the centre. Throws EError_ParametersOutOfRange for a negative
    /// half size, or EError_ImageTooLarge.
    MorphologyKernel(int halfWidth, int halfHeight);

    /// Clears every cell. Throws EError_ParametersOutOfRange unless the centre is one of them.
    void SetGeometry(int width, int height, int centerX, int centerY);

    /// Sets the cells from x0 to x1 of a row. Throws as ElementIndex does.
    void SetCells(int x0, int x1, int y);

    /// The cells of a row, from GetXMin on: 1 where they are set, else 0.
    std::span<const uint8_t> GetRow(int y) const;

    /// No cell is set, or only the centre.
    bool IsEmpty() const;
    bool IsCentreOnly() const;

private:
    std::vector<uint8_t> m_elements;
};

/// A rectangle, every cell set. Throws as the kernel's constructor does.
MorphologyKernel MakeBoxKernel(int halfWidth, int halfHeight);

/// An octagon. Those of radius 0, 1, 2 and 3 have 1, 5, 21 and 37 cells.
MorphologyKernel MakeDiskKernel(int radius);

} // namespace Veltrane::Ambrix::Math

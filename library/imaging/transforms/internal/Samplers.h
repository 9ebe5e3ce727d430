#pragma once

#include "core/engine/PixelView.h"

// The kernels of the transforms, for BW8 and C24 views that share no pixels.

namespace Veltrane::Ambrix::IPPEngine
{

/// One source coordinate as a function of the destination's, in the fixed point of FixedPoint.h.
struct AffineCoordinate
{
    int64_t origin; ///< At the destination's top-left corner.
    int64_t perColumn;
    int64_t perRow;
};

/// With 0 weight bits the nearest pixel is taken.
void ResampleAffine(const PixelView& source, const PixelView& destination, const AffineCoordinate& x,
                    const AffineCoordinate& y, int weightBits);

/// The tables hold signed 16-bit coordinates and have the destination's size.
void ResampleByTables(const PixelView& source, const PixelView& destination, const PixelView& tableX,
                      const PixelView& tableY, int offsetX, int offsetY);

} // namespace Veltrane::Ambrix::IPPEngine

#pragma once

#include "core/EImage.h"
#include "core/engine/PixelView.h"

namespace Veltrane::Ambrix
{

/// Canny's thinning and hysteresis, on the magnitude |gx| + |gy|.
///
/// Along an axis, a ridge pixel is greater than its left or upper neighbour and not less than the other one, so that an
/// ideal step has one edge. Along a diagonal it is greater than both. The magnitude is 0 outside the image.
class EdgeStage
{
public:
    /// The gradients are Sobel sums of 8-bit levels, and have the size of the destination, which is not empty.
    void Apply(const PixelView& gx, const PixelView& gy, float low, float high, const PixelView& destination);

private:
    EImageBW8 m_classes;
};

} // namespace Veltrane::Ambrix

#pragma once

#include "core/EImage.h"

#include <vector>

// The first half of the locator: from the pixels to rows of parallel bars. Its angles are in radians, from -π/4 to
// 3π/4, and the thread's angle unit must be the radian.

namespace Veltrane::Ambrix::BarCodes
{

/// A dark or a light stripe, in the coordinates of the ROI.
struct Bar
{
    float x, y;
    float length;
    float angle; ///< Of the direction across it.
};

float FoldAngle(float angle);

/// The long, full blobs on either side of the local middle grey.
std::vector<Bar> FindBars(const EROIBW8& roi);

/// The sets of bars of one length and angle whose centres lie on one line. The diagonal is the ROI's.
std::vector<std::vector<Bar>> GroupBars(const std::vector<Bar>& bars, float diagonal);

} // namespace Veltrane::Ambrix::BarCodes

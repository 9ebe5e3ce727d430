#pragma once

#include "core/EImage.h"
#include "geometry/EPoint.h"

#include <vector>

namespace Veltrane::Ambrix::BarCodes
{

/// Bars and spaces in turn along a line, in the coordinates of the ROI.
struct BarCodeCandidate
{
    EPoint center;
    float angle = 0; ///< Of the reading direction, in radians.
    float extent = 0;
    float barLength = 0;
    std::vector<float> widths;
    bool beginsWithBar = true; ///< A piece cut out after a removed bar begins with a space.
};

/// Scans across the whole ROI, along each row of parallel bars.
std::vector<BarCodeCandidate> LocateBarCode(const EROIBW8& roi);

/// Cuts the scans at their quiet zones, until no element of a piece is more than that many times as wide as another.
/// The pieces that look like a symbol come first, and among those the largest.
std::vector<BarCodeCandidate> CutAtQuietZones(const std::vector<BarCodeCandidate>& scans, float widestRatio);

} // namespace Veltrane::Ambrix::BarCodes

#pragma once

#include "geometry/ERectangle.h"
#include "qrcode/internal/detector/FinderPatternDetector.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

/// The outline of a pattern as a rectangle, turned by at most 45 degrees. The angle comes from the places where the
/// detector's lines cross the edges of the core, and is 0 if they find none.
ERectangle RefineFinderPattern(const FinderPattern& pattern, const FinderPatternDetector& detector);

} // namespace Veltrane::Ambrix::ZarnQRCode

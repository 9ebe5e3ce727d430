#pragma once

#include "core/EImage.h"
#include "qrcode/internal/detector/FinderPattern.h"
#include "qrcode/internal/locator/PatternQuad.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

/// The outline of a pattern as a parallelogram around its centre. It is fitted to the edges of the core, which are
/// sought along 28 rays, and scaled up. Nothing if those edges are not straight enough, or meet far outside the ROI.
std::optional<PatternQuad> BuildOutline(const FinderPattern& pattern, const EROIBW8& roi);

} // namespace Veltrane::Ambrix::ZarnQRCode

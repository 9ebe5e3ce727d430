#pragma once

#include "core/EImage.h"
#include "qrcode/internal/detector/FinderPattern.h"
#include "qrcode/internal/locator/EdgeProbe.h"
#include "qrcode/internal/locator/PatternQuad.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

/// The outline of a pattern as a parallelogram around its centre. It is fitted to the edges of the core, which are
/// sought along 28 rays, and scaled up. Nothing if those edges are not straight enough, or meet far outside the ROI.
/// The probe searches the probe's ROI, and is set to the pattern's polarity.
std::optional<PatternQuad> BuildOutline(const FinderPattern& pattern, EdgeProbe& probe);

} // namespace Veltrane::Ambrix::ZarnQRCode

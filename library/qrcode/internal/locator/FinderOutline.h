#pragma once

#include "core/EImage.h"
#include "qrcode/internal/detector/FinderPattern.h"
#include "qrcode/internal/locator/EdgeProbe.h"
#include "qrcode/internal/locator/PatternQuad.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

/// The outline of a pattern as a parallelogram around its centre. It is fitted to the edges of the core, which are
/// sought along 28 rays, and scaled up. Nothing if those edges are not straight enough, meet far outside the ROI, or
/// give an outline that CanBeFinderPattern refuses. The probe searches the probe's ROI, and is set to the pattern's
/// polarity.
std::optional<PatternQuad> BuildOutline(const FinderPattern& pattern, EdgeProbe& probe);

/// Whether an outline can be a finder pattern: corners that are numbers, each side at least a pixel a module, and a
/// top no further beside its bottom than its longer side.
bool CanBeFinderPattern(const PatternQuad& outline);

} // namespace Veltrane::Ambrix::ZarnQRCode

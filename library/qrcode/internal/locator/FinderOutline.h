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
///
/// The outline is turned and placed by the pattern's border as well, and sized between the border and the core. Where
/// `byCore` is given, it also receives the outline of the core's edges alone about the centre of the runs, or nothing
/// where that one is refused.
std::optional<PatternQuad> BuildOutline(const FinderPattern& pattern, EdgeProbe& probe,
                                        std::optional<PatternQuad>* byCore = nullptr);

/// Whether an outline can be a finder pattern: corners that are numbers, each side at least a pixel a module, and a
/// top no further beside its bottom than its longer side.
bool CanBeFinderPattern(const PatternQuad& outline);

} // namespace Veltrane::Ambrix::ZarnQRCode

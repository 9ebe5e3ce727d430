#pragma once

#include "finding/internal/FinderModel.h"

// Learning a model of consistent edges or thin structures.

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// The pattern's part of a don't-care image, as 0 and 255. Throws EError_ImageSizeMismatch.
EImageBW8 MakeCareMask(const EROIBW8& pattern, const EROIBW8& dontCare);

/// A share of the range of the levels under a mask, without the darkest and the brightest thousandth; at least 1.
int ContrastThreshold(const EROIBW8& image, float factor, const EROIBW8* mask);

/// Fills the levels of a model whose kind and care mask are set. Throws EError_NotEnoughFeaturePoints or
/// EError_UnsuitableForConsistentEdges.
void LearnPoints(const EROIBW8& pattern, EPatternFinderSettings& settings, FinderModel& model);

} // namespace Veltrane::Ambrix::ZarnFind_Internals

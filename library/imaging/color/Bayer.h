#pragma once

#include "core/EImage.h"

// A Bayer mosaic holds one red, two green and one blue sample in each cell of 2 x 2 pixels. The two flags place the red
// one: in the even columns or the odd ones, in the even rows or the odd ones. These are counted from the origin of the
// mosaic's top image, so the flags describe a camera wherever a ROI is put. An unattached mosaic throws
// EError_NoImageAncestor.

namespace Veltrane::Ambrix
{

class EColorLookup;

namespace ZarnColor
{

/// Makes a colour image, which then carries Rgb. Without interpolation the pixels of a cell share its red, its blue and
/// the mean of its greens. Interpolation is bilinear; the improved form takes a missing green from the row or from the
/// column, whichever has the smaller gradient. The source is mirrored at its edges.
void BayerToC24(const EROIBW8* source, EROIC24* destination, bool evenColumn = true, bool evenRow = true,
                bool interpolate = true, bool improved = false);

/// Keeps of each pixel the component that the mosaic has there.
void C24ToBayer(const EROIC24* source, EROIBW8* destination, bool evenColumn = true, bool evenRow = true);

/// Passes each sample through a white balance's table for its colour. Throws EError_ColorLookupNotInitialized, or
/// EError_UnsupportedColorTransform for a lookup that holds a 3-D table.
void TransformBayer(const EROIBW8* source, EROIBW8* destination, const EColorLookup* lookup, bool evenColumn = true,
                    bool evenRow = true);

} // namespace ZarnColor
} // namespace Veltrane::Ambrix

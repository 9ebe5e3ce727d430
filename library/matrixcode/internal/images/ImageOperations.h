#pragma once

#include "core/EImage.h"
#include "core/EVector.h"
#include "matrixcode/internal/geometry/Quad.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// The level at which an image of 0 and 255 is split.
constexpr int kBinaryThreshold = 128;

/// A pixel becomes 0 if it is darker than the mean of the window around it plus the noise, else 255. The window shrinks
/// to fit the image, and near a border it moves inward. The two images have one size and share no pixel.
///
/// Of the inverse, the source is binarised as if each pixel were 255 minus itself, with the same result, and no
/// inverted copy is made.
void LocalBinarize(const EROIBW8& source, EROIBW8& destination, int halfSize, int noise, bool ofInverse = false);

/// Sizes the destination and fills it with the nearest pixels of a quadrilateral seen in perspective, corner 0 at its
/// top left. What lies outside the source is 0.
void RectifyQuadrilateral(EImageBW8& destination, const EROIBW8& source, const Quad& quad, int width, int height);

/// The histogram of the pixels that RectifyQuadrilateral would fill, without making them.
void RectifiedHistogram(EBWHistogramVector& histogram, const EROIBW8& source, const Quad& quad, int width, int height);

/// Of a source of only 0 and 255: a histogram that counts one pixel of each level that those pixels take. It looks no
/// further than the row in which it has seen both.
void RectifiedLevels(EBWHistogramVector& histogram, const EROIBW8& source, const Quad& quad, int width, int height);

/// The threshold of least residue, and the mean levels below and from it.
struct GreySplit
{
    int threshold = 0;
    float darkMean = 0;
    float lightMean = 0;
};

GreySplit SplitHistogram(const EBWHistogramVector& histogram);

/// Adds the pixels of a row from the first up to, but not including, the end, as far as they lie in the image.
void CountRow(const PixelView& image, int y, int first, int end, EBWHistogramVector& histogram);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

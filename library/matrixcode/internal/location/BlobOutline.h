#pragma once

#include "blob/classic/ECodedImage.h"
#include "matrixcode/internal/geometry/Quad.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// A blob's leftmost, topmost, rightmost and bottommost pixel, and the number of its pixels.
struct BlobExtremes
{
    Pixel left, top, right, bottom;
    int area = 0;

    int Width() const { return right.x - left.x + 1; }
    int Height() const { return bottom.y - top.y + 1; }
};

BlobExtremes BlobExtremePoints(const ECodedImageObject& blob);

struct BlobOutline
{
    Quad corners;
    float width = 0;
    float height = 0;
};

/// The quadrilateral of the symbol that a blob would be all of, or only the finder of: its bounding box, the narrowest
/// rectangle around it, or the parallelogram on three of its corners.
BlobOutline CandidateFromBlob(const ECodedImage& codedImage, const ECodedImageObject& blob,
                              const BlobExtremes& extremes, bool rectangleOnly);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

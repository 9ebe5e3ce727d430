#pragma once

#include "core/EImage.h"

// Affine resampling. Pixel (i, j) of a ROI covers [i, i + 1) x [j, j + 1), so a pivot at (0, 0) is its top-left corner.
//
// The destination keeps its size and may share pixels with the source. All of it is written: black where it lies beyond
// the source. The interpolation bits are 0 for the nearest pixel, or 4 or 8 for bilinear weights of that precision,
// whose result is truncated.
//
// Every function throws EError_NullPointer, EError_NoImageMemory or EError_RoiOutsideImage for a bad ROI. A transform
// that cannot be inverted in 16.16 fixed point throws EError_NullConstant, and other interpolation bits, or a number
// that is not finite, EError_ParametersOutOfRange. Nothing is written then.

namespace Veltrane::Ambrix::ZarnImage
{

/// Scales about the source pivot, turns counter-clockwise as displayed by an angle in the current unit, and puts the
/// source pivot on the destination pivot.
void ScaleRotate(const EROIBW8* source, float sourceX, float sourceY, float destinationX, float destinationY,
                 float scaleX, float scaleY, float angle, EROIBW8* destination, int interpolationBits = 0);
void ScaleRotate(const EROIC24* source, float sourceX, float sourceY, float destinationX, float destinationY,
                 float scaleX, float scaleY, float angle, EROIC24* destination, int interpolationBits = 0);

/// Puts source pivot 0 on destination pivot 0 and turns the direction to pivot 1 onto that of the destination. With
/// scaling, pivot 1 lands on its counterpart too.
void Register(const EROIBW8* source, EROIBW8* destination, float sourceX0, float sourceY0, float sourceX1,
              float sourceY1, float destinationX0, float destinationY0, float destinationX1, float destinationY1,
              int interpolationBits = 0, bool scaling = false);
void Register(const EROIC24* source, EROIC24* destination, float sourceX0, float sourceY0, float sourceX1,
              float sourceY1, float destinationX0, float destinationY0, float destinationX1, float destinationY1,
              int interpolationBits = 0, bool scaling = false);

/// Puts three source pivots on three destination pivots. Source pivots on one line throw EError_SingularSystem.
void Register(const EROIBW8* source, EROIBW8* destination, float sourceX0, float sourceY0, float sourceX1,
              float sourceY1, float sourceX2, float sourceY2, float destinationX0, float destinationY0,
              float destinationX1, float destinationY1, float destinationX2, float destinationY2,
              int interpolationBits = 0);
void Register(const EROIC24* source, EROIC24* destination, float sourceX0, float sourceY0, float sourceX1,
              float sourceY1, float sourceX2, float sourceY2, float destinationX0, float destinationY0,
              float destinationX1, float destinationY1, float destinationX2, float destinationY2,
              int interpolationBits = 0);

/// Takes the source point (x, y) to (m00 x + m01 y + t0, m10 x + m11 y + t1).
void AffineTransform(const EROIBW8* source, float m00, float m01, float t0, float m10, float m11, float t1,
                     EROIBW8* destination, int interpolationBits = 0);
void AffineTransform(const EROIC24* source, float m00, float m01, float t0, float m10, float m11, float t1,
                     EROIC24* destination, int interpolationBits = 0);

/// Gives each destination pixel the truncated mean of the source pixels that it covers.
/// Throws EError_ImageSizeMismatch if the destination is wider or higher than the source.
void Shrink(const EROIBW8* source, EROIBW8* destination);
void Shrink(const EROIC24* source, EROIC24* destination);

/// How finely a range of angles (in the current unit) and of scales must be sampled for one step to move an average
/// point of a pattern by one pixel. With an exact fit the steps divide the ranges, and a single sample has step 0.
/// Throws the out-of-range error of a pattern size below 1, or of a range that is negative, not finite or would need
/// more samples than an int holds; the results are then left as they were.
void GetRotationScaleSteps(int width, int height, float angleRange, int& angleCount, float& angleStep, float scaleRange,
                           int& scaleCount, float& scaleStep, bool exactFit);

} // namespace Veltrane::Ambrix::ZarnImage

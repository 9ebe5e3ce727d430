#pragma once

#include "core/EImage.h"
#include "core/EVector.h"

namespace Veltrane::Ambrix
{

/// The sense in which a contour runs round an object as it is displayed, and what happens at the border of the source.
///
/// The plain modes stop there. AlwaysClosed takes what lies outside for background and follows the border.
/// ContinueIfBorder starts again from the point at the border, in the opposite sense, and so gives the whole stretch
/// from border to border.
enum EContourMode : int
{
    EContourMode_Clockwise = 0,
    EContourMode_ClockwiseAlwaysClosed = 1,
    EContourMode_ClockwiseContinueIfBorder = 2,
    EContourMode_Anticlockwise = 3,
    EContourMode_AnticlockwiseContinueIfBorder = 4,
    EContourMode_AnticlockwiseAlwaysClosed = 5
};

/// Which pixels form the object. Those at the threshold always do.
enum EContourThreshold : int
{
    EContourThreshold_Above = 0,
    EContourThreshold_Below = 1
};

/// Whether a contour steps to four neighbours or, diagonally too, to eight.
enum EContourConnexity : int
{
    // NOLINTBEGIN(bugprone-reserved-identifier): recorded scripts name the two connexities with two underscores
    EContourConnexity__4 = 0,
    EContourConnexity__8 = 1
    // NOLINTEND(bugprone-reserved-identifier)
};

namespace ZarnImage
{

/// Follows the edge of an object from one of its pixels that touches the background, and sets the path's closed flag if
/// it comes back. Each element holds a pixel's position and its level, or with `freeman` the direction of the next
/// step: 0 east, 1 north-east, 2 north and so on to 7 south-east, where north is towards row 0.
///
/// A contour that stops at the border throws EError_ImageLimitsReached, and the path keeps its points. Any other
/// failure leaves the path empty: EError_InvalidMode, EError_Parameter1OutOfRange (x) or EError_Parameter2OutOfRange
/// (y) for a start outside the source, EError_PixelOutsidePerimeter for one in the background,
/// EError_PixelInsidePerimeter for one that does not touch it, and EError_IsolatedPixel.
void Contour(const EROIBW8* source, EContourMode mode, int startX, int startY, EContourThreshold thresholdType,
             int threshold, EContourConnexity connexity, EBW8PathVector* path, bool freeman = false);

} // namespace ZarnImage
} // namespace Veltrane::Ambrix

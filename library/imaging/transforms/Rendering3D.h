#pragma once

#include "core/EImage.h"

// Pictures of an image in three dimensions, centred on a background of level 128. The scene is turned by angle A about
// the horizontal axis and then by angle B about the vertical one, both in the current unit.
//
// Both functions throw EError_NullPointer, EError_NoImageMemory or EError_RoiOutsideImage for a bad ROI, and
// EError_ParametersOutOfRange for an angle that is not finite or a scale beyond 16.16 fixed point.

namespace Veltrane::Ambrix
{

/// The dot that stands for one pixel of a relief. The number is that of its pixels.
enum EDotMode : int
{
    EDotMode_Pixel = 1,
    EDotMode_Square2x2 = 4,
    EDotMode_Plus = 5,
    EDotMode_Square3x3 = 9
};

namespace ZarnImage
{

/// Draws every pixel in its own grey level at (column, row, grey level). Nearer dots hide farther ones.
/// Throws EError_Parameter8OutOfRange if the dot mode is no EDotMode.
void RenderRelief3D(const EROIBW8* source, EROIBW8* destination, float angleA, float angleB, float scaleX, float scaleY,
                    float scaleZ, int dotMode);

/// Draws every pixel in its own colour at (C0, C1, C2), and the twelve edges of the colour cube.
void RenderColorCube3D(const EROIC24* source, EROIC24* destination, float angleA, float angleB, float scaleX,
                       float scaleY, float scaleZ);

} // namespace ZarnImage
} // namespace Veltrane::Ambrix

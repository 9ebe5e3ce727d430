#pragma once

#include "core/EImage.h"

// Resampling through two tables, which hold the source column and row of every destination pixel as signed 16-bit
// numbers. Tables can be kept and applied to any number of images.

namespace Veltrane::Ambrix::ZarnImage
{

/// Sizes the tables to width x height and fills them so that they unroll a sector of a ring: the columns run from the
/// start angle to the end angle (in the current unit, clockwise as displayed, 0 to the right), the rows from one radius
/// to the other. Throws the out-of-range error of a negative size or of a centre, radius or angle that is not finite,
/// then EError_NullPointer.
void SetCircleWarp(float centerX, float centerY, int height, float lastRowRadius, float firstRowRadius, int width,
                   float startAngle, float endAngle, EImageBW16* tableX, EImageBW16* tableY);

/// Gives each destination pixel the source pixel at its table values plus the offsets, or black if there is none.
/// The two may share pixels. Throws EError_NullPointer, EError_NoImageMemory or EError_RoiOutsideImage for a bad ROI,
/// and EError_ImageSizeMismatch unless the tables have the destination's size.
void Warp(const EROIBW8* source, EROIBW8* destination, const EROIBW16* tableX, const EROIBW16* tableY, int offsetX = 0,
          int offsetY = 0);
void Warp(const EROIC24* source, EROIC24* destination, const EROIBW16* tableX, const EROIBW16* tableY, int offsetX = 0,
          int offsetY = 0);

} // namespace Veltrane::Ambrix::ZarnImage

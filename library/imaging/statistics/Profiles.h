#pragma once

#include "core/EImage.h"
#include "core/EVector.h"

// Vectors of levels taken from an image. Each function gives the vector its size.

namespace Veltrane::Ambrix::ZarnImage
{

/// @name One element for each column: its sum in an EBW32Vector, else its average, rounded
/// @{
void ProjectOnARow(const EROIBW8* source, EBW32Vector* destination);
void ProjectOnARow(const EROIBW8* source, EBW8Vector* destination);
void ProjectOnARow(const EROIC24* source, EC24Vector* destination);
/// @}

/// @name One element for each row: its sum in an EBW32Vector, else its average, rounded
/// @{
void ProjectOnAColumn(const EROIBW8* source, EBW32Vector* destination);
void ProjectOnAColumn(const EROIBW8* source, EBW8Vector* destination);
void ProjectOnAColumn(const EROIC24* source, EC24Vector* destination);
/// @}

/// @name The pixels nearest to a segment, one for each step along its longer axis, both ends included
/// A coordinate outside the source throws EError_Parameter1OutOfRange to EError_Parameter4OutOfRange, in their order.
/// @{
void ImageToLineSegment(const EROIBW8* source, EBW8Vector* destination, int startX, int startY, int endX, int endY);
void ImageToLineSegment(const EROIC24* source, EC24Vector* destination, int startX, int startY, int endX, int endY);
/// @}

} // namespace Veltrane::Ambrix::ZarnImage

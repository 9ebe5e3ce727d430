#pragma once

#include "core/engine/PixelView.h"

#include <climits>

namespace Veltrane::Ambrix
{

/// An entry says where one pixel is read. Its X is the number of bytes from the source's first pixel to that pixel, or
/// to the upper left of the four that are interpolated. Its Y holds the two fractions, x in the lower half.
namespace UnwarpEntry
{

inline constexpr int kFractionBits = 8;
inline constexpr int kUnit = 1 << kFractionBits;
inline constexpr int kFractionYShift = 16;
inline constexpr ESubPixel64 kOutside{INT_MIN, 0};

inline ESubPixel64 Make(const PixelView& source, int column, int row, int fractionX, int fractionY)
{
    return {row * source.pitch + column * source.BytesPerPixel(), fractionX | fractionY << kFractionYShift};
}

} // namespace UnwarpEntry

/// The entries of a row that interpolates, from the source positions of its pixels: outside unless the four pixels
/// lie in the source.
void LocateBetween(const PixelView& source, const float* xs, const float* ys, ESubPixel64* entries);

/// Writes a row as wide as the source, which has one or three bytes to a pixel, from entries that were made for it.
void UnwarpRow(const PixelView& source, const ESubPixel64* entries, bool interpolate, uint8_t* destination);

} // namespace Veltrane::Ambrix

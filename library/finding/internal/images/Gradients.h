#pragma once

#include "core/engine/PixelView.h"

// A gradient image has 32 bits per pixel. The views that a function is given have one size.

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// The difference between the two neighbours of a pixel, to the right and downwards.
struct Gradient
{
    int16_t x = 0;
    int16_t y = 0;

    int64_t Dot(Gradient other) const { return int64_t{x} * other.x + int64_t{y} * other.y; }

    /// Truncated, and at most 255.
    uint8_t Magnitude() const;
};

/// On the edge of the image, which is at least 2 x 2, the difference to the one neighbour counts twice.
inline Gradient GradientAt(const PixelView& grey, int x, int y)
{
    const auto difference = [pixel = &grey.At(x, y)](int position, int size, int stride) {
        const int before = position > 0, after = position + 1 < size;
        return static_cast<int16_t>((pixel[after * stride] - pixel[-before * stride]) * (3 - before - after));
    };
    return {difference(x, grey.width, 1), difference(y, grey.height, grey.pitch)};
}

/// Does nothing with fewer than 2 x 2 pixels.
void ComputeGradientImage(const PixelView& grey, const PixelView& gradients);

void ZeroBorderBW32(const PixelView& pixels, int borderWidth);

/// Leaves the outermost rows and columns unwritten.
void ComputeMagnitudeImage(const PixelView& gradients, const PixelView& magnitudes);

/// 0, 45, 90 or 135 degrees.
int QuantizeGradientDirection(int gx, int gy);

/// The magnitude of the centre, or 0 if a neighbour's is larger.
uint8_t KeepLocalMaximum(Gradient before, Gradient center, Gradient after);

/// Keeps the magnitudes that are the largest across their edge.
void SuppressNonMaxima(const PixelView& gradients, const PixelView& magnitudes);

} // namespace Veltrane::Ambrix::ZarnFind_Internals

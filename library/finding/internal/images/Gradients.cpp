#include "finding/internal/images/Gradients.h"

#include "core/engine/IPPEngine.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::Ambrix::ZarnFind_Internals
{

uint8_t Gradient::Magnitude() const
{
    return static_cast<uint8_t>(std::min(std::sqrt(static_cast<float>(Dot(*this))), 255.0f));
}

void ComputeGradientImage(const PixelView& grey, const PixelView& gradients)
{
    if (grey.width < 2 || grey.height < 2)
        return;

    const int lastX = grey.width - 1, lastY = grey.height - 1;
    for (int y = 0; y <= lastY; ++y)
    {
        const uint8_t *above = grey.Row(std::max(y - 1, 0)), *row = grey.Row(y),
                      *below = grey.Row(std::min(y + 1, lastY));
        const int verticalFactor = y == 0 || y == lastY ? 2 : 1;
        Gradient* out = gradients.Row<Gradient>(y);
        for (int x = 1; x < lastX; ++x)
            out[x] = {static_cast<int16_t>(row[x + 1] - row[x - 1]),
                      static_cast<int16_t>((below[x] - above[x]) * verticalFactor)};
        out[0] = GradientAt(grey, 0, y);
        out[lastX] = GradientAt(grey, lastX, y);
    }
}

void ZeroBorderBW32(const PixelView& pixels, int borderWidth)
{
    const int columns = std::min(borderWidth, pixels.width), rows = std::min(borderWidth, pixels.height);
    IPPEngine::SetBlock(0, pixels.Part(0, 0, pixels.width, rows));
    IPPEngine::SetBlock(0, pixels.Part(0, pixels.height - rows, pixels.width, rows));
    IPPEngine::SetBlock(0, pixels.Part(0, 0, columns, pixels.height));
    IPPEngine::SetBlock(0, pixels.Part(pixels.width - columns, 0, columns, pixels.height));
}

void ComputeMagnitudeImage(const PixelView& gradients, const PixelView& magnitudes)
{
    for (int y = 1; y < gradients.height - 1; ++y)
        for (int x = 1; x < gradients.width - 1; ++x)
            magnitudes.At(x, y) = gradients.At<Gradient>(x, y).Magnitude();
}

int QuantizeGradientDirection(int gx, int gy)
{
    constexpr double kSteepness = 2.42; // A little above tan 67.5°.
    if (kSteepness * std::abs(gy) < std::abs(gx))
        return 0;
    if (kSteepness * std::abs(gx) < std::abs(gy))
        return 90;
    return (gx < 0) == (gy < 0) ? 45 : 135;
}

uint8_t KeepLocalMaximum(Gradient before, Gradient center, Gradient after)
{
    const uint8_t magnitude = center.Magnitude();
    return magnitude >= before.Magnitude() && magnitude >= after.Magnitude() ? magnitude : 0;
}

void SuppressNonMaxima(const PixelView& gradients, const PixelView& magnitudes)
{
    constexpr int kSteps[][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    const auto at = [&](int x, int y) {
        const bool isInside = x >= 0 && y >= 0 && x < gradients.width && y < gradients.height;
        return isInside ? gradients.At<Gradient>(x, y) : Gradient();
    };
    for (int y = 0; y < gradients.height; ++y)
    {
        for (int x = 0; x < gradients.width; ++x)
        {
            const Gradient center = gradients.At<Gradient>(x, y);
            const auto [dx, dy] = kSteps[QuantizeGradientDirection(center.x, center.y) / 45];
            magnitudes.At(x, y) = KeepLocalMaximum(at(x - dx, y - dy), center, at(x + dx, y + dy));
        }
    }
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

#include "documents/lists/DisplayHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Veltrane::AbxVeraZizovi
{

using Ambrix::EC24;
using Ambrix::ERGBColor;

namespace
{

constexpr int kPaletteSize = 512;
using Palette = std::array<ERGBColor, kPaletteSize>;

/// Blue through cyan and yellow to red, as `position` runs from 0 to 4.
ERGBColor RainbowColour(float position)
{
    const auto level = [position](float rise, float fall) {
        return static_cast<int>(std::clamp(std::min(position - rise, fall - position), 0.f, 1.f) * 255);
    };
    return {level(1.5f, 4.5f), level(0.5f, 3.5f), level(-0.5f, 2.5f)};
}

Palette BuildPalette()
{
    Palette palette;
    for (int i = 0; i < kPaletteSize; ++i)
        palette[i] = RainbowColour(4 * (static_cast<float>(i) / (kPaletteSize - 1)));

    // The generator is written out so that an index has the same colour on every machine.
    std::uint32_t state = 0;
    for (int i = kPaletteSize - 1; i > 0; --i)
    {
        state = state * 214013 + 2531011;
        std::swap(palette[i], palette[((state >> 16) & 0x7FFF) % (i + 1)]);
    }
    return palette;
}

EC24 ClampedColour(int red, int green, int blue)
{
    return EC24(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

} // namespace

int ScaleToView(int value, float zoom, bool roundDown)
{
    const float scaled = static_cast<float>(value) * zoom;
    return static_cast<int>(roundDown ? std::floor(scaled) : std::ceil(scaled));
}

int ScaleToImage(int value, float zoom)
{
    return static_cast<int>(std::ceil(static_cast<float>(value) / zoom));
}

EC24 AddSaturated(EC24 a, EC24 b)
{
    return ClampedColour(a.C0 + b.C0, a.C1 + b.C1, a.C2 + b.C2);
}

EC24 SubtractSaturated(EC24 a, EC24 b)
{
    return ClampedColour(a.C0 - b.C0, a.C1 - b.C1, a.C2 - b.C2);
}

ERGBColor GetPaletteColour(unsigned index, bool indexed)
{
    static const Palette palette = BuildPalette();
    return indexed ? palette[index % kPaletteSize] : ERGBColor{255, 0, 0};
}

} // namespace Veltrane::AbxVeraZizovi

#pragma once

#include "blob/classic/internal/ObjectBuilder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Veltrane::Ambrix::ClassicBlob
{

/// Indices into ClassValues.
enum Shade : uint8_t
{
    kBlack,
    kNeutral,
    kWhite,
    kEndOfRow
};

/// Sets shades[x] = shadeOf(pixel, threshold, shades[x]), in loops that the compiler vectorises.
template <class ShadeOf>
void Classify(const PixelView& pixels, int y, const Threshold& threshold, uint8_t* shades, ShadeOf shadeOf)
{
    const uint8_t* row = pixels.Row(y);
    const int width = pixels.width;
    if (threshold.levels.IsEmpty())
    {
        const auto level = static_cast<int16_t>(std::min(threshold.level, 256u));
        for (int x = 0; x < width; ++x)
            shades[x] = shadeOf(row[x], level, shades[x]);
        return;
    }
    const uint8_t* levels = threshold.levels.Row(y);
    for (int x = 0; x < width; ++x)
        shades[x] = shadeOf(row[x], levels[x], shades[x]);
}

/// White above the high threshold, else black; without a low threshold no pixel is neutral.
inline void ShadeRow(const PixelView& pixels, int y, const Threshold* low, const Threshold& high, uint8_t* shades)
{
    Classify(pixels, y, high, shades,
             [](int16_t pixel, int16_t level, uint8_t) { return pixel > level ? kWhite : kBlack; });
    if (low)
        Classify(pixels, y, *low, shades, [](int16_t pixel, int16_t level, uint8_t shade) {
            return std::max<uint8_t>(shade, pixel < level ? kBlack : kNeutral);
        });
}

/// The first column that has another shade. The row is followed by eight times kEndOfRow.
inline int EndOfStretch(const uint8_t* shades, int x)
{
    const uint64_t same = shades[x] * 0x0101010101010101ull;
    for (uint64_t eight;; x += 8)
    {
        std::memcpy(&eight, shades + x, sizeof eight);
        if (eight != same)
            return x + std::countr_zero(eight ^ same) / 8;
    }
}

/// Room for the shades of a row and the end marks behind it.
inline std::vector<uint8_t> ShadeRowBuffer(int width)
{
    return std::vector<uint8_t>(width + sizeof(uint64_t), kEndOfRow);
}

} // namespace Veltrane::Ambrix::ClassicBlob

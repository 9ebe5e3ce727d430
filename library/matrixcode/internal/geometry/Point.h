#pragma once

#include "core/Rounding.h"
#include "core/engine/PixelView.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// A position or a vector in pixels, x to the right and y downward. Unlike an EPoint it is just two numbers.
struct Point
{
    float x = 0;
    float y = 0;

    Point operator+(Point other) const { return {x + other.x, y + other.y}; }
    Point operator-(Point other) const { return {x - other.x, y - other.y}; }
    Point operator*(float factor) const { return {x * factor, y * factor}; }
    Point operator/(float divisor) const { return {x / divisor, y / divisor}; }
    float Dot(Point other) const { return x * other.x + y * other.y; }
    float Cross(Point other) const { return x * other.y - y * other.x; }
    float Length() const { return std::sqrt(Dot(*this)); }

    /// The null vector stays as it is.
    Point Unit() const { return Length() > 0 ? *this / Length() : *this; }

    bool operator==(const Point&) const = default;
};

inline float Distance(Point first, Point second)
{
    return (second - first).Length();
}

struct Pixel
{
    int x = 0;
    int y = 0;

    Pixel operator+(Pixel other) const { return {x + other.x, y + other.y}; }
    Pixel operator-(Pixel other) const { return {x - other.x, y - other.y}; }
    bool operator==(const Pixel&) const = default;
};

inline Point ToPoint(Pixel pixel)
{
    return {static_cast<float>(pixel.x), static_cast<float>(pixel.y)};
}

inline Pixel Rounded(Point point)
{
    return {RoundToNearest(point.x), RoundToNearest(point.y)};
}

/// @name Grey levels
/// Outside the image, which must not be empty, they are those of the nearest pixel inside.
/// @{
inline int GreyAt(const PixelView& image, Pixel pixel)
{
    return image.At(std::clamp(pixel.x, 0, image.width - 1), std::clamp(pixel.y, 0, image.height - 1));
}

/// The coordinates are truncated.
inline int GreyUnder(const PixelView& image, Point point)
{
    const auto index = [](float value, int count) {
        return std::min(static_cast<int>(std::min(std::max(0.f, value), static_cast<float>(count))), count - 1);
    };
    return image.At(index(point.x, image.width), index(point.y, image.height));
}

/// The coordinates are rounded.
inline int GreyNear(const PixelView& image, Point point)
{
    return GreyUnder(image, point + Point{0.5f, 0.5f});
}
/// @}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

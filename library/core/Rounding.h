#pragma once

#include <cstdint>
#include <limits>

// Conversions to int that are defined for every input: they saturate, and NaN gives the lowest int.
// A plain cast of a value that may be infinite, NaN or huge is undefined behaviour.

namespace Veltrane::Ambrix
{

/// Towards zero.
constexpr int TruncateToInt(double value)
{
    constexpr int kLowest = std::numeric_limits<int>::min(), kHighest = std::numeric_limits<int>::max();
    if (value > kLowest)
        return value < kHighest ? static_cast<int>(value) : kHighest;
    return kLowest;
}

/// The largest integer that is not above the value.
constexpr int FloorToInt(double value)
{
    const int whole = TruncateToInt(value);
    return whole - (whole > value && whole != std::numeric_limits<int>::min());
}

/// The nearest integer, halves away from zero.
constexpr int RoundToNearest(double value)
{
    return TruncateToInt(value < 0 ? value - 0.5 : value + 0.5);
}

/// The value, limited to 0 to 255.
constexpr uint8_t SaturateToByte(int value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

namespace Math
{

/// The smallest integer that is not below the value.
constexpr int CeilToInt(double value)
{
    const int whole = TruncateToInt(value);
    return whole + (whole < value && whole != std::numeric_limits<int>::max());
}

} // namespace Math
} // namespace Veltrane::Ambrix

#pragma once

#include <cmath>

// Angles in radians. A positive one runs from the +X axis towards the +Y axis.

namespace Veltrane::Ambrix
{

/// Only an amplitude of exactly plus or minus this value is a full turn. It lies just above the true 2π.
inline constexpr float kFullTurn = 6.2831855f;

/// π and π/2, rounded to float.
inline constexpr float kHalfTurn = 3.1415927f;
inline constexpr float kQuarterTurn = 1.5707964f;

/// atan2, but 0 for two zeros of either sign.
inline float ArcTangent(double y, double x)
{
    return x == 0 && y == 0 ? 0 : static_cast<float>(std::atan2(y, x));
}

/// Gives an angle of less than a turn the sign of an amplitude, by adding or subtracting one turn.
constexpr float AlongAmplitude(float angle, float amplitude)
{
    if (amplitude > 0)
        return angle < 0 ? angle + kFullTurn : angle;
    return angle > 0 ? angle - kFullTurn : angle;
}

} // namespace Veltrane::Ambrix

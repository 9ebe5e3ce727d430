#pragma once

#include "core/drawing/DeviceRounding.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::Ambrix
{

/// How many chords keep an arc within a quarter of a pixel: one that spans the angle a strays by radius x a² / 8.
inline int ChordCount(double radius, double sweep)
{
    constexpr int kMostChords = 4096;
    return std::clamp(Math::CeilToInt(std::abs(sweep) * std::sqrt(std::abs(radius) / 2)), 1, kMostChords);
}

} // namespace Veltrane::Ambrix

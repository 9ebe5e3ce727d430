#pragma once

#include "core/Rounding.h"
#include "core/drawing/DeviceGeometry.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::Ambrix
{

/// Keeps a coordinate where sums and differences of two still fit an int. No display is that large.
constexpr int LimitCoordinate(int coordinate)
{
    constexpr int kFarAway = 1 << 28;
    return std::clamp(coordinate, -kFarAway, kFarAway);
}

constexpr DevicePoint ToDevice(DisplayPoint point)
{
    return {LimitCoordinate(FloorToInt(point.x)), LimitCoordinate(FloorToInt(point.y))};
}

/// How many chords keep an arc within a quarter of a pixel: one that spans the angle a strays by radius x a² / 8.
inline int ChordCount(double radius, double sweep)
{
    constexpr int kMostChords = 4096;
    return std::clamp(Math::CeilToInt(std::abs(sweep) * std::sqrt(std::abs(radius) / 2)), 1, kMostChords);
}

} // namespace Veltrane::Ambrix

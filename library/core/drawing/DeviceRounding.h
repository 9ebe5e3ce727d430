#pragma once

#include "core/Rounding.h"
#include "core/drawing/DeviceGeometry.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

/// Keeps a coordinate where sums and differences of two still fit an int. No display is that large.
constexpr int LimitCoordinate(int coordinate)
{
    constexpr int kFarAway = 1 << 28;
    return std::clamp(coordinate, -kFarAway, kFarAway);
}

/// The display pixel that a position falls in, limited as LimitCoordinate does.
constexpr DevicePoint ToDevice(DisplayPoint point)
{
    return {LimitCoordinate(FloorToInt(point.x)), LimitCoordinate(FloorToInt(point.y))};
}

} // namespace Veltrane::Ambrix

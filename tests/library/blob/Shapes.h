#pragma once

#include "support/Images.h"

#include <cmath>
#include <numbers>

namespace Veltrane::Testing
{

/// Bright where a row has a '#'.
inline Ambrix::EImageBW8 Drawing(const std::vector<std::string>& rows)
{
    return MakeImage(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()),
                     [&](int x, int y) { return rows[y][x] == '#' ? 200 : 20; });
}

/// A filled ellipse of 120 x 50 pixels around pixel (80, 60), turned clockwise by 30 degrees.
inline Ambrix::EImageBW8 TurnedEllipse()
{
    const double cosine = std::cos(std::numbers::pi / 6), sine = 0.5;
    return MakeImage(160, 120, [&](int x, int y) {
        const double along = (x - 80) * cosine + (y - 60) * sine, across = (y - 60) * cosine - (x - 80) * sine;
        return std::hypot(along / 60, across / 25) <= 1 ? 255 : 0;
    });
}

} // namespace Veltrane::Testing

#pragma once

#include "geometry/EPoint.h"

#include <gmock/gmock.h>

#include <ostream>

namespace Veltrane::Ambrix
{

inline void PrintTo(const EPoint& point, std::ostream* out)
{
    *out << '(' << point.X << ", " << point.Y << ')';
}

} // namespace Veltrane::Ambrix

namespace Veltrane::Testing
{

MATCHER_P3(IsWithin, x, y, tolerance, "")
{
    return std::hypot(arg.X - x, arg.Y - y) <= tolerance;
}

/// Matches a point, or the centre of another value.
inline auto IsAt(double x, double y, double tolerance = 1e-3)
{
    return IsWithin(x, y, tolerance);
}

} // namespace Veltrane::Testing

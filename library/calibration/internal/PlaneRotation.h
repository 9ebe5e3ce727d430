#pragma once

#include <array>
#include <cmath>

namespace Veltrane::Ambrix
{

/// The pose of the observed plane, from its angle and its two tilts in radians. Each row weighs the world's X and Y
/// into one of the camera's coordinates: x and y across the image, z along the optical axis.
template <class Real>
struct PlaneRotation
{
    std::array<Real, 2> x, y, z;

    PlaneRotation(Real angle, Real tiltX, Real tiltY)
    {
        const Real ca = std::cos(angle), sa = std::sin(angle);
        const Real cX = std::cos(tiltX), sX = std::sin(tiltX), cY = std::cos(tiltY), sY = std::sin(tiltY);
        x = {ca * cY, -sa * cY};
        y = {sa * cX + ca * sX * sY, ca * cX - sa * sX * sY};
        z = {sa * sX - ca * sY * cX, sa * sY * cX + ca * sX};
    }
};

} // namespace Veltrane::Ambrix

#pragma once

#include "geometry/EPoint.h"

#include <numbers>

namespace Veltrane::Testing
{

/// A camera on a sensor of 640 x 480, written as three rotations, a projection and a lens. Angles are in degrees.
struct Camera
{
    double scale = 10;
    double ratio = -1;
    double angle = 0;
    double tiltX = 0;
    double tiltY = 0;
    double perspective = 0;
    double distortion = 0;

    /// From the optical axis to the world origin, in world units.
    double offsetX = 0;
    double offsetY = 0;

    Ambrix::EPoint Project(double worldX, double worldY) const
    {
        const auto turn = [](double& a, double& b, double degrees) {
            const double cosine = std::cos(degrees * std::numbers::pi / 180);
            const double sine = std::sin(degrees * std::numbers::pi / 180), oldA = a;
            a = cosine * oldA - sine * b;
            b = sine * oldA + cosine * b;
        };
        double x = worldX, y = worldY, z = 0;
        turn(x, y, angle);
        turn(z, x, tiltY);
        turn(y, z, tiltX);

        const double u = scale * (x + offsetX) / (1 + perspective * z),
                     v = scale * (y + offsetY) / (1 + perspective * z);
        const double lens = 1 + distortion * (u * u + v * v);
        return {static_cast<float>(319.5 + u * lens), static_cast<float>(239.5 + ratio * v * lens)};
    }
};

} // namespace Veltrane::Testing

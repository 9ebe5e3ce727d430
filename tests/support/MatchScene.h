#pragma once

#include "core/EImage.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

// A figure without symmetry, rendered from its geometry, for testing and timing the matcher and the finder.

namespace Veltrane::Testing
{

/// Where the centre of the figure's pixel (32, 32) lies, as a pixel index; degrees turn clockwise.
struct FigurePose
{
    double x = 32, y = 32, degrees = 0, scaleX = 1, scaleY = scaleX;
};

/// Two bars and a disc, in a square of 64 pixels around (0, 0).
inline bool IsInFigure(double u, double v)
{
    return (u >= -24 && u < -12 && v >= -24 && v < 24) || (u >= -24 && u < 20 && v >= 12 && v < 24) ||
           (u - 10) * (u - 10) + (v + 10) * (v + 10) < 81;
}

/// Figures of level 200 on 40, supersampled 8 x 8, with Gaussian noise.
inline Ambrix::EImageBW8 RenderFigures(int width, int height, const std::vector<FigurePose>& poses, double noise = 3,
                                       bool (*isInFigure)(double, double) = IsInFigure)
{
    std::vector<int> covered(size_t(width) * height);
    for (const FigurePose& pose : poses)
    {
        const double radians = pose.degrees * std::numbers::pi / 180, cosine = std::cos(radians),
                     sine = std::sin(radians);
        const int reach = static_cast<int>(36 * std::max(pose.scaleX, pose.scaleY));
        for (int y = std::max(int(pose.y) - reach, 0); y < std::min(int(pose.y) + reach, height); ++y)
            for (int x = std::max(int(pose.x) - reach, 0); x < std::min(int(pose.x) + reach, width); ++x)
                for (int sample = 0; sample < 64; ++sample)
                {
                    const double dx = x + ((sample & 7) - 3.5) / 8 - pose.x,
                                 dy = y + ((sample >> 3) - 3.5) / 8 - pose.y;
                    covered[y * width + x] +=
                        isInFigure((dx * cosine + dy * sine) / pose.scaleX, (dy * cosine - dx * sine) / pose.scaleY);
                }
    }

    std::mt19937 random(1);
    std::normal_distribution<double> gauss;
    Ambrix::EImageBW8 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *image.PixelAt(x, y) = static_cast<uint8_t>(40.5 + 2.5 * covered[y * width + x] + noise * gauss(random));
    return image;
}

} // namespace Veltrane::Testing

#include "imaging/detectors/engine/CornerRefinement.h"

#include <array>
#include <cmath>
#include <limits>

namespace Veltrane::Ambrix
{
namespace
{

/// xx x² + xy x y + yy y² + x x + y y + constant
struct Quadric
{
    double xx = 0, xy = 0, yy = 0, x = 0, y = 0, constant = 0;
};

struct Offset
{
    float x = 0, y = 0;
};

constexpr float k3 = 1 / 3.0f, k4 = 1 / 4.0f, k6 = 1 / 6.0f, k9 = 1 / 9.0f;

/// The weight of each of the nine samples, row by row, in each coefficient.
constexpr float kQuadricFitMatrix[6][9] = {{k6, -k3, k6, k6, -k3, k6, k6, -k3, k6}, // xx
                                           {k4, 0, -k4, 0, 0, 0, -k4, 0, k4},       // xy
                                           {k6, k6, k6, -k3, -k3, -k3, k6, k6, k6}, // yy
                                           {-k6, 0, k6, -k6, 0, k6, -k6, 0, k6},    // x
                                           {-k6, -k6, -k6, 0, 0, 0, k6, k6, k6},    // y
                                           {-k9, 2 * k9, -k9, 2 * k9, 5 / 9.0f, 2 * k9, -k9, 2 * k9, -k9}};

/// Flat on the border of the image.
Quadric FitQuadric(const PixelView& response, int x, int y)
{
    if (x == 0 || y == 0 || x >= response.width - 1 || y >= response.height - 1)
        return {.constant = response.At<float>(x, y)};

    std::array<double, 6> sums{};
    for (size_t i = 0; i < sums.size(); ++i)
        for (int sample = 0; sample < 9; ++sample)
            sums[i] +=
                double{kQuadricFitMatrix[i][sample]} * response.At<float>(x + sample % 3 - 1, y + sample / 3 - 1);
    return {sums[0], sums[1], sums[2], sums[3], sums[4], sums[5]};
}

Offset QuadricExtremum(const Quadric& q)
{
    constexpr float kLargestOffset = 2;
    const double determinant = 4 * q.xx * q.yy - q.xy * q.xy;
    if (!(determinant > std::numeric_limits<double>::epsilon()))
        return {};
    const Offset offset{static_cast<float>((q.xy * q.y - 2 * q.yy * q.x) / determinant),
                        static_cast<float>((q.xy * q.x - 2 * q.xx * q.y) / determinant)};
    return std::abs(offset.x) > kLargestOffset || std::abs(offset.y) > kLargestOffset ? Offset() : offset;
}

float EvaluateQuadric(Offset at, const Quadric& q)
{
    const double x = at.x, y = at.y;
    return static_cast<float>(q.xy * x * y + q.xx * x * x + q.yy * y * y + q.x * x + q.y * y + q.constant);
}

} // namespace

CornerRecord MakeCornerRecord(const PixelView& response, const PixelView& gx, const PixelView& gy, int x, int y,
                              bool subpixel)
{
    CornerRecord corner{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, response.At<float>(x, y)};
    if (subpixel)
    {
        const Quadric quadric = FitQuadric(response, x, y);
        const Offset offset = QuadricExtremum(quadric);
        corner.X += offset.x;
        corner.Y += offset.y;
        corner.Response = EvaluateQuadric(offset, quadric);
    }

    const float dx = corner.GradientX = gx.At<int16_t>(x, y), dy = corner.GradientY = gy.At<int16_t>(x, y);
    corner.GradientMagnitude = std::sqrt(dx * dx + dy * dy);
    corner.GradientAngle = dx == 0 && dy == 0 ? 0 : -std::atan2(dy, dx);
    return corner;
}

} // namespace Veltrane::Ambrix

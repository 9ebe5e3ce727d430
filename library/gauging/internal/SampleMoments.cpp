#include "gauging/internal/SampleMoments.h"

#include <numbers>

namespace Veltrane::Ambrix
{

SampleMoments::SampleMoments(std::span<const SampledPoint> samples)
{
    Point2 sum;
    for (const SampledPoint& sample : samples)
        if (sample.valid)
        {
            sum = sum + sample.point;
            ++count;
        }
    if (count == 0)
        return;

    centroid = {sum.x / count, sum.y / count};
    for (const SampledPoint& sample : samples)
        if (sample.valid)
        {
            const Point2 deviation = Point2(sample.point) - centroid;
            uu += deviation.x * deviation.x;
            uv += deviation.x * deviation.y;
            vv += deviation.y * deviation.y;
            skew = skew + deviation * deviation.Dot(deviation);
        }
}

double FitDirection(double uu, double uv, double vv, double nominalAngle)
{
    const double angle = std::atan2(2 * uv, uu - vv) / 2;
    return std::cos(angle - nominalAngle) > 0 ? angle : angle + std::numbers::pi;
}

} // namespace Veltrane::Ambrix

#pragma once

#include "gauging/EGauge.h"

#include <span>

namespace Veltrane::Ambrix
{

/// A position or a direction in double precision.
struct Point2
{
    double x = 0;
    double y = 0;

    Point2() = default;
    Point2(double pointX, double pointY) : x(pointX), y(pointY) {}
    Point2(const EPoint& point) : x(point.X), y(point.Y) {}

    /// The unit vector at an angle in radians.
    static Point2 Direction(double angle) { return {std::cos(angle), std::sin(angle)}; }

    Point2 operator+(Point2 other) const { return {x + other.x, y + other.y}; }
    Point2 operator-(Point2 other) const { return {x - other.x, y - other.y}; }
    Point2 operator*(double factor) const { return {x * factor, y * factor}; }
    double Dot(Point2 other) const { return x * other.x + y * other.y; }
    double Norm() const { return std::sqrt(Dot(*this)); }

    /// Turned by a quarter turn, from X towards Y.
    Point2 Normal() const { return {-y, x}; }

    EPoint ToPoint() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

/// The centroid of the valid samples, and sums over their deviations (u, v) from it. All are 0 without any.
///
/// The sums are centred because far from the origin x² - mean² cancels, and the size of a small shape is lost.
struct SampleMoments
{
    int count = 0;
    Point2 centroid;
    double uu = 0;
    double uv = 0;
    double vv = 0;

    /// The sums of u and of v, each times u² + v².
    Point2 skew;

    explicit SampleMoments(std::span<const SampledPoint> samples);
};

/// The direction, in radians, of the line that lies closest to deviations with these sums. Of its two senses it has
/// the one that points along a nominal angle, and lies in (-π/2, 3π/2].
double FitDirection(double uu, double uv, double vv, double nominalAngle);

} // namespace Veltrane::Ambrix

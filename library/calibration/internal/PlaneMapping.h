#pragma once

#include <span>

namespace Veltrane::Ambrix::WorldMapping
{

/// The forms of a world's mapping, as EWorld orders them.
enum class MapForm
{
    Identity,
    Diagonal,
    Affine,
    Projective,
    Bilinear,
    Quadratic
};

/// One coordinate of a mapped point (u, v): u linearX + v linearY + constant + u² xx + u v xy + v² yy; the projective
/// form divides by u denominatorX + v denominatorY + 1. Each form's sum in one order, wherever a point is mapped.
template <class Polynomial>
[[gnu::always_inline]] inline float MapCoordinate(MapForm form, const Polynomial& p, float u, float v,
                                                  float denominatorX, float denominatorY)
{
    switch (form)
    {
    case MapForm::Quadratic:
        return p.xx * u * u + p.xy * u * v + p.yy * v * v + p.linearX * u + p.linearY * v + p.constant;
    case MapForm::Bilinear: return p.xy * u * v + p.linearX * u + p.linearY * v + p.constant;
    case MapForm::Projective:
        return (p.linearX * u + p.linearY * v + p.constant) / (denominatorX * u + denominatorY * v + 1);
    default: return p.linearX * u + p.linearY * v + p.constant;
    }
}

/// Moves an ideal point, whose origin is the optical centre and whose pixels are square, onto the sensor through the
/// radial distortion.
[[gnu::always_inline]] inline void DistortPoint(float& x, float& y, float strength, float ratio, float centreX,
                                                float centreY)
{
    const float gain = 1 + strength * (x * x + y * y);
    x = centreX + x * gain;
    y = centreY + ratio * y * gain;
}

struct MapPolynomial
{
    float linearX, linearY, constant, xx, xy, yy;
};

/// What mapping a world's points to its sensor takes.
struct SensorMapping
{
    MapForm form;
    MapPolynomial x, y;
    float denominatorX, denominatorY;
    bool isDistorted;
    float strength, ratio, centreX, centreY;
};

/// Maps each point (xs[i], ys[i]) in place, in the vectors of the widest instruction set at hand: the same floats as
/// one point at a time.
void MapToSensor(const SensorMapping& mapping, std::span<float> xs, std::span<float> ys);

} // namespace Veltrane::Ambrix::WorldMapping

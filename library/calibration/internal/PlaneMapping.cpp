#include "calibration/internal/PlaneMapping.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "calibration/internal/PlaneMapping.cpp"
#include "core/engine/Simd.h"

HWY_BEFORE_NAMESPACE();
namespace Veltrane::Ambrix::WorldMapping::HWY_NAMESPACE
{
namespace
{

// Plain loops, one for each form, which the compiler makes vector instructions of for each instruction set: without
// contraction, each lane computes the same floats as the loop one point at a time.
template <MapForm form, bool isDistorted>
void MapAll(const SensorMapping mapping, float* xs, float* ys, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        float x = xs[i], y = ys[i];
        if constexpr (form != MapForm::Identity)
        {
            const float u = x, v = y;
            x = MapCoordinate(form, mapping.x, u, v, mapping.denominatorX, mapping.denominatorY);
            y = MapCoordinate(form, mapping.y, u, v, mapping.denominatorX, mapping.denominatorY);
        }
        if constexpr (isDistorted)
            DistortPoint(x, y, mapping.strength, mapping.ratio, mapping.centreX, mapping.centreY);
        xs[i] = x;
        ys[i] = y;
    }
}

template <MapForm form>
void MapAllOfForm(const SensorMapping& mapping, float* xs, float* ys, size_t count)
{
    if (mapping.isDistorted)
        MapAll<form, true>(mapping, xs, ys, count);
    else
        MapAll<form, false>(mapping, xs, ys, count);
}

void MapPoints(const SensorMapping& mapping, float* xs, float* ys, size_t count)
{
    switch (mapping.form)
    {
    case MapForm::Identity: return MapAllOfForm<MapForm::Identity>(mapping, xs, ys, count);
    case MapForm::Projective: return MapAllOfForm<MapForm::Projective>(mapping, xs, ys, count);
    case MapForm::Bilinear: return MapAllOfForm<MapForm::Bilinear>(mapping, xs, ys, count);
    case MapForm::Quadratic: return MapAllOfForm<MapForm::Quadratic>(mapping, xs, ys, count);
    default: return MapAllOfForm<MapForm::Affine>(mapping, xs, ys, count);
    }
}

} // namespace
} // namespace Veltrane::Ambrix::WorldMapping::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace Veltrane::Ambrix::WorldMapping
{

HWY_EXPORT(MapPoints);

void MapToSensor(const SensorMapping& mapping, std::span<float> xs, std::span<float> ys)
{
    AMBRIX_DISPATCH(MapPoints)(mapping, xs.data(), ys.data(), std::min(xs.size(), ys.size()));
}

} // namespace Veltrane::Ambrix::WorldMapping
#endif

#include "imaging/morphology/MinMax3x3.h"

#include "core/engine/Checks.h"
#include "core/engine/FilterTarget.h"
#include "imaging/morphology/internal/ExtremeFilter.h"

#include <algorithm>

namespace Veltrane::Ambrix
{

void MinMax3x3Pass(const EROIBW8* source, EROIBW8* destination, int outsideValue, bool useMaximum)
{
    MinMax3x3Repeat(source, destination, 1, outsideValue, useMaximum);
}

void MinMax3x3Repeat(const EROIBW8* source, EROIBW8* destination, int count, int outsideValue, bool useMaximum)
{
    using namespace PixelHandling;
    if (count <= 0)
        return;
    CheckNotNull(source).CheckSameSize(&CheckNotNull(destination));
    const FilterTarget target(source, destination);
    const PixelView& pixels = target.Source();
    if (pixels.IsEmpty())
        return;

    // The passes add up to one box.
    const ExtremeFilter box(Math::MakeBoxKernel(std::min(count, pixels.width), std::min(count, pixels.height)));
    box.Apply(useMaximum ? Extreme::Maximum : Extreme::Minimum, {pixels, box.Bounds()}, target.Destination(),
              static_cast<uint8_t>(outsideValue));
    target.Commit();
}

void MinMax3x3Open(const EROIBW8* source, EROIBW8* destination, int count, int firstOutside, int secondOutside)
{
    MinMax3x3Repeat(source, destination, count, firstOutside, false);
    MinMax3x3Repeat(destination, destination, count, secondOutside, true);
}

void MinMax3x3Close(const EROIBW8* source, EROIBW8* destination, int count, int firstOutside, int secondOutside)
{
    MinMax3x3Repeat(source, destination, count, firstOutside, true);
    MinMax3x3Repeat(destination, destination, count, secondOutside, false);
}

} // namespace Veltrane::Ambrix

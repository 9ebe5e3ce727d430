#include "tools/gauging/gauges/ShapePlacement.h"

#include "controls/NumberText.h"
#include "shapes/EWorldShape.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

constexpr float kDefaultFieldSize = 512;

} // namespace

ShapePlacement PlaceInField(const EShape& shape, bool hasImage)
{
    const auto* world = dynamic_cast<const EWorldShape*>(shape.GetTopMother());
    float width = kDefaultFieldSize;
    float height = kDefaultFieldSize;
    if (world && hasImage)
    {
        width = world->GetFieldWidth();
        height = world->GetFieldHeight();
    }
    const bool raw = world && (world->GetCalibrationModes() & ECalibrationMode_Raw) != 0;
    return {raw ? world->SensorToLocal({width * 0.5f, height * 0.5f}) : EPoint(),
            RoundToNiceValue(0.25f * std::min(width, height))};
}

} // namespace Veltrane::TalvekStudio

#pragma once

#include "geometry/EPoint.h"

namespace Veltrane::Ambrix
{
class EShape;
}

namespace Veltrane::TalvekStudio
{

/// Where a new gauge or frame shape of a calibration window goes, in its mother's coordinates, and the size t from
/// which its dimensions follow.
struct ShapePlacement
{
    Ambrix::EPoint center;
    float size = 0;
};

/// The field is that of the world at the top of the shape's tree, or 512 x 512 while the calibration window has no
/// image. A raw world puts the shape in the middle of the field, a calibrated one at the world's origin. The size is
/// the nice value (1, 2 or 5 times a power of ten) nearest a quarter of the field's shorter side: 100 for 512 x 512.
ShapePlacement PlaceInField(const Ambrix::EShape& shape, bool hasImage);

} // namespace Veltrane::TalvekStudio

#pragma once

#include "geometry/ELine.h"
#include "shapes/EShape.h"

// What a gauge does with a search segment, which lies in the coordinates of its mother.

namespace Veltrane::Ambrix
{

/// The ends on the sensor, each coordinate rounded down, as the display shows them.
DeviceSegment FloorToPixels(const EShape& gauge, const ELine& segment);

/// The ends on the sensor, each coordinate rounded to the nearest pixel, halves away from zero: where every gauge
/// measures.
DeviceSegment RoundToPixels(const EShape& gauge, const ELine& segment);

/// True if the behaviour or the dragging mode lets the user move the ends of the segment.
bool HasEndHandles(const EShape& gauge);

/// The start and the end if they can be moved, then the centre.
std::vector<ShapeHandle> GetSegmentHandles(const EShape& gauge, const ELine& segment, bool hvConstraint);

/// Moves one of those handles to a position, as far as the gauge's behaviour and dragging mode allow.
void MoveSegmentHandle(const EShape& gauge, ELine& segment, EDragHandle handle, const EPoint& position);

} // namespace Veltrane::Ambrix

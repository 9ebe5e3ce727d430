#pragma once

#include "gauging/ETransition.h"
#include "shapes/EShape.h"

// The marks that all gauges draw. Lines and outlines take the current pen.

namespace Veltrane::Ambrix
{

void DrawDiagonalCross(EDrawAdapter& adapter, DevicePoint position);
void DrawUprightCross(EDrawAdapter& adapter, DevicePoint position);

/// A black disc, smaller than the handles of a shape.
void DrawToleranceHandle(EDrawAdapter& adapter, DevicePoint position);

/// A white box with the dark parts of a transition type in black, and an arrow from the start to the end. It lies
/// beside the band around a segment of the display.
void DrawPictogram(EDrawAdapter& adapter, DeviceSegment segment, uint32_t thickness, ETransitionType type,
                   ERGBColor arrowColor);

/// The four sides of a band around a segment of the display. Half its width is given at the zoom of either axis.
void DrawBandOutline(EDrawAdapter& adapter, DeviceSegment path, double halfWidthX, double halfWidthY);

/// Draws what a transition samples along a segment in the coordinates of a gauge's mother: a line, or the outline of
/// a thick band. Returns the ends of the segment on the display.
DeviceSegment DrawSearchPath(EDrawAdapter& adapter, const EShape& gauge, const ETransition& transition,
                             const ELine& segment);

/// Likewise, as a rectangle of the transition's thickness around the displayed segment. Draws nothing if the two ends
/// show at one pixel.
void DrawPerpendicularBand(EDrawAdapter& adapter, const EShape& gauge, const ETransition& transition,
                           const ELine& segment);

} // namespace Veltrane::Ambrix

#pragma once

#include "gauging/ELineGauge.h"
#include "matrixcode/EMatrixCodeTypes.h"
#include "matrixcode/internal/images/ImageOperations.h"

// The gauges with which the sides of a candidate are measured. They take their threshold from its dark and light mean.

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// The transition from background to ink. Either edge if the contrast is unknown.
ETransitionType EdgeIntoInk(EMatrixCodeContrastMode contrast);

uint32_t GaugeThreshold(const GreySplit& grey);

/// The transitions along a segment that is lengthened or shortened about its middle to the length plus a margin.
std::vector<Point> FindTransitions(const EROIBW8& image, const Segment& along, float length, ETransitionType type,
                                   int thickness, const GreySplit& grey);

/// Sets a gauge to fit the first edge that it meets from the outside of a side, at every other pixel.
void SetUpSideGauge(ELineGauge& gauge, ETransitionType type, int thickness, const GreySplit& grey);

/// Lays it on a line that lies some pixels inside the side. It searches from a margin outside the side.
void PlaceSideGauge(ELineGauge& gauge, const Segment& line, float inset);

std::vector<Point> ValidSamples(const ELineGauge& gauge);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

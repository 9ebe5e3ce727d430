#pragma once

#include "matrixcode/internal/sides/SideFit.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// The corner where the timing sides meet may have no ink, and is then often found too far inside. This swings each
/// timing side outward about its other end, and leaves the corner where the side has the strongest edges.
void AlignFreeCorners(const PixelView& image, Quad& corners, const SideFit& fit);

/// The centres of the modules along the timing sides, from M towards T and from M towards F.
using ModulePositions = std::array<std::vector<Point>, 2>;

struct TimingMeasurement
{
    ModulePositions positions;

    /// The size that was expected, or the one that the numbers of modules suggest.
    ELogicalSize size = ELogicalSize_Unknown;
};

TimingMeasurement MeasureTimingSides(const EROIBW8& image, const MatrixCodeCandidate& candidate, const SideFit& fit,
                                     ELogicalSize size, EMatrixCodeContrastMode contrast);

/// The centres of the modules from edges that are two modules apart. The edges were measured in both directions, and
/// those whose number suits the count better are used. The centres run in the forward direction.
std::vector<Point> ModuleCentresFromEdges(const std::vector<Point>& forward, const std::vector<Point>& backward,
                                          int moduleCount);

/// Whether a size, if it is known, suits sides whose lengths have this ratio of the shorter to the longer.
bool SuitsSideRatio(ELogicalSize size, float ratio, float rectangleTolerance);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#pragma once

#include "blob/coded/ComponentTable.h"
#include "geometry/EPoint.h"

namespace Veltrane::Ambrix
{

/// The hull of the centres of the pixels, anticlockwise on the screen. A pixel has one vertex, a line two.
std::vector<EPoint> ConvexHullOfRuns(const RunChain& runs);

} // namespace Veltrane::Ambrix

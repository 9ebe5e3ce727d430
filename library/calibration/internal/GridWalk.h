#pragma once

#include "calibration/ELandmark.h"

#include <span>
#include <vector>

// Finds the rows and columns among the sensor points of landmarks.

namespace Veltrane::Ambrix
{

/// For each landmark, in ascending order, those that share an edge of the Delaunay triangulation with it.
using NeighbourTable = std::vector<std::vector<int>>;

/// Throws EError_BadLandmarkLayout unless the points span the plane.
NeighbourTable BuildNeighbourTable(std::span<const ELandmark> landmarks);

/// The first one among equals. One landmark may be left out.
int FindNearestLandmark(std::span<const ELandmark> landmarks, const EPoint& point, int except = ELandmark::kNone);

/// Replaces the world points and the links of all landmarks. The start lies at the origin, and the pitch is what a
/// step to the right adds to X and a step down to Y. Returns the number of landmarks that the walk reached.
int WalkGrid(std::span<ELandmark> landmarks, const NeighbourTable& neighbours, int start, const EPoint& origin,
             const EPoint& pitch);

} // namespace Veltrane::Ambrix

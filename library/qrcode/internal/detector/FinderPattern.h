#pragma once

#include "geometry/EPoint.h"
#include "qrcode/internal/FinderModules.h"
#include "qrcode/internal/detector/FinderRun.h"

#include <span>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// A place where a row's run and a column's run cross at their centres. It need not be a true finder pattern.
struct FinderPattern
{
    // Means over the crossings. The sizes are the lengths of the runs.
    EPoint centre;
    float sizeX = 0;
    float sizeY = 0;

    // Those of the first crossing.
    FinderRun rowRun;
    FinderRun columnRun;

    int count = 1; ///< Of the crossings.

    bool IsInverted() const { return rowRun.inverted; }

    /// The length of a module along a row and along a column.
    EPoint ModuleSize() const { return EPoint(rowRun.Length(), columnRun.Length()) / kFinderModules; }
};

/// The crossings of runs that have one polarity and whose lengths are in a ratio of at least minIsotropy. The column
/// runs must be in the order of their columns.
std::vector<FinderPattern> CrossRuns(std::span<const FinderRun> rowRuns, std::span<const FinderRun> columnRuns,
                                     float minIsotropy);

/// Merges each crossing into every earlier pattern that has nearly its size and place, or else starts a new one.
std::vector<FinderPattern> MergeCrossings(std::span<const FinderPattern> crossings);

} // namespace Veltrane::Ambrix::ZarnQRCode

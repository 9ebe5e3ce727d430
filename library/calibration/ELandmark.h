#pragma once

#include "geometry/EPoint.h"

#include <array>

namespace Veltrane::Ambrix
{

/// A point that was found in the image and whose place in the world may be known.
struct ELandmark
{
    /// The index that names no landmark.
    static constexpr int kNone = -1;

    EPoint SensorPoint;

    /// Equal to the sensor point while it is not known.
    EPoint WorldPoint;
    bool IsWorldPointKnown = false;

    /// The indices of the next dots of a grid towards +x, +y, -x and -y.
    std::array<int, 4> Neighbours{kNone, kNone, kNone, kNone};

    /// What becomes of an index, or of kNone, when a landmark is taken out of the list.
    static constexpr int IndexAfterRemoval(int index, int removed)
    {
        return index == removed ? kNone : index - (index > removed);
    }
};

} // namespace Veltrane::Ambrix

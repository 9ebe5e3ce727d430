#pragma once

#include "geometry/ArcFrame.h"

// Where arranged daughters go.

namespace Veltrane::Ambrix
{

/// From -1 for the first of a count to +1 for the last. A single one lies in the middle.
inline float SpreadEvenly(int64_t index, int64_t count)
{
    return count < 2 ? 0 : static_cast<float>(2 * index) / static_cast<float>(count - 1) - 1;
}

/// The direction, in radians from the start of a span. A full turn does not repeat its first direction at its end.
inline float SpreadOverSpan(const ArcFrame& span, int index, int count)
{
    const int gaps = span.IsFullTurn() ? count : count - 1;
    return gaps < 1 ? 0 : span.GetAmplitudeRadians() * static_cast<float>(index) / static_cast<float>(gaps);
}

} // namespace Veltrane::Ambrix

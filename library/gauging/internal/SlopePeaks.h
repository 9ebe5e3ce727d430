#pragma once

#include "gauging/internal/SlopeRuns.h"

namespace Veltrane::Ambrix
{

/// Of the magnitudes of a run's slopes.
struct RunMeasures
{
    float area = 0;
    float peak = 0;     ///< The height of the highest.
    float position = 0; ///< As an index of the slopes, with a fraction.
};

/// A run lies at its highest peak if that is its only one, or on request; otherwise at its centroid.
RunMeasures MeasureRun(Slopes slopes, const SlopeRun& run, bool alwaysAtPeak);

} // namespace Veltrane::Ambrix

#pragma once

#include "matrixcode/internal/location/MatrixCodeCandidate.h"

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// The smallest symbol has nine modules to a side, so its border lies within this share of its width.
constexpr float kDeepestBorder = 1.f / 9;

/// Which sides of a candidate look like solid bars, and which like clock tracks.
struct SideFit
{
    /// From the straightest side to the most ragged. The last two are the timing sides.
    std::array<int, kNumSides> order{0, 1, 2, 3};

    /// What the grey just inside the solid bars suggests. It is measured only if the search leaves it open.
    EMatrixCodeContrastMode contrast = EMatrixCodeContrastMode_Unknown;

    bool IsTimingSide(int side) const { return Cyclic(side) == order[2] || Cyclic(side) == order[3]; }

    /// The first one that follows a solid bar. In a symbol the other timing side comes next.
    int FirstTimingSide() const;
};

/// Fits a line to the outermost edge of each side.
SideFit FitCandidateSides(const EROIBW8& image, const MatrixCodeCandidate& candidate, const ReadContext& context);

/// Whether just inside at least one side there are as many transitions as the shortest clock track has: 2 pixels in,
/// or else 1 pixel inside a side that the fit took for a clock track, where a clock track of modules of 2 pixels lies.
bool CheckTimingSidesByPointGauge(const EROIBW8& image, const MatrixCodeCandidate& candidate, const SideFit& fit);

/// The same check for the given first timing side.
bool ShowsClockTransitions(const EROIBW8& image, const MatrixCodeCandidate& candidate, int firstTimingSide);

} // namespace Veltrane::Ambrix::ZarnMatrixCode

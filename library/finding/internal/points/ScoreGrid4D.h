#pragma once

#include "core/engine/PeakFit.h"
#include "finding/internal/Candidates.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// The scores of a pose and of its neighbours, one step away in X, Y, angle and scale.
class ScoreGrid4D
{
public:
    ScoreGrid4D() { m_cells.fill(kNoScore); }

    /// A pose further away is ignored.
    void Set(int dx, int dy, int dAngle, int dScale, float score)
    {
        if (std::max({std::abs(dx), std::abs(dy), std::abs(dAngle), std::abs(dScale)}) <= 1)
            m_cells[m_cells.size() / 2 + 27 * dx + 9 * dy + 3 * dAngle + dScale] = score;
    }

    /// Moves the candidate in the middle to the top of the parabolas through the scores.
    void RefinePeak4D(FindPositionCandidate& candidate) const
    {
        const Math::Peak peak = Math::FitPeak(m_cells, 4, kNoScore);
        candidate.ScaleIndex += peak.offsets[0];
        candidate.AngleIndex += peak.offsets[1];
        candidate.Y += peak.offsets[2];
        candidate.X += peak.offsets[3];
        candidate.Score = peak.value;
    }

private:
    std::array<float, 81> m_cells;
};

} // namespace Veltrane::Ambrix::ZarnFind_Internals

#pragma once

#include "core/EImage.h"
#include "matrixcode/MatrixCodeSearchParams.h"
#include "matrixcode/MatrixCodeSettings.h"
#include "matrixcode/internal/images/Strategies.h"

#include <optional>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

enum class Purpose
{
    Reading,
    Learning
};

constexpr EMatrixCodeContrastMode Opposite(EMatrixCodeContrastMode contrast)
{
    return contrast == EMatrixCodeContrastMode_BlackOnWhite ? EMatrixCodeContrastMode_WhiteOnBlack
                                                            : EMatrixCodeContrastMode_BlackOnWhite;
}

constexpr EMatrixCodeContrastMode ContrastOf(bool lightInk)
{
    return lightInk ? EMatrixCodeContrastMode_WhiteOnBlack : EMatrixCodeContrastMode_BlackOnWhite;
}

/// What all stages of one read share, and none changes. The clock of the time-out starts when it is made.
class ReadContext
{
public:
    /// Throws the errors of a read's arguments.
    ReadContext(const EROIBW8& searched, const MatrixCodeSettings& readerSettings,
                const MatrixCodeSearchParams& searchParams, Purpose purpose);

    const EROIBW8& roi;
    const MatrixCodeSettings& settings;
    const MatrixCodeSearchParams& params;

    /// Throws EError_TimeoutReached.
    void CheckTimeOut() const { m_timer.Check(settings.timeOut_); }

    /// The contrast to look for in the prepared image. Nothing if both are open.
    std::optional<EMatrixCodeContrastMode> WorkingContrast() const { return m_workingContrast; }

    /// A list of more than one value tries both. What was decoded is still checked against it.
    bool Tries(EFlipping flipping) const
    {
        return params.Flippings.GetCount() > 1 || params.Flippings.Contains(flipping);
    }

    /// Whether the search parameters leave enough sizes open for guessing at others to be worth its time.
    bool AllowsManySizes() const { return params.LogicalSizes.GetCount() > kFewSizes; }

    /// The score from which a size hypothesis is sampled at its corners.
    float AcceptanceScore() const { return settings.minCandidateProba_ * (m_purpose == Purpose::Learning ? 1 : 0.5f); }

private:
    static constexpr int kFewSizes = 4;

    Purpose m_purpose;
    std::optional<EMatrixCodeContrastMode> m_workingContrast;
    TimeoutTimer m_timer;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode

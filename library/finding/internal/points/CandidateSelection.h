#pragma once

#include "finding/internal/Candidates.h"

#include <limits>

// Which candidates go on to the next level, and in what order.
//
// Only equal candidates tie in CompareCandidateScores, so the best few, sorted, are the first few of a full sort,
// however they were picked: a selection sorts no more of the list than it keeps.

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// The poses that the scan of the coarsest level accepts, and the best of the others. A store keeps only those that the
/// selection could take; a long list ends at the first clear step down in score, or at half of the best.
class ScannedCandidates
{
public:
    /// The selection keeps this many more than are wanted while the scores fall by no more than kClearStep each.
    static constexpr size_t kSpare = 20;
    static constexpr float kClearStep = 0.02f;

    explicit ScannedCandidates(size_t wanted) : m_wanted(wanted) {}

    void Add(const FindPositionCandidate& candidate);

    /// The wanted number, and any more that reach acceptRatio times the weakest score, best first.
    Candidates Select(float acceptRatio) &&;

private:
    /// Drops the candidates below half of the best score so far, except the best of them that the selection might
    /// still need.
    void Compact();

    size_t m_wanted;
    size_t m_count = 0; ///< Of every candidate added, stored or not.
    float m_best = -std::numeric_limits<float>::infinity();
    float m_weakest = std::numeric_limits<float>::infinity();
    float m_dropBelow = -std::numeric_limits<float>::infinity(); ///< Candidates below this score are worse than enough
                                                                 ///< of those already kept.

    // Bounded by kFirstCompaction, or by twice what the last compaction kept: every score from half of the best up, and
    // wanted + kSpare more.
    Candidates m_store;
    size_t m_compactAt = kFirstCompaction;
    static constexpr size_t kFirstCompaction = 4096;
};

/// Keeps the wanted number of the climbed candidates, best first and each once, and above the finest level any more
/// that score nearly as well as the last of them: a candidate that is one step off could still beat it.
void SelectClimbed(Candidates& candidates, size_t wanted, int level, float acceptRatio);

} // namespace Veltrane::Ambrix::ZarnFind_Internals

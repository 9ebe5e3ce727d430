#include "finding/internal/points/CandidateSelection.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

size_t CountScoresFrom(const Candidates& candidates, float lowest)
{
    return std::count_if(candidates.begin(), candidates.end(),
                         [lowest](const FindPositionCandidate& candidate) { return candidate.Score >= lowest; });
}

/// Keeps the best, best first.
void KeepSortedBest(Candidates& candidates, size_t count)
{
    const auto last = candidates.begin() + static_cast<ptrdiff_t>(std::min(count, candidates.size()));
    if (last != candidates.end())
        std::nth_element(candidates.begin(), last, candidates.end(), CompareCandidateScores());
    candidates.erase(last, candidates.end());
    std::sort(candidates.begin(), candidates.end(), CompareCandidateScores());
}

/// Keeps the first of each set of equal candidates, in no particular order.
void DropCopies(Candidates& candidates)
{
    // Open addressing on the fields' bits, where a zero of either sign is one value, as it is for the comparison.
    const auto hash = [](const FindPositionCandidate& candidate) {
        uint64_t seed = 0xcbf29ce484222325;
        for (const float field :
             {candidate.X, candidate.Y, candidate.AngleIndex, candidate.ScaleIndex, candidate.Score})
            seed = (seed ^ std::bit_cast<uint32_t>(field + 0.0f)) * 0x100000001b3;
        return static_cast<size_t>(seed ^ seed >> 29);
    };
    constexpr uint32_t kFree = UINT32_MAX;
    std::vector<uint32_t> slots(std::bit_ceil(2 * candidates.size() + 1), kFree); // bounded by 4 x the candidates
    const size_t mask = slots.size() - 1;
    size_t kept = 0;
    for (const FindPositionCandidate& candidate : candidates)
    {
        size_t slot = hash(candidate) & mask;
        while (slots[slot] != kFree && !(candidates[slots[slot]] == candidate))
            slot = (slot + 1) & mask;
        if (slots[slot] == kFree)
        {
            slots[slot] = static_cast<uint32_t>(kept);
            candidates[kept++] = candidate;
        }
    }
    candidates.resize(kept);
}

/// Keeps the wanted number of sorted candidates, and any more that reach a score.
void KeepBest(Candidates& candidates, size_t wanted, float alsoFrom)
{
    size_t kept = std::min(wanted, candidates.size());
    while (kept < candidates.size() && candidates[kept].Score >= alsoFrom)
        ++kept;
    candidates.resize(kept);
}

} // namespace

void ScannedCandidates::Add(const FindPositionCandidate& candidate)
{
    ++m_count;
    m_best = std::max(m_best, candidate.Score);
    m_weakest = std::min(m_weakest, candidate.Score);
    if (candidate.Score < m_dropBelow)
        return;
    m_store.push_back(candidate);
    if (m_store.size() >= m_compactAt)
        Compact();
}

void ScannedCandidates::Compact()
{
    // Of the scores below half the best, only the first wanted + kSpare can be kept.
    const size_t spare = m_wanted + kSpare;
    const float half = 0.5f * m_best;
    const auto below = std::partition(m_store.begin(), m_store.end(), [half](const FindPositionCandidate& candidate) {
        return candidate.Score >= half;
    });
    if (m_store.end() - below > static_cast<ptrdiff_t>(spare))
    {
        const auto weakestKept = below + static_cast<ptrdiff_t>(spare - 1);
        std::nth_element(below, weakestKept, m_store.end(), CompareCandidateScores());
        m_dropBelow = std::max(m_dropBelow, weakestKept->Score);
        m_store.erase(weakestKept + 1, m_store.end());
    }
    m_compactAt = std::max(kFirstCompaction, 2 * m_store.size());
}

Candidates ScannedCandidates::Select(float acceptRatio) &&
{
    if (m_count == 0)
        return {};

    // What the rules below keep of the whole sorted list, and what they look at to stop, counted on the store: it holds
    // the best of every candidate, as many as that could be.
    const float threshold = acceptRatio * m_weakest, half = 0.5f * m_best;
    size_t needed = std::max(std::min(m_wanted, m_count), CountScoresFrom(m_store, threshold));
    if (needed > m_wanted + kSpare)
        needed = std::min(needed, std::max(m_wanted + kSpare, CountScoresFrom(m_store, half)));

    Candidates candidates = std::move(m_store);
    KeepSortedBest(candidates, needed);
    KeepBest(candidates, m_wanted, threshold);

    size_t kept = std::min(m_wanted + kSpare, candidates.size());
    while (kept < candidates.size() && candidates[kept - 1].Score - candidates[kept].Score <= kClearStep &&
           candidates[kept].Score >= half)
        ++kept;
    candidates.resize(kept);
    return candidates;
}

void SelectClimbed(Candidates& candidates, size_t wanted, int level, float acceptRatio)
{
    DropCopies(candidates);
    const size_t kept = std::min(wanted, candidates.size());
    if (level > 0 && kept > 0)
    {
        // The last of the kept, and the rest that reach its score times the ratio.
        const auto last = candidates.begin() + static_cast<ptrdiff_t>(kept - 1);
        std::nth_element(candidates.begin(), last, candidates.end(), CompareCandidateScores());
        const float alsoFrom = acceptRatio * last->Score;
        candidates.erase(
            std::partition(last + 1, candidates.end(),
                           [alsoFrom](const FindPositionCandidate& candidate) { return candidate.Score >= alsoFrom; }),
            candidates.end());
        std::sort(candidates.begin(), candidates.end(), CompareCandidateScores());
    }
    else
    {
        KeepSortedBest(candidates, kept);
    }
    DropScoresBelow(candidates, -1);
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

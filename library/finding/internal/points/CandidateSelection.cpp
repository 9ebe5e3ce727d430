#include "finding/internal/points/CandidateSelection.h"

#include <algorithm>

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

/// Sorts candidates to the front, each once, until count of them lead or the list ends; the rest follow in no order.
/// The first `sorted` lead already, and none of the rest is better. Gives how many lead.
size_t SortDistinctBest(Candidates& candidates, size_t sorted, size_t count)
{
    while (sorted < count && sorted < candidates.size())
    {
        // At least what is missing, and more each time.
        const size_t chunk = std::min(candidates.size() - sorted, std::max(count - sorted, sorted));
        const auto first = candidates.begin() + static_cast<ptrdiff_t>(sorted);
        const auto last = first + static_cast<ptrdiff_t>(chunk);
        if (last != candidates.end())
            std::nth_element(first, last, candidates.end(), CompareCandidateScores());
        std::sort(first, last, CompareCandidateScores());

        // A copy can only be of the last one that led, as none of the rest is better.
        const auto distinctEnd = std::unique(sorted > 0 ? first - 1 : first, last);
        const auto copies = last - distinctEnd, rest = candidates.end() - last;
        std::move(candidates.end() - std::min(copies, rest), candidates.end(), distinctEnd);
        candidates.resize(candidates.size() - static_cast<size_t>(copies));
        sorted = static_cast<size_t>(distinctEnd - candidates.begin());
    }
    return sorted;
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
    size_t sorted = SortDistinctBest(candidates, 0, wanted);
    const size_t kept = std::min(wanted, sorted);
    if (level > 0 && kept > 0)
    {
        // Copies count here too, so at least every distinct candidate that reaches the score is sorted.
        const float alsoFrom = acceptRatio * candidates[kept - 1].Score;
        sorted = SortDistinctBest(candidates, sorted, CountScoresFrom(candidates, alsoFrom));
        candidates.resize(sorted);
        KeepBest(candidates, kept, alsoFrom);
    }
    else
    {
        candidates.resize(kept);
    }
    DropScoresBelow(candidates, -1);
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

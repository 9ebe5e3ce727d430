#include "finding/internal/points/CandidateSelection.h"

#include <gtest/gtest.h>

#include <random>

using namespace Veltrane::Ambrix::ZarnFind_Internals;

namespace
{

/// Few scores and few poses, so that many candidates tie in score and some are copies. The scores fall in steps
/// smaller than the clear step, so a long list is cut at half of the best.
Candidates TiedCandidates(size_t count)
{
    std::mt19937 random(3);
    Candidates candidates;
    for (size_t index = 0; index < count; ++index)
    {
        const float score = index % 97 == 0 ? -1.5f : 0.05f + 0.005f * static_cast<float>(random() % 200);
        candidates.emplace_back(random() % 40, random() % 3, random() % 2, 0, score);
    }
    return candidates;
}

void KeepBest(Candidates& sorted, size_t wanted, float alsoFrom)
{
    size_t kept = std::min(wanted, sorted.size());
    while (kept < sorted.size() && sorted[kept].Score >= alsoFrom)
        ++kept;
    sorted.resize(kept);
}

/// The rules of the scan's selection, applied to every candidate after a full sort.
Candidates ScannedBySorting(Candidates candidates, size_t wanted, float acceptRatio)
{
    std::sort(candidates.begin(), candidates.end(), CompareCandidateScores());
    KeepBest(candidates, wanted, acceptRatio * candidates.back().Score);
    size_t kept = std::min(wanted + ScannedCandidates::kSpare, candidates.size());
    while (kept < candidates.size() &&
           candidates[kept - 1].Score - candidates[kept].Score <= ScannedCandidates::kClearStep &&
           candidates[kept].Score >= 0.5f * candidates[0].Score)
        ++kept;
    candidates.resize(kept);
    return candidates;
}

Candidates ClimbedBySorting(Candidates candidates, size_t wanted, int level, float acceptRatio)
{
    std::sort(candidates.begin(), candidates.end(), CompareCandidateScores());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    const size_t kept = std::min(wanted, candidates.size());
    KeepBest(candidates, kept, level > 0 && kept > 0 ? acceptRatio * candidates[kept - 1].Score : INFINITY);
    std::erase_if(candidates, [](const FindPositionCandidate& candidate) { return candidate.Score < -1; });
    return candidates;
}

// Enough candidates for the scan's store to drop some, of which the selections sort only the few that they keep.
TEST(CandidateSelection, KeepsWhatAFullSortKeepsInItsOrder)
{
    const Candidates all = TiedCandidates(12000);
    // Acceptance from every score, from some and from none; nothing wanted, one, and more than there are.
    const std::pair<size_t, float> cases[] = {{0, 0.3f},   {1, -0.3f},  {1, -1},      {7, 0.3f},
                                              {40, -0.6f}, {200, 0.3f}, {50000, 0.3f}};
    for (const auto& [wanted, ratio] : cases)
    {
        SCOPED_TRACE(testing::Message() << wanted << " wanted, accept ratio " << ratio);
        ScannedCandidates scanned(wanted);
        for (const FindPositionCandidate& candidate : all)
            scanned.Add(candidate);
        EXPECT_EQ(std::move(scanned).Select(ratio), ScannedBySorting(all, wanted, ratio));

        for (const int level : {0, 2})
        {
            Candidates climbed = all;
            SelectClimbed(climbed, wanted, level, 0.9f);
            EXPECT_EQ(climbed, ClimbedBySorting(all, wanted, level, 0.9f));
        }
    }
}

} // namespace

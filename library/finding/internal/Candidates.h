#pragma once

#include "finding/internal/Placement.h"
#include "finding/internal/SearchRanges.h"

#include <queue>
#include <tuple>
#include <vector>

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// The score of a pose that was not tried.
constexpr float kNoScore = -2147483648.0f;

/// A pose on one level of the pyramid. The numbers are whole until they are refined on the finest.
struct FindPositionCandidate
{
    float X = 0; ///< Where the model's pivot lies.
    float Y = 0;
    float AngleIndex = 0;
    float ScaleIndex = 0;
    float Score = kNoScore;

    FindPositionCandidate() = default;
    FindPositionCandidate(int x, int y, int angleIndex, int scaleIndex, float score)
        : X(static_cast<float>(x)), Y(static_cast<float>(y)), AngleIndex(static_cast<float>(angleIndex)),
          ScaleIndex(static_cast<float>(scaleIndex)), Score(score)
    {
    }

    int Column() const { return TruncateToInt(X); }
    int Row() const { return TruncateToInt(Y); }

    friend bool operator==(const FindPositionCandidate&, const FindPositionCandidate&) = default;
};

using Candidates = std::vector<FindPositionCandidate>;

/// Best first. Equal scores go by pose, which makes neighbours of the candidates that climbed the same peak.
struct CompareCandidateScores
{
    bool operator()(const FindPositionCandidate& a, const FindPositionCandidate& b) const
    {
        return std::tie(b.Score, a.Y, a.X, a.AngleIndex, a.ScaleIndex) <
               std::tie(a.Score, b.Y, b.X, b.AngleIndex, b.ScaleIndex);
    }
};

inline void SortByScore(Candidates& candidates)
{
    std::sort(candidates.begin(), candidates.end(), CompareCandidateScores());
}

inline void DropScoresBelow(Candidates& candidates, float lowest)
{
    std::erase_if(candidates, [lowest](const FindPositionCandidate& candidate) { return candidate.Score < lowest; });
}

/// Keeps the best of the candidates that it is offered.
class CandidateQueue
{
public:
    explicit CandidateQueue(size_t capacity) : m_capacity(capacity) {}

    bool WouldKeep(float score) const
    {
        return m_capacity > 0 && (m_weakestFirst.size() < m_capacity || score > m_weakestFirst.top().Score);
    }

    void Offer(const FindPositionCandidate& candidate)
    {
        if (!WouldKeep(candidate.Score))
            return;
        m_weakestFirst.push(candidate);
        PopExcess();
    }

    /// Gives up one place, if it has any.
    void Shrink()
    {
        m_capacity -= m_capacity > 0;
        PopExcess();
    }

    template <class Store>
    void DrainInto(Store& store)
    {
        for (; !m_weakestFirst.empty(); m_weakestFirst.pop())
            store.Add(m_weakestFirst.top());
    }

private:
    void PopExcess()
    {
        if (m_weakestFirst.size() > m_capacity)
            m_weakestFirst.pop();
    }

    size_t m_capacity;
    // Bounded by the capacity, which is at most the wanted number of instances.
    std::priority_queue<FindPositionCandidate, Candidates, CompareCandidateScores> m_weakestFirst;
};

/// The candidates of the finest level, best first, with the steps that their indices count.
struct SearchResult
{
    Candidates candidates;
    PoseSteps angles;
    PoseSteps scales{.start = 1};

    /// Takes points from the model's pivot to the searched ROI.
    Placement PlacementOf(size_t index) const
    {
        const FindPositionCandidate& pose = candidates[index];
        return Placement({pose.X, pose.Y}, angles.At(pose.AngleIndex), scales.At(pose.ScaleIndex));
    }
};

} // namespace Veltrane::Ambrix::ZarnFind_Internals

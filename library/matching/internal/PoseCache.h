#pragma once

#include "matching/internal/EMatcherPattern.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Veltrane::Ambrix::ZarnMatch
{

/// The patterns of the poses that the search of one level has sampled, with their scores at the places that were tried.
/// The neighbourhoods of nearby candidates share most of their poses and places, and so sample and score each once.
/// A pose is known by the bits of its angle and scales: the same bits give the same pattern, and a pose that differs
/// in the last bit is sampled afresh.
class PoseCache
{
public:
    /// A sampled pose.
    class Entry
    {
    public:
        Entry(const PyramidLevel& level, const Pose& pose, const EMatcherSettings& settings)
            : pattern(level, pose, settings)
        {
        }

        /// As the pattern scores the place, once.
        Score ScoreAt(int x, int y);

        /// The same, scoring the place's whole row in vectors where it is not known yet: for the neighbours of the
        /// candidates of a scan, which try most places of a small search.
        Score ScoreInRow(int x, int y);

        /// The scores of a row's places from the left, scored once; empty where the places are too many to remember.
        std::span<const Score> Row(int y);

        const EMatcherPattern pattern;

    private:
        /// The index of the place, or -1 where the place has no score or the places are too many to remember.
        int64_t IndexOf(int x, int y);

        /// By place, row after row; allocated when first needed, and never for more than kMostRememberedPlaces.
        std::vector<Score> m_scores;
        std::vector<bool> m_known;
        std::vector<bool> m_rowKnown;
        std::vector<Score> m_row;
        std::vector<ImageSums> m_sums; ///< Room for the row's sums.
    };

    std::shared_ptr<Entry> Find(const PyramidLevel& level, const Pose& pose, const EMatcherSettings& settings);

private:
    using Key = std::array<uint32_t, 3>;

    /// The cache is emptied before it holds more poses than this or more samples than kMostSamples, which bounds it
    /// at about a megabyte whatever the search; the entries that neighbourhoods still use live on with them.
    static constexpr size_t kMostPoses = 64;
    static constexpr size_t kMostSamples = size_t{1} << 18;

    std::map<Key, std::shared_ptr<Entry>> m_entries;
    size_t m_samples = 0;
};

} // namespace Veltrane::Ambrix::ZarnMatch

#pragma once

#include "matching/internal/EMatcherPattern.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <utility>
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
    /// Room for scoring a row, shared by the entries of a cache, which score one row at a time.
    struct RowWork
    {
        std::vector<Score> scores;
        std::vector<ImageSums> sums;
    };

    /// A score, once it is known.
    struct KnownScore : Score
    {
        bool known = false;
    };

    /// The room that patterns no longer used hand on to those posed after them, a few of them and at most 64 kB: the
    /// cache lives on from one search to the next on its thread, and a megabyte kept there raised the peak of a process
    /// that reads many sheets by as much, for no time saved.
    class Spares
    {
    public:
        Spares() { m_rooms.reserve(kMostRooms); }

        EMatcherPattern::Room Take()
        {
            if (m_rooms.empty())
                return {};
            EMatcherPattern::Room room = std::move(m_rooms.back());
            m_rooms.pop_back();
            m_bytes -= Bytes(room);
            return room;
        }

        /// Keeps the room, or frees it when there is enough already. Never allocates.
        void Give(EMatcherPattern::Room room) noexcept
        {
            if (m_rooms.size() < kMostRooms && m_bytes + Bytes(room) <= kMostBytes)
            {
                m_bytes += Bytes(room);
                m_rooms.push_back(std::move(room));
            }
        }

    private:
        static constexpr size_t kMostRooms = 8;
        static constexpr size_t kMostBytes = size_t{1} << 16;

        static size_t Bytes(const EMatcherPattern::Room& room)
        {
            return room.runs.capacity() * sizeof(SampleRun) + room.samples.capacity() * sizeof(int16_t);
        }

        std::vector<EMatcherPattern::Room> m_rooms;
        size_t m_bytes = 0;
    };

    /// A sampled pose.
    class Entry
    {
    public:
        Entry(const PyramidLevel& level, const Pose& pose, const EMatcherSettings& settings, RowWork& work,
              Spares& spares)
            : pattern(level, pose, settings, spares.Take()), m_places(pattern.Places()), m_work(work), m_spares(spares),
              m_count(int64_t{std::max(m_places.width, 0)} * std::max(m_places.height, 0)),
              m_remembers(m_count > 0 && m_count <= kMostRememberedPlaces)
        {
        }

        ~Entry() { m_spares.Give(pattern.TakeRoom()); }

        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

        /// As the pattern scores the place, once.
        Score ScoreAt(int x, int y)
        {
            const int64_t index = IndexOf(x, y);
            if (index < 0)
                return pattern.ScoreAt(x, y);
            KnownScore& score = m_scores[size_t(index)];
            if (!score.known)
                score = {pattern.ScoreAt(x, y), true};
            return score;
        }

        /// The scores of a row's places from the left, scored once; empty where the places are too many to remember.
        std::span<const KnownScore> Row(int y)
        {
            const auto row = static_cast<uint32_t>(y - m_places.top);
            if (!m_remembers || row >= static_cast<uint32_t>(m_places.height))
                return {};
            if (m_scores.empty())
                Remember();
            const std::span<KnownScore> scores(m_scores.data() + size_t(row) * size_t(m_places.width),
                                               size_t(m_places.width));
            if (bool& known = m_scores[size_t(m_count) + row].known; !known)
            {
                ScoreRow(y, scores);
                known = true;
            }
            return scores;
        }

        /// Not to be changed but by the entry, which hands its room on when it goes.
        EMatcherPattern pattern;

    private:
        /// A pose's scores take twelve bytes a place: beyond this many places the few that a climb or a comparison
        /// with neighbours tries are not worth scoring whole rows, nor a table of them all.
        static constexpr int64_t kMostRememberedPlaces = 1024;

        /// The index of the place, or -1 where the place has no score or the places are too many to remember.
        int64_t IndexOf(int x, int y)
        {
            if (!m_remembers || x < m_places.left || y < m_places.top || x >= m_places.Right() ||
                y >= m_places.Bottom())
                return -1;
            if (m_scores.empty())
                Remember();
            return int64_t{y - m_places.top} * m_places.width + (x - m_places.left);
        }

        /// Sizes the table at the first look-up.
        void Remember();
        void ScoreRow(int y, std::span<KnownScore> scores);

        const DeviceRect m_places;
        RowWork& m_work;
        Spares& m_spares;
        const int64_t m_count; ///< Of places.
        const bool m_remembers;
        /// By place, row after row, then one for each row, which is known once the whole row is; allocated when first
        /// needed, and never for more than kMostRememberedPlaces.
        std::vector<KnownScore> m_scores;
    };

    std::shared_ptr<Entry> Find(const PyramidLevel& level, const Pose& pose, const EMatcherSettings& settings);

    /// Forgets the poses, for the search of another level, and keeps the room.
    void Clear()
    {
        m_entries.clear();
        m_samples = 0;
    }

private:
    using Key = std::array<uint32_t, 3>;

    /// The cache is emptied before it holds more poses than this or more samples than kMostSamples, which bounds it
    /// at about a megabyte whatever the search; the entries that neighbourhoods still use live on with them.
    static constexpr size_t kMostPoses = 64;
    static constexpr size_t kMostSamples = size_t{1} << 18;

    /// Before the entries, which hand their room on to it as they go.
    Spares m_spares;
    /// Few enough to be found by comparing their keys in turn.
    std::vector<std::pair<Key, std::shared_ptr<Entry>>> m_entries;
    size_t m_samples = 0;
    RowWork m_work;
};

} // namespace Veltrane::Ambrix::ZarnMatch

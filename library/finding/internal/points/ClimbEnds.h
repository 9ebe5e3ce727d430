#pragma once

#include "finding/internal/Candidates.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace Veltrane::Ambrix::ZarnFind_Internals
{

/// A place on a level, in pixels, and the indices of its steps of angle and scale.
struct Pose
{
    int x;
    int y;
    int angle;
    int scale;
};

/// Where the climbs that reached a pose ended. Open addressing on one word a slot: the pose in as many bits as the
/// level's ranges take, above the end. The slots are spread by their hash over tables that each grow on their own,
/// never more than three quarters full, so that a growth holds a copy of only a small part of the whole.
class ClimbEnds
{
public:
    ClimbEnds() = default;

    /// For the poses from `lowest` to `highest`, every field of the one at most that of the other, and at most `ends`
    /// ends. Poses beyond are not kept, nor any where the bits are too many: their climbs go on alone, to the same end.
    ClimbEnds(const Pose& lowest, const Pose& highest, size_t ends) : m_lowest(lowest)
    {
        m_spread = {Spread(lowest.x, highest.x), Spread(lowest.y, highest.y), Spread(lowest.angle, highest.angle),
                    Spread(lowest.scale, highest.scale)};
        // The scale lowest, then the angle, the row and the column.
        int bits = 0;
        for (size_t field = 4; field-- > 0;)
        {
            m_shift[field] = bits;
            bits += BitsFor(m_spread[field]);
        }
        m_endBits = BitsFor(ends);
        m_isKept = m_endBits < 64 && bits + m_endBits <= 64;
    }

    /// The end of the climbs that reached the pose, if any. Asked at every step of every climb.
    [[gnu::always_inline]] std::optional<uint32_t> Find(const Pose& pose) const
    {
        const std::optional<uint64_t> key = KeyOf(pose);
        if (!key)
            return std::nullopt;
        const uint64_t hash = HashOf(*key);
        const uint64_t slot = m_tables[TableOf(hash)].Slot(*key, hash, m_endBits);
        return slot == kFree ? std::nullopt : std::optional(static_cast<uint32_t>((slot & EndMask()) - 1));
    }

    const FindPositionCandidate& Peak(uint32_t end) const { return m_peaks[end]; }

    /// A new end, and the poses that led to it.
    void Add(std::span<const Pose> poses, const FindPositionCandidate& peak)
    {
        m_peaks.push_back(peak);
        Lead(poses, static_cast<uint32_t>(m_peaks.size() - 1));
    }

    /// New poses that lead to a known end.
    void Lead(std::span<const Pose> poses, uint32_t end)
    {
        if (uint64_t{end} >= EndMask())
            return;
        for (const Pose& pose : poses)
            if (const std::optional<uint64_t> key = KeyOf(pose))
            {
                const uint64_t hash = HashOf(*key);
                m_tables[TableOf(hash)].Put(*key << m_endBits | (end + 1), hash, m_endBits);
            }
    }

private:
    static constexpr uint64_t kFree = 0;
    static constexpr int kTableBits = 4;
    static constexpr size_t kFirstSlots = 64;

    /// The ends are kept one above their index, below the key.
    uint64_t EndMask() const { return (uint64_t{1} << m_endBits) - 1; }

    std::optional<uint64_t> KeyOf(const Pose& pose) const
    {
        // A field below its lowest wraps to beyond every spread.
        const uint64_t values[] = {Offset(pose.x, m_lowest.x), Offset(pose.y, m_lowest.y),
                                   Offset(pose.angle, m_lowest.angle), Offset(pose.scale, m_lowest.scale)};
        if (!m_isKept || values[0] > m_spread[0] || values[1] > m_spread[1] || values[2] > m_spread[2] ||
            values[3] > m_spread[3])
            return std::nullopt;
        return values[0] << m_shift[0] | values[1] << m_shift[1] | values[2] << m_shift[2] | values[3] << m_shift[3];
    }

    static uint64_t Offset(int value, int lowest) { return static_cast<uint64_t>(int64_t{value} - lowest); }
    static uint64_t Spread(int lowest, int highest) { return highest < lowest ? 0 : Offset(highest, lowest); }
    static int BitsFor(uint64_t spread) { return static_cast<int>(std::bit_width(spread)); }

    static uint64_t HashOf(uint64_t key) { return (key + 1) * 0x9e3779b97f4a7c15; }
    /// The highest bits of the hash pick the table, the lower ones the slot.
    static size_t TableOf(uint64_t hash) { return static_cast<size_t>(hash >> (64 - kTableBits)); }

    class Table
    {
    public:
        /// The slot that holds the key, or a free one.
        uint64_t Slot(uint64_t key, uint64_t hash, int endBits) const { return m_slots[Find(key, hash, endBits)]; }

        void Put(uint64_t slot, uint64_t hash, int endBits)
        {
            if (4 * (m_used + 1) > 3 * m_slots.size())
                Grow(endBits);
            uint64_t& at = m_slots[Find(slot >> endBits, hash, endBits)];
            m_used += at == kFree;
            at = slot;
        }

    private:
        size_t Find(uint64_t key, uint64_t hash, int endBits) const
        {
            const size_t mask = m_slots.size() - 1;
            size_t at = static_cast<size_t>(hash ^ hash >> 29) & mask;
            while (m_slots[at] != kFree && m_slots[at] >> endBits != key)
                at = (at + 1) & mask;
            return at;
        }

        void Grow(int endBits)
        {
            const std::vector<uint64_t> old = std::exchange(m_slots, std::vector<uint64_t>(2 * m_slots.size(), kFree));
            for (const uint64_t slot : old)
                if (slot != kFree)
                    m_slots[Find(slot >> endBits, HashOf(slot >> endBits), endBits)] = slot;
        }

        // Bounded by eight thirds of the poses that climbs moved to here, and four times them while it grows.
        std::vector<uint64_t> m_slots = std::vector<uint64_t>(kFirstSlots, kFree);
        size_t m_used = 0;
    };

    Pose m_lowest{};
    std::array<uint64_t, 4> m_spread{};
    std::array<int, 4> m_shift{};
    int m_endBits = 0;
    bool m_isKept = false;
    std::array<Table, size_t{1} << kTableBits> m_tables;
    std::vector<FindPositionCandidate> m_peaks; ///< Bounded by the climbs that ended where none had.
};

} // namespace Veltrane::Ambrix::ZarnFind_Internals

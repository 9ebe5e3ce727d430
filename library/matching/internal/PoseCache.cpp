#include "matching/internal/PoseCache.h"

#include <algorithm>
#include <bit>

namespace Veltrane::Ambrix::ZarnMatch
{
namespace
{

/// A pose's scores take twelve bytes a place: beyond this many places the few that a climb or a comparison with
/// neighbours tries are not worth scoring whole rows, nor a table of them all.
constexpr int64_t kMostRememberedPlaces = 1024;

} // namespace

int64_t PoseCache::Entry::IndexOf(int x, int y)
{
    const DeviceRect places = pattern.Places();
    if (x < places.left || y < places.top || x >= places.Right() || y >= places.Bottom())
        return -1;
    if (m_scores.empty())
    {
        const int64_t count = int64_t{places.width} * places.height;
        if (count > kMostRememberedPlaces)
            return -1;
        m_scores.resize(size_t(count));
        m_known.resize(size_t(count));
        m_rowKnown.resize(size_t(places.height));
    }
    return int64_t{y - places.top} * places.width + (x - places.left);
}

Score PoseCache::Entry::ScoreAt(int x, int y)
{
    const int64_t index = IndexOf(x, y);
    if (index < 0)
        return pattern.ScoreAt(x, y);
    if (!m_known[size_t(index)])
    {
        m_scores[size_t(index)] = pattern.ScoreAt(x, y);
        m_known[size_t(index)] = true;
    }
    return m_scores[size_t(index)];
}

Score PoseCache::Entry::ScoreInRow(int x, int y)
{
    const int64_t index = IndexOf(x, y);
    if (index < 0)
        return pattern.ScoreAt(x, y);
    if (!m_known[size_t(index)])
        Row(y);
    return m_scores[size_t(index)];
}

std::span<const Score> PoseCache::Entry::Row(int y)
{
    const DeviceRect places = pattern.Places();
    const int64_t first = IndexOf(places.left, y);
    if (first < 0)
        return {};
    const std::span<Score> scores = std::span(m_scores).subspan(size_t(first), size_t(places.width));
    if (!m_rowKnown[size_t(y - places.top)])
    {
        pattern.ScoreRow(y, m_row, m_sums);
        std::copy(m_row.begin(), m_row.end(), scores.begin());
        std::fill_n(m_known.begin() + first, places.width, true);
        m_rowKnown[size_t(y - places.top)] = true;
    }
    return scores;
}

std::shared_ptr<PoseCache::Entry> PoseCache::Find(const PyramidLevel& level, const Pose& pose,
                                                  const EMatcherSettings& settings)
{
    const Key key{std::bit_cast<uint32_t>(pose.angle), std::bit_cast<uint32_t>(pose.scaleX),
                  std::bit_cast<uint32_t>(pose.scaleY)};
    if (const auto known = m_entries.find(key); known != m_entries.end())
        return known->second;

    auto entry = std::make_shared<Entry>(level, pose, settings);
    if (m_entries.size() >= kMostPoses || m_samples + entry->pattern.SampleCount() > kMostSamples)
    {
        m_entries.clear();
        m_samples = 0;
    }
    m_samples += entry->pattern.SampleCount();
    return m_entries.emplace(key, std::move(entry)).first->second;
}

} // namespace Veltrane::Ambrix::ZarnMatch

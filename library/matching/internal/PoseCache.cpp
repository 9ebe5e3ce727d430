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

bool PoseCache::Entry::Remember()
{
    const int64_t count = int64_t{m_places.width} * m_places.height;
    if (count > kMostRememberedPlaces)
        return false;
    m_scores.resize(size_t(count + m_places.height));
    return true;
}

void PoseCache::Entry::ScoreRow(int y, std::span<KnownScore> scores)
{
    pattern.ScoreRow(y, m_work.scores, m_work.sums);
    std::transform(m_work.scores.begin(), m_work.scores.end(), scores.begin(), [](const Score& score) {
        return KnownScore{score, true};
    });
}

std::shared_ptr<PoseCache::Entry> PoseCache::Find(const PyramidLevel& level, const Pose& pose,
                                                  const EMatcherSettings& settings)
{
    const Key key{std::bit_cast<uint32_t>(pose.angle), std::bit_cast<uint32_t>(pose.scaleX),
                  std::bit_cast<uint32_t>(pose.scaleY)};
    for (const auto& [known, entry] : m_entries)
        if (known == key)
            return entry;

    auto entry = std::make_shared<Entry>(level, pose, settings, m_work);
    if (m_entries.size() >= kMostPoses || m_samples + entry->pattern.SampleCount() > kMostSamples)
    {
        m_entries.clear();
        m_samples = 0;
    }
    m_samples += entry->pattern.SampleCount();
    return m_entries.emplace_back(key, std::move(entry)).second;
}

} // namespace Veltrane::Ambrix::ZarnMatch

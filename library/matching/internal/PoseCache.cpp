#include "matching/internal/PoseCache.h"

#include <algorithm>
#include <bit>

namespace Veltrane::Ambrix::ZarnMatch
{

void PoseCache::Entry::Remember()
{
    m_scores.resize(size_t(m_count + m_places.height));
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

    auto entry = std::make_shared<Entry>(level, pose, settings, m_work, m_spares);
    if (m_entries.size() >= kMostPoses || m_samples + entry->pattern.SampleCount() > kMostSamples)
    {
        m_entries.clear();
        m_samples = 0;
    }
    m_samples += entry->pattern.SampleCount();
    return m_entries.emplace_back(key, std::move(entry)).second;
}

} // namespace Veltrane::Ambrix::ZarnMatch

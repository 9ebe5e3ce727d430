#include "matching/internal/PoseCache.h"

#include <bit>

namespace Veltrane::Ambrix::ZarnMatch
{
namespace
{

/// A pose's scores take some twelve bytes a place: beyond this many places the few that a climb or a comparison with
/// neighbours tries are not worth a table of them all.
constexpr int64_t kMostRememberedPlaces = 1024;

} // namespace

std::optional<Score>* PoseCache::Entry::Slot(int x, int y)
{
    const DeviceRect places = pattern.Places();
    if (x < places.left || y < places.top || x >= places.Right() || y >= places.Bottom())
        return nullptr;
    if (m_scores.empty())
    {
        if (int64_t{places.width} * places.height > kMostRememberedPlaces)
            return nullptr;
        m_scores.resize(size_t(places.width) * size_t(places.height));
    }
    return &m_scores[size_t(y - places.top) * size_t(places.width) + size_t(x - places.left)];
}

Score PoseCache::Entry::ScoreAt(int x, int y)
{
    std::optional<Score>* slot = Slot(x, y);
    if (!slot)
        return pattern.ScoreAt(x, y);
    if (!*slot)
        *slot = pattern.ScoreAt(x, y);
    return **slot;
}

void PoseCache::Entry::RememberRow(int y, const std::vector<Score>& scores)
{
    const int left = pattern.Places().left;
    for (int x = left; x < left + std::ssize(scores); ++x)
        if (std::optional<Score>* slot = Slot(x, y))
            *slot = scores[x - left];
        else
            return;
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

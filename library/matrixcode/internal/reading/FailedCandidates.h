#pragma once

#include "matrixcode/internal/images/Strategies.h"
#include "matrixcode/internal/location/MatrixCodeCandidate.h"

#include <map>
#include <memory_resource>
#include <optional>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// The pyramid that candidates are read on, as far as reading them depends on it: the pixels of its base, from which
/// its other levels are made (DistinctImages gives their number), and the preparation, by which the reader judges a
/// symbol that it finds.
struct PreparedImage
{
    int pixels = 0;
    Preparation preparation = Preparation::Copy;

    auto operator<=>(const PreparedImage&) const = default;
};

/// The candidates that have failed in a read, each with the image it was read on. Reading a candidate depends on
/// nothing else but its corners and grey levels (its score only ranks it), so one that comes again with them on the
/// same pixels would fail again, after the same work.
class FailedCandidates
{
public:
    /// What a failed candidate leaves for the read's report: the size of its first good hypothesis, if any.
    using Outcome = std::optional<ELogicalSize>;

    /// The entries come from the pool and take at most these bytes; after that, a failed candidate is not added.
    explicit FailedCandidates(std::size_t mostBytes, std::pmr::memory_resource* pool = std::pmr::get_default_resource())
        : m_failed(pool), m_mostEntries(mostBytes / kEntryBytes)
    {
    }

    void Add(const PreparedImage& image, const MatrixCodeCandidate& candidate, Outcome outcome)
    {
        if (m_failed.size() < m_mostEntries)
            m_failed.emplace(KeyOf(image, candidate), outcome);
    }

    /// Nothing unless the candidate's corners and grey levels, to the bit, have failed on that image.
    std::optional<Outcome> Find(const PreparedImage& image, const MatrixCodeCandidate& candidate) const
    {
        const auto found = m_failed.find(KeyOf(image, candidate));
        if (found == m_failed.end())
            return std::nullopt;
        return std::optional<Outcome>(std::in_place, found->second);
    }

private:
    static constexpr int kCandidateValues = 2 * kNumSides + 3;
    using Key = std::pair<PreparedImage, std::array<std::uint32_t, kCandidateValues>>;

    static Key KeyOf(const PreparedImage& image, const MatrixCodeCandidate& candidate)
    {
        Key key{image, {}};
        auto value = key.second.begin();
        for (const Point& corner : candidate.corners.corners)
        {
            *value++ = std::bit_cast<std::uint32_t>(corner.x);
            *value++ = std::bit_cast<std::uint32_t>(corner.y);
        }
        *value++ = static_cast<std::uint32_t>(candidate.grey.threshold);
        *value++ = std::bit_cast<std::uint32_t>(candidate.grey.darkMean);
        *value++ = std::bit_cast<std::uint32_t>(candidate.grey.lightMean);
        return key;
    }

    /// With the links of its node in the map.
    static constexpr std::size_t kEntryBytes = sizeof(std::pair<const Key, Outcome>) + 4 * sizeof(void*);

    std::pmr::map<Key, Outcome> m_failed;
    std::size_t m_mostEntries;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#pragma once

#include "matrixcode/internal/images/Strategies.h"
#include "matrixcode/internal/location/MatrixCodeCandidate.h"

#include <map>
#include <optional>

namespace Veltrane::Ambrix::ZarnMatrixCode
{

/// How the pyramid that candidates are read on was made from the ROI. Two passes with the same recipe read the same
/// pixels: the strategies that share a preparation and take no parameter, or the bands that two passes of the grey
/// band sweep have in common.
struct ImageRecipe
{
    Preparation preparation = Preparation::Copy;
    int parameter = 0;
    bool isReadingBand = false;

    auto operator<=>(const ImageRecipe&) const = default;
};

/// The candidates that have failed in a read, each with the recipe of the image it was read on. Reading a candidate
/// depends on nothing else, so one that comes again on the same pixels would fail again, after the same work.
class FailedCandidates
{
public:
    /// What a failed candidate leaves for the read's report: the size of its first good hypothesis, if any.
    using Outcome = std::optional<ELogicalSize>;

    void Clear() { m_failed.clear(); }

    void Add(const ImageRecipe& recipe, const MatrixCodeCandidate& candidate, Outcome outcome)
    {
        m_failed.emplace(KeyOf(recipe, candidate), outcome);
    }

    /// Nothing unless the candidate, to the bit, has failed on an image of that recipe.
    std::optional<Outcome> Find(const ImageRecipe& recipe, const MatrixCodeCandidate& candidate) const
    {
        const auto found = m_failed.find(KeyOf(recipe, candidate));
        if (found == m_failed.end())
            return std::nullopt;
        return std::optional<Outcome>(std::in_place, found->second);
    }

private:
    static constexpr int kCandidateValues = 2 * kNumSides + 4;
    using Key = std::pair<ImageRecipe, std::array<std::uint32_t, kCandidateValues>>;

    static Key KeyOf(const ImageRecipe& recipe, const MatrixCodeCandidate& candidate)
    {
        Key key{recipe, {}};
        auto value = key.second.begin();
        for (const Point& corner : candidate.corners.corners)
        {
            *value++ = std::bit_cast<std::uint32_t>(corner.x);
            *value++ = std::bit_cast<std::uint32_t>(corner.y);
        }
        *value++ = std::bit_cast<std::uint32_t>(candidate.score);
        *value++ = static_cast<std::uint32_t>(candidate.grey.threshold);
        *value++ = std::bit_cast<std::uint32_t>(candidate.grey.darkMean);
        *value++ = std::bit_cast<std::uint32_t>(candidate.grey.lightMean);
        return key;
    }

    std::map<Key, Outcome> m_failed;
};

} // namespace Veltrane::Ambrix::ZarnMatrixCode

#pragma once

#include "qrcode/internal/detector/FinderPatternDetector.h"
#include "qrcode/internal/locator/SymbolFrame.h"

#include <set>

namespace Veltrane::Ambrix::ZarnQRCode
{

struct LocatorSettings
{
    float minPatternScore;
    int minVersion;
    int maxVersion;
};

/// A texture of rings or dots can pass for hundreds of finder patterns, and their pairs grow with the square of their
/// number; each pair may search for its third, and each triplet is measured, sampled and decoded. A read follows the
/// first pairs only, in the order of the patterns: the three patterns of a symbol make three, and an image of real
/// symbols makes few more.
constexpr std::size_t kMostPatternPairs = 64;

/// Assembles a detector's finder patterns into symbols. The angle unit must be degrees.
///
/// The patterns are confirmed and merged; each two that can belong to one symbol form a pair, which predicts where its
/// third must lie; and each three give a frame. A perspective mode says what shape a pattern has, and runs those steps
/// for that shape. Patterns are named by their indices in the mode's list.
class SymbolLocator
{
public:
    SymbolLocator(const FinderPatternDetector& detector, const LocatorSettings& settings)
        : m_detector(detector), m_roi(detector.GetRoi()), m_settings(settings)
    {
    }
    virtual ~SymbolLocator() = default;

    /// One geometry for each three patterns that frame a symbol of a wanted version.
    virtual std::vector<SymbolGeometry> Locate() = 0;

protected:
    using FinderPatternTriplet = std::array<int, 3>;

    /// How much of the two edges towards the fourth corner is measured, and how many samples each must give.
    struct EdgeMeasurement
    {
        float share;
        int minSamples;
    };

    /// Each three patterns once: those of a pair with each of the thirds that it finds, pairs in order.
    template <class Pair, class ThirdsOf>
    static std::vector<FinderPatternTriplet> CollectTriplets(const std::vector<Pair>& pairs, ThirdsOf thirdsOf);

    /// The geometries of the triplets that frame a symbol of a wanted version near the ROI.
    std::vector<SymbolGeometry> BuildSymbolCandidates(const std::vector<FinderPatternTriplet>& triplets) const;

    virtual FinderShape ShapeOf(int pattern) const = 0;
    virtual EPoint EstimateFourthCorner(const SymbolFrame& frame) const = 0;
    virtual EdgeMeasurement GetEdgeMeasurement() const = 0;

    const FinderPatternDetector& m_detector;
    const EROIBW8& m_roi;
    LocatorSettings m_settings;

private:
    std::optional<SymbolGeometry> BuildSymbolCandidate(const FinderPatternTriplet& triplet) const;
};

template <class Pair, class ThirdsOf>
std::vector<SymbolLocator::FinderPatternTriplet> SymbolLocator::CollectTriplets(const std::vector<Pair>& pairs,
                                                                                ThirdsOf thirdsOf)
{
    std::vector<FinderPatternTriplet> triplets;
    std::set<std::set<int>> seen;
    for (const Pair& pair : pairs)
        for (const int third : thirdsOf(pair))
            if (third != pair.first && third != pair.second && seen.insert({pair.first, pair.second, third}).second)
                triplets.push_back({pair.first, pair.second, third});
    return triplets;
}

/// Appends a pattern to a list, unless it is the same as one there. Of those two the higher score stays.
template <class Pattern>
void MergePattern(std::vector<Pattern>& unique, const Pattern& pattern)
{
    const auto twin =
        std::find_if(unique.begin(), unique.end(), [&](const Pattern& listed) { return pattern.IsSameAs(listed); });
    if (twin == unique.end())
        unique.push_back(pattern);
    else if (twin->score < pattern.score)
        *twin = pattern;
}

/// The index of the listed pattern that resembles a predicted one and lies nearest to it, within a tolerance.
template <class Pattern>
std::optional<int> FindMatchingPattern(const std::vector<Pattern>& unique, const Pattern& predicted,
                                       const EPoint& tolerance)
{
    const EPoint target = predicted.Centre();
    std::optional<int> nearest;
    for (int i = 0; i < std::ssize(unique); ++i)
        if (IsWithin(unique[i].Centre(), target, tolerance) && predicted.Resembles(unique[i]) &&
            (!nearest || unique[i].Centre().Distance(target) < unique[*nearest].Centre().Distance(target)))
            nearest = i;
    return nearest;
}

/// How far a third pattern may lie from its prediction: a tenth of the way there, but at least a given distance.
EPoint PredictionTolerance(const EPoint& way, const EPoint& least);

} // namespace Veltrane::Ambrix::ZarnQRCode

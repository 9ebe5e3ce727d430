#pragma once

#include "qrcode/internal/detector/FinderPatternDetector.h"
#include "qrcode/internal/locator/PatternIndex.h"
#include "qrcode/internal/locator/SymbolFrame.h"

#include <functional>
#include <set>

namespace Veltrane::Ambrix::ZarnQRCode
{

struct LocatorSettings
{
    float minPatternScore;
    int minVersion;
    int maxVersion;
};

/// Samples and decodes a located symbol, and says whether its error correction succeeded.
using SymbolReader = std::function<bool(const SymbolGeometry&)>;

/// Assembles a detector's finder patterns into symbols. The angle unit must be degrees.
///
/// The patterns are confirmed and merged; each two that can belong to one symbol form a pair, which predicts where its
/// third must lie; and each three give a frame. A perspective mode says what shape a pattern has, and runs those steps
/// for that shape. Patterns are named by their indices in the mode's list.
///
/// A texture of rings or of finder patterns can give hundreds of patterns, and their pairs grow with the square of
/// their number, each searching for its third and framing symbols to sample. What bounds that work passes over nothing
/// that a symbol makes. A symbol holds no finder pattern between two of its own: two patterns with a detected one like
/// them between them are no pair, and three are no frame when one lies between the corner pattern and another. And two
/// of the patterns of symbols read are no pair, nor three with one of them a frame, for a pattern belongs to one
/// symbol.
class SymbolLocator
{
public:
    SymbolLocator(const FinderPatternDetector& detector, const LocatorSettings& settings)
        : m_detector(detector), m_roi(detector.GetRoi()), m_settings(settings)
    {
    }
    virtual ~SymbolLocator() = default;

    /// Hands the geometry of each three patterns that frame a symbol of a wanted version to the reader, in the order of
    /// their pairs, as soon as it is found.
    virtual void Locate(const SymbolReader& read) = 0;

protected:
    using FinderPatternTriplet = std::array<int, 3>;

    /// How much of the two edges towards the fourth corner is measured, how many samples each must give, and how
    /// often they are measured: each pass after the first sets out from the corner that the one before found.
    struct EdgeMeasurement
    {
        float share;
        int minSamples;
        int passes = 1;
    };

    /// Reads each three patterns once: those of a pair with each of the thirds that it finds, pairs in order. Two
    /// patterns of symbols already read are passed over, and so are three with one such pattern.
    template <class Pair, class ThirdsOf>
    void ReadTriplets(const std::vector<Pair>& pairs, ThirdsOf thirdsOf, const SymbolReader& read);

    virtual FinderShape ShapeOf(int pattern) const = 0;
    /// True if a pattern that the detector found, like the two, lies between them (see IsPatternBetween).
    virtual bool HasPatternBetween(int first, int second) const = 0;
    virtual EPoint EstimateFourthCorner(const SymbolFrame& frame) const = 0;
    virtual EdgeMeasurement GetEdgeMeasurement() const = 0;

    /// Takes the patterns listed so far for those that the detector found, which come before those that a search
    /// appends, and sorts them by place.
    template <class Pattern>
    void IndexDetectedPatterns(const std::vector<Pattern>& patterns);

    const FinderPatternDetector& m_detector;
    const EROIBW8& m_roi;
    LocatorSettings m_settings;
    int m_detectedPatterns = 0;
    PatternIndex m_detectedIndex;

private:
    /// The geometry, if the triplet frames a symbol of a wanted version near the ROI.
    std::optional<SymbolGeometry> BuildSymbolCandidate(const FinderPatternTriplet& triplet) const;

    /// True if the pattern is one of those of a symbol read, or lies on one.
    bool IsPartOfReadSymbol(int pattern) const;
    void RememberReadPatterns(const FinderPatternTriplet& triplet);

    /// True if a pattern lies between the one at the corner and either of the others.
    bool HasPatternBetweenSides(const FinderPatternTriplet& triplet) const;

    /// The centres of the finder patterns of the symbols read, and half their sides.
    std::vector<std::pair<EPoint, float>> m_readPatterns;
};

template <class Pair, class ThirdsOf>
void SymbolLocator::ReadTriplets(const std::vector<Pair>& pairs, ThirdsOf thirdsOf, const SymbolReader& read)
{
    std::set<std::set<int>> seen;
    for (const Pair& pair : pairs)
    {
        if (IsPartOfReadSymbol(pair.first) && IsPartOfReadSymbol(pair.second))
            continue;
        for (const int third : thirdsOf(pair))
        {
            const FinderPatternTriplet triplet{pair.first, pair.second, third};
            if (third == pair.first || third == pair.second || !seen.insert({triplet.begin(), triplet.end()}).second ||
                std::ranges::any_of(triplet, [this](int pattern) { return IsPartOfReadSymbol(pattern); }) ||
                HasPatternBetweenSides(triplet))
                continue;
            if (const std::optional<SymbolGeometry> geometry = BuildSymbolCandidate(triplet))
                if (read(*geometry))
                    RememberReadPatterns(triplet);
        }
    }
}

template <class Pattern>
void SymbolLocator::IndexDetectedPatterns(const std::vector<Pattern>& patterns)
{
    // Cells as large as the largest pattern hold the band between two patterns within a few cells across.
    std::vector<EPoint> centres;
    float largest = 0;
    for (const Pattern& pattern : patterns)
    {
        centres.push_back(pattern.Centre());
        largest = std::max(largest, pattern.Side());
    }
    m_detectedPatterns = static_cast<int>(patterns.size());
    m_detectedIndex = PatternIndex(centres, largest);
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

/// The index of the listed pattern that resembles a predicted one and lies nearest to it, within a tolerance; of two
/// as near, the first. The index holds the patterns before the first given, and those from it on are few.
template <class Pattern>
std::optional<int> FindMatchingPattern(const std::vector<Pattern>& unique, const PatternIndex& index, int indexed,
                                       const Pattern& predicted, const EPoint& tolerance)
{
    const EPoint target = predicted.Centre();
    std::optional<int> nearest;
    float nearestDistance = 0;
    const auto consider = [&](int i) {
        if (IsWithin(unique[i].Centre(), target, tolerance) && predicted.Resembles(unique[i]))
            if (const float distance = unique[i].Centre().Distance(target);
                !nearest || distance < nearestDistance || (distance == nearestDistance && i < *nearest))
                nearest = i, nearestDistance = distance;
        return false;
    };
    index.Any(BoxAround(target, tolerance), consider);
    for (int i = indexed; i < std::ssize(unique); ++i)
        consider(i);
    return nearest;
}

/// True if one of the indexed patterns, like the two of a pair, lies between them: in the band that their sides span,
/// and clear of both. Between two finder patterns of a symbol lie only its own modules, which the detector does not
/// take for a finder pattern; a template search, sent to where a third is predicted, may.
template <class Pattern>
bool IsPatternBetween(const std::vector<Pattern>& patterns, const PatternIndex& index, int first, int second)
{
    const Pattern &one = patterns[first], &other = patterns[second];
    const EPoint start = one.Centre(), way = other.Centre() - start;
    const float length = way.Norm();
    const float halfSide = std::max(one.Side(), other.Side()) / 2, apart = 2 * halfSide;
    if (!(length - apart >= apart))
        return false;
    return index.Any(BandBetween(start, other.Centre(), apart, halfSide), [&](int i) {
        const EPoint offset = patterns[i].Centre() - start;
        const float along = offset.Dot(way) / length;
        return along >= apart && along <= length - apart && std::abs(offset.Cross(way)) / length < halfSide &&
               i != first && i != second && one.Resembles(patterns[i]);
    });
}

/// How far a third pattern may lie from its prediction: a tenth of the way there, but at least a given distance.
EPoint PredictionTolerance(const EPoint& way, const EPoint& least);

} // namespace Veltrane::Ambrix::ZarnQRCode

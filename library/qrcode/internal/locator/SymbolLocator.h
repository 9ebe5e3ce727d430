#pragma once

#include "qrcode/internal/detector/FinderPatternDetector.h"
#include "qrcode/internal/locator/PatternIndex.h"
#include "qrcode/internal/locator/SymbolFrame.h"

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <type_traits>

namespace Veltrane::Ambrix::ZarnQRCode
{

struct LocatorSettings
{
    float minPatternScore;
    int minVersion;
    int maxVersion;
    bool reportsUnreliable = false; ///< The reader reports the symbols whose error correction failed.
    /// How many bits the format information of a located symbol needs corrected, or nothing if it cannot be read,
    /// looked at before its fourth corner is measured and after: a symbol whose format cannot be read does not
    /// decode. Every candidate is measured without it.
    std::function<std::optional<int>(const SymbolGeometry&)> formatCorrections;
};

/// What the decode of a located symbol gave.
enum class SymbolRead
{
    Nothing,    ///< No format information, or no version of its size.
    Unreliable, ///< A symbol whose error correction failed.
    /// The same, but its format information needed at most one bit corrected: a random grid reads it so about one
    /// time in eight, and a symbol whose frame is about right nearly always.
    NearlyRead,
    Reliable,
};

/// Samples and decodes a located symbol. An unreliable symbol is reported, where the reader reports such symbols,
/// only from the last geometry tried for three patterns: the last try is true for that one.
using SymbolReader = std::function<SymbolRead(const SymbolGeometry& geometry, bool lastTry)>;

/// Assembles a detector's finder patterns into symbols. The angle unit must be degrees.
///
/// The patterns are confirmed and merged; each two that can belong to one symbol form a pair, which predicts where its
/// third must lie; and each three give a frame. A perspective mode says what shape a pattern has, and runs those steps
/// for that shape. Patterns are named by their indices in the mode's list.
///
/// A texture of rings or of finder patterns can give thousands of patterns. What bounds the work is what can be a
/// symbol, and it passes over nothing that a symbol makes. Two patterns are a pair only if they lie close enough for a
/// symbol of the wanted versions to hold both, the way between them runs along a side or a diagonal of one of them,
/// and no detected pattern like them lies between them: a symbol holds none there. Three are no frame when one lies
/// between the corner pattern and another. And a pattern of a symbol read is in no further pair or frame, for a
/// pattern belongs to one symbol. The detected patterns are sorted by place, so that a look between two of them, or
/// for a third where a pair predicts one, goes through those nearby.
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

    /// Reads each three patterns once: those of a pair with each of the thirds that it finds, pairs in order, and where
    /// they nearly read, with the parallelogram's fourth corner where it was measured elsewhere, with their alternative
    /// shapes if the mode has some, and then from frames moved about each of those by a fraction of a module. A pair
    /// with a pattern of a symbol already read is passed over, as are three with one such pattern: a pattern belongs to
    /// one symbol.
    template <class Pair, class ThirdsOf>
    void ReadTriplets(const std::vector<Pair>& pairs, ThirdsOf thirdsOf, const SymbolReader& read);

    /// Calls isPair (first, second, resembles) for each two patterns that the detector found, first before second and
    /// in the order of the list, that lie close enough for a symbol of the wanted versions to hold both, and keeps
    /// those it accepts unless a pattern lies between them. resembles (i) says, once for each, whether the first is
    /// like pattern i, as alike (first, i) tells; isPair gives what the pair keeps of them, or nothing.
    template <class Pattern, class IsPair, class Alike>
    auto FindPairsBetweenDetected(const std::vector<Pattern>& patterns, IsPair isPair, Alike alike);

    virtual FinderShape ShapeOf(int pattern) const = 0;

    /// The geometry, if three patterns of these shapes frame a symbol of a wanted version near the ROI.
    /// Where the fourth corner was measured more than a quarter of a module from the parallelogram's, and the format
    /// reads as well there, that frame is handed back in `parallelogram` too, to read where the first nearly reads.
    std::optional<SymbolGeometry> BuildSymbolCandidate(const std::array<FinderShape, 3>& shapes,
                                                       std::optional<SymbolGeometry>* parallelogram = nullptr) const;

    /// Other shapes for three patterns, to try where those of ShapeOf do not decode, if the mode has shapes that put
    /// the symbol's cells elsewhere; nothing by default.
    virtual std::optional<std::array<FinderShape, 3>> AlternativeShapes(const FinderPatternTriplet& /*triplet*/) const
    {
        return std::nullopt;
    }
    /// True if a pattern that the detector found, like the two, lies between them (see IsPatternBetween).
    virtual bool HasPatternBetween(int first, int second) const = 0;

    /// True if one of the patterns that the detector found, like the first of two as resembles (i) says, lies between
    /// them: in the band that their sides span, and clear of both. Between two finder patterns of a symbol lie only
    /// its own modules, which the detector does not take for a finder pattern; a template search, sent to where a
    /// third is predicted, may.
    template <class Pattern, class Resembles>
    bool IsPatternBetween(const std::vector<Pattern>& patterns, int first, int second, Resembles resembles) const;

    virtual EPoint EstimateFourthCorner(const SymbolFrame& frame) const = 0;
    virtual EdgeMeasurement GetEdgeMeasurement() const = 0;

    /// What the look for pairs weighs of a pattern that the detector found, worked out once.
    struct PatternPlace
    {
        EPoint centre;
        float side; ///< The longer one.
    };

    /// The band between two patterns in which a third lies between them: as wide as the larger, and clear of both by
    /// its side.
    class BetweenBand
    {
    public:
        BetweenBand(const PatternPlace& one, const PatternPlace& other)
            : m_start(one.centre), m_end(other.centre), m_way(other.centre - one.centre), m_length(m_way.Norm()),
              m_halfSide(std::max(one.side, other.side) / 2), m_apart(2 * m_halfSide)
        {
        }

        /// False where the two lie too close for anything between them.
        bool IsWide() const { return m_length - m_apart >= m_apart; }
        /// The band's corners, for the index of the patterns.
        ZarnQRCode::Corners Corners() const { return BandBetween(m_start, m_end, m_apart, m_halfSide); }
        bool Holds(const EPoint& centre) const
        {
            const EPoint offset = centre - m_start;
            const float along = offset.Dot(m_way) / m_length;
            return along >= m_apart && along <= m_length - m_apart &&
                   std::abs(offset.Cross(m_way)) / m_length < m_halfSide;
        }

    private:
        EPoint m_start, m_end, m_way;
        float m_length, m_halfSide, m_apart;
    };

    template <class Pattern>
    PatternPlace PlaceOf(const std::vector<Pattern>& patterns, int pattern) const
    {
        return pattern < m_detectedPatterns ? m_detectedPlaces[pattern]
                                            : PatternPlace{patterns[pattern].Centre(), patterns[pattern].Side()};
    }

    const FinderPatternDetector& m_detector;
    const EROIBW8& m_roi;
    LocatorSettings m_settings;
    /// The patterns that the detector found come first in a mode's list, before those that a search appends.
    int m_detectedPatterns = 0;
    std::vector<PatternPlace> m_detectedPlaces;
    PatternIndex m_detectedIndex;

private:
    /// Takes the patterns listed so far for those that the detector found, and sorts them by place.
    template <class Pattern>
    void IndexDetectedPatterns(const std::vector<Pattern>& patterns);

    /// The farthest apart that the centres of two finder patterns of one symbol of the wanted versions can lie, for
    /// the longer side of the larger pattern.
    float MaxPairDistance(float side) const;

    /// The directions of offsets, in this many equal turns of a measure that needs no arc tangent.
    static constexpr int kWays = 64;
    /// Which of them an offset goes in, counted round from the X axis; 0 for no offset or one that is not finite.
    static int WayOf(const EPoint& offset);

    /// The geometry, if the triplet frames a symbol of a wanted version near the ROI.
    std::optional<SymbolGeometry> BuildSymbolCandidate(const FinderPatternTriplet& triplet,
                                                       std::optional<SymbolGeometry>* parallelogram = nullptr) const
    {
        return BuildSymbolCandidate({ShapeOf(triplet[0]), ShapeOf(triplet[1]), ShapeOf(triplet[2])}, parallelogram);
    }

    /// True if the symbol reads, reliably, from a frame moved 0.15 module along its rows, its columns or its diagonals
    /// from the one given, which nearly read: its format information right and its data not, the frame may still lie
    /// a fraction of a module off, which modules of 2 to 3 pixels do not forgive. Of 1750 scaled and turned
    /// photographs, the Improved mode read 923 without these tries and 1022 with them, none wrong.
    static bool ReadsNearby(const SymbolGeometry& geometry, const SymbolReader& read);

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
        if (IsPartOfReadSymbol(pair.first) || IsPartOfReadSymbol(pair.second))
            continue;
        for (const int third : thirdsOf(pair))
        {
            const FinderPatternTriplet triplet{pair.first, pair.second, third};
            if (third == pair.first || third == pair.second || !seen.insert({triplet.begin(), triplet.end()}).second ||
                std::ranges::any_of(triplet, [this](int pattern) { return IsPartOfReadSymbol(pattern); }) ||
                HasPatternBetweenSides(triplet))
                continue;
            std::optional<SymbolGeometry> parallelogram;
            const std::optional<SymbolGeometry> geometry = BuildSymbolCandidate(triplet, &parallelogram);
            if (!geometry)
                continue;
            // The other shapes are worked out before the first read only where that read must know whether it is the
            // last. They are tried only where the first nearly read the symbol: its frame is then about right, and
            // other outlines may sample its cells better. Of the reads that the other shapes win on photographs, all
            // but one were nearly read first; of the first reads that were not, four in five.
            std::optional<std::array<FinderShape, 3>> others;
            if (m_settings.reportsUnreliable)
                others = AlternativeShapes(triplet);
            const bool mayTryAgain = others || parallelogram;
            const SymbolRead first = read(*geometry, !mayTryAgain);
            if (first == SymbolRead::Reliable)
                RememberReadPatterns(triplet);
            if (first == SymbolRead::Unreliable && mayTryAgain)
                read(*geometry, true); // nothing else is tried: this one's unreliable symbol is the one to report
            if (first != SymbolRead::NearlyRead)
                continue;
            if (parallelogram && read(*parallelogram, false) == SymbolRead::Reliable)
            {
                RememberReadPatterns(triplet);
                continue;
            }
            if (!m_settings.reportsUnreliable)
                others = AlternativeShapes(triplet);
            if (!others)
            {
                if (parallelogram && m_settings.reportsUnreliable)
                    read(*geometry, true); // the first read's unreliable symbol, held back for the parallelogram's
                continue;
            }
            const std::optional<SymbolGeometry> other = BuildSymbolCandidate(*others);
            const SymbolRead second = other ? read(*other, false) : SymbolRead::Nothing;
            if (second == SymbolRead::Reliable || ReadsNearby(*geometry, read) || (other && ReadsNearby(*other, read)))
                RememberReadPatterns(triplet);
            else if (m_settings.reportsUnreliable) // the unreliable symbol of the last outlines that decoded
                read(second == SymbolRead::Nothing ? *geometry : *other, true);
        }
    }
}

template <class Pattern>
void SymbolLocator::IndexDetectedPatterns(const std::vector<Pattern>& patterns)
{
    // Cells as large as the largest pattern hold the band between two patterns within a few cells across.
    m_detectedPlaces.clear();
    std::vector<EPoint> centres;
    float largest = 0;
    for (const Pattern& pattern : patterns)
    {
        m_detectedPlaces.push_back({pattern.Centre(), pattern.Side()});
        centres.push_back(pattern.Centre());
        largest = std::max(largest, pattern.Side());
    }
    m_detectedPatterns = static_cast<int>(patterns.size());
    m_detectedIndex = PatternIndex(centres, largest);
}

template <class Pattern, class IsPair, class Alike>
auto SymbolLocator::FindPairsBetweenDetected(const std::vector<Pattern>& patterns, IsPair isPair, Alike alike)
{
    IndexDetectedPatterns(patterns);
    using Pair = typename std::invoke_result_t<IsPair, int, int, bool (*)(int)>::value_type;
    std::vector<Pair> pairs;
    // A texture of finder patterns makes millions of pairs, and the pairs of one pattern ask again and again whether
    // the same patterns between them are like it. Which of the later patterns lie within reach of one is worked out
    // first, in a loop that does nothing else and so runs in vectors.
    std::vector<signed char> resemblesFirst;
    std::vector<float> xs, ys, reaches;
    for (const PatternPlace& place : m_detectedPlaces)
    {
        xs.push_back(place.centre.X);
        ys.push_back(place.centre.Y);
        reaches.push_back(MaxPairDistance(place.side));
    }
    // The detector lists the patterns about in the order of their rows: the loops of one pattern end where every
    // later pattern lies further down than any of their reaches.
    const auto count = static_cast<size_t>(m_detectedPatterns);
    std::vector<float> highestFrom(count + 1, std::numeric_limits<float>::infinity()), farthestFrom(count + 1, 0);
    for (size_t k = count; k-- > 0;)
    {
        highestFrom[k] = std::min(highestFrom[k + 1], ys[k]);
        farthestFrom[k] = std::max(farthestFrom[k + 1], reaches[k]);
    }
    std::vector<uint8_t> withinReach(m_detectedPlaces.size());
    std::array<int, kWays> alikeByWay{};
    for (int first = 0; first < m_detectedPatterns; ++first)
    {
        const float x = xs[first], y = ys[first], firstReach = reaches[first];
        int end = first + 1;
        while (end < m_detectedPatterns && !(highestFrom[end] - y > std::max(firstReach, farthestFrom[end])))
            end += 64;
        end = std::min(end, m_detectedPatterns);
        for (int second = first + 1; second < end; ++second)
        {
            const float dx = xs[second] - x, dy = ys[second] - y, reach = std::max(firstReach, reaches[second]);
            withinReach[second] = dx * dx + dy * dy <= reach * reach;
        }
        resemblesFirst.clear();
        const auto resembles = [&](int i) {
            if (resemblesFirst.empty())
                resemblesFirst.assign(m_detectedPatterns, -1);
            if (resemblesFirst[i] < 0)
                resemblesFirst[i] = alike(first, i);
            return resemblesFirst[i] == 1;
        };
        // In a texture most of the aligned pairs of a pattern have one of its nearer pairs' patterns between them,
        // which the band tells at once: the first pattern like this one that each way met is kept and asked first.
        // Only where it does not lie between is the index asked, which decides alike.
        alikeByWay.fill(-1);
        for (int second = first + 1; second < end; ++second)
            if (withinReach[second])
                if (std::optional<Pair> pair = isPair(first, second, resembles))
                {
                    const PatternPlace one = m_detectedPlaces[size_t(first)], other = m_detectedPlaces[size_t(second)];
                    const BetweenBand band(one, other);
                    const int way = WayOf(other.centre - one.centre);
                    const auto liesBetween = [&](int ahead) {
                        const int met = alikeByWay[size_t((way + ahead) % kWays)];
                        return met >= 0 && band.Holds(m_detectedPlaces[size_t(met)].centre);
                    };
                    const bool between = band.IsWide() && (liesBetween(0) || liesBetween(1) || liesBetween(kWays - 1) ||
                                                           IsPatternBetween(patterns, first, second, resembles));
                    if (!between)
                        pairs.push_back(*pair);
                    if (alikeByWay[size_t(way)] < 0 && resembles(second))
                        alikeByWay[size_t(way)] = second;
                }
    }
    return pairs;
}

template <class Pattern, class Resembles>
bool SymbolLocator::IsPatternBetween(const std::vector<Pattern>& patterns, int first, int second,
                                     Resembles resembles) const
{
    const BetweenBand band(PlaceOf(patterns, first), PlaceOf(patterns, second));
    return band.IsWide() && m_detectedIndex.Any(band.Corners(), [&](int i) {
        return band.Holds(m_detectedPlaces[i].centre) && i != first && i != second && resembles(i);
    });
}

/// The patterns without those that are the same as one before them, in their order; of two that are the same, the one
/// of the higher score takes the place of the first. A pattern is the same as another only within three modules of
/// it, so each looks only at the patterns listed near it.
template <class Pattern>
std::vector<Pattern> WithoutDuplicates(const std::vector<Pattern>& patterns)
{
    const auto reachOf = [](const Pattern& pattern) { return pattern.Side() / kFinderPerCore; };
    std::vector<EPoint> centres;
    float largest = 0;
    for (const Pattern& pattern : patterns)
    {
        centres.push_back(pattern.Centre());
        largest = std::max(largest, reachOf(pattern));
    }
    MovingPatternGrid grid(centres, largest);

    std::vector<Pattern> unique;
    for (const Pattern& pattern : patterns)
    {
        std::optional<int> twin;
        grid.ForEachNear(pattern.Centre(), reachOf(pattern), [&](int listed) {
            if ((!twin || listed < *twin) && pattern.IsSameAs(unique[listed]))
                twin = listed;
        });
        if (!twin)
        {
            grid.Add(static_cast<int>(unique.size()), pattern.Centre());
            unique.push_back(pattern);
        }
        else if (unique[*twin].score < pattern.score)
        {
            grid.Move(*twin, unique[*twin].Centre(), pattern.Centre());
            unique[*twin] = pattern;
        }
    }
    return unique;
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

/// How far a third pattern may lie from its prediction: a tenth of the way there, but at least a given distance.
EPoint PredictionTolerance(const EPoint& way, const EPoint& least);

} // namespace Veltrane::Ambrix::ZarnQRCode

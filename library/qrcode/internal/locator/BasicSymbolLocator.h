#pragma once

#include "qrcode/internal/locator/EdgeProbe.h"
#include "qrcode/internal/locator/FinderTemplate.h"
#include "qrcode/internal/locator/LearntTemplates.h"
#include "qrcode/internal/locator/SymbolLocator.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

/// A finder pattern of the basic perspective mode.
struct MatchedFinderPattern
{
    ERectangle rectangle;
    bool inverted = false;
    float score = 0; ///< Of the template match.

    EPoint Centre() const { return rectangle.GetCenter(); }
    float Side() const { return std::max(rectangle.GetSizeX(), rectangle.GetSizeY()); }

    /// The same polarity, and sizes within a tenth.
    bool Resembles(const MatchedFinderPattern& other) const;

    /// The same polarity, sizes within a factor of 2, and centres within three modules.
    bool IsSameAs(const MatchedFinderPattern& other) const;
};

/// A pattern of the detector, with the angle of its core's edges.
struct RefinedFinderPattern
{
    ERectangle rectangle;
    FinderPattern pattern;
};

/// Two patterns that can belong to one symbol.
struct FinderPatternPair
{
    int first, second;
    float meanAngle; ///< Of the two patterns, in radians.
    Alignment side;  ///< How the line between their centres lies to the sides of a pattern.
};

/// The basic perspective mode, in which a finder pattern is a turned rectangle.
class BasicSymbolLocator : public SymbolLocator
{
public:
    using SymbolLocator::SymbolLocator;

    void Locate(const SymbolReader& read) override;

private:
    /// The places where a third pattern may lie.
    struct Prediction
    {
        std::vector<EPoint> places;
        EPoint way; ///< From a pattern of the pair to one of the places.
    };

    void RefinePatterns();
    void VerifyPatterns();
    int MergePatterns();
    void FindPairs();

    /// The patterns that complete a pair. One that is not listed yet is searched for where it is predicted, and
    /// appended.
    std::vector<int> FindThirdPatterns(const FinderPatternPair& pair);
    FinderShape ShapeOf(int pattern) const override;
    bool HasPatternBetween(int first, int second) const override
    {
        return IsPatternBetween(m_uniquePatterns, first, second,
                                [&](int i) { return m_uniquePatterns[first].Resembles(m_uniquePatterns[i]); });
    }
    EPoint EstimateFourthCorner(const SymbolFrame& frame) const override;
    EdgeMeasurement GetEdgeMeasurement() const override { return {.share = 1, .minSamples = 0}; }

    std::optional<FinderMatch> MatchFinderTemplate(const ERectangle& rectangle, bool inverted) const;
    std::optional<MatchedFinderPattern> VerifyFinderPattern(const RefinedFinderPattern& refined) const;
    static Prediction PredictThirdFromSide(const ERectangle& first, const ERectangle& second, float proportion);
    static Prediction PredictThirdFromDiagonal(const ERectangle& first, const ERectangle& second);
    std::optional<int> LookUpThirdPattern(MatchedFinderPattern predicted, const EPoint& tolerance);

    /// Searches the window for a pattern and, if one matches, appends it and returns its index.
    std::optional<int> FindPatternInWindow(MatchedFinderPattern predicted);

    /// The search for a pattern changes only the ranges of a matcher.
    mutable LearntTemplates m_templates{m_roi};
    mutable EdgeProbe m_probe{m_roi};
    std::vector<RefinedFinderPattern> m_refinedPatterns;
    std::vector<MatchedFinderPattern> m_matchedPatterns;
    std::vector<MatchedFinderPattern> m_uniquePatterns;
    std::vector<FinderPatternPair> m_pairs;
};

} // namespace Veltrane::Ambrix::ZarnQRCode

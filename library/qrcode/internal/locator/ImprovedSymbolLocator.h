#pragma once

#include "qrcode/internal/locator/FinderTemplate.h"
#include "qrcode/internal/locator/PatternQuad.h"
#include "qrcode/internal/locator/SymbolLocator.h"

namespace Veltrane::Ambrix::ZarnQRCode
{

/// A finder pattern of the improved perspective mode.
struct MatchedFinderQuad
{
    PatternQuad quad;
    bool inverted = false;
    float score = 0; ///< Of the template match.

    EPoint Centre() const { return quad.Centroid(); }

    /// The same polarity and a similar shape.
    bool Resembles(const MatchedFinderQuad& other) const;

    /// It resembles the other, and lies within three modules of it.
    bool IsSameAs(const MatchedFinderQuad& other) const;
};

/// A pattern of the detector, with its outline if the edges of its core could be fitted.
struct FinderPatternOutline
{
    FinderPattern pattern;
    std::optional<PatternQuad> outerQuad;
};

/// The improved perspective mode, in which a finder pattern is a parallelogram.
class ImprovedSymbolLocator : public SymbolLocator
{
public:
    using SymbolLocator::SymbolLocator;

private:
    /// The places where a third pattern may lie.
    struct Prediction
    {
        std::vector<EPoint> places;
        float leastTolerance;
    };

    int ConfirmPatterns() override;
    void BuildOutlines();
    void VerifyOutlines();
    int MergeDuplicates();
    std::optional<MatchedFinderQuad> VerifyOutline(const FinderPatternOutline& outline) const;
    std::vector<int> FindThirds(int first, int second) override;
    FinderShape ShapeOf(int pattern) const override;
    EPoint EstimateFourthCorner(const SymbolFrame& frame) const override;
    EdgeMeasurement GetEdgeMeasurement() const override { return {.share = 0.9f, .minSamples = 4}; }

    std::optional<FinderMatch> MatchFinderQuad(const PatternQuad& quad, bool inverted) const;
    static Prediction PredictThirdsBeside(const PatternQuad& first, const PatternQuad& second);
    static Prediction PredictThirdsAcross(const PatternQuad& first, const PatternQuad& second);
    std::optional<int> FindOrSearchThird(MatchedFinderQuad predicted, const EPoint& tolerance);

    /// Searches the predicted place for a pattern and, if one matches, appends it and returns its index.
    std::optional<int> SearchThird(MatchedFinderQuad predicted);

    std::vector<FinderPatternOutline> m_outlines;
    std::vector<MatchedFinderQuad> m_matchedQuads;
    std::vector<MatchedFinderQuad> m_uniqueQuads;
};

} // namespace Veltrane::Ambrix::ZarnQRCode

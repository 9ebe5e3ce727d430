#pragma once

#include "qrcode/internal/locator/EdgeProbe.h"
#include "qrcode/internal/locator/FinderTemplate.h"
#include "qrcode/internal/locator/PatternQuad.h"
#include "qrcode/internal/locator/SymbolLocator.h"

#include <deque>

namespace Veltrane::Ambrix::ZarnQRCode
{

/// A finder pattern of the improved perspective mode.
struct MatchedFinderQuad
{
    PatternQuad quad;
    bool inverted = false;
    float score = 0;  ///< Of the template match.
    int pattern = -1; ///< In the detector's list; -1 for a quad that a search found.

    EPoint Centre() const { return quad.Centroid(); }
    float Side() const { return std::max(quad.SideLength(), quad.SideHeight()); }

    /// The same polarity and a similar shape.
    bool Resembles(const MatchedFinderQuad& other) const;

    /// It resembles the other, and lies within three modules of it.
    bool IsSameAs(const MatchedFinderQuad& other) const;
};

/// The corners, the base, its angle and the polarity of a predicted quad: all that the search for it depends on.
using EmptyPlace = std::array<float, 12>;

/// The places that searches found empty, each once, for places whose values are all finite. A texture of finder
/// patterns looks a hundred thousand of them up: they lie in a list, found by a table of their indices in it, which
/// holds less than a tree of them does and reads a line or two of the memory where a tree reads one for each level.
class EmptyPlaces
{
public:
    bool Contains(const EmptyPlace& place) const { return m_slots[SlotOf(place)] != kFree; }
    /// The place is not listed yet.
    void Add(const EmptyPlace& place);

private:
    static constexpr uint32_t kFree = UINT32_MAX;

    /// The slot that holds the place, or the free one where it belongs.
    size_t SlotOf(const EmptyPlace& place) const;

    std::deque<EmptyPlace> m_places; ///< For one read; at most four for each pair, the places that it predicts.
    std::vector<uint32_t> m_slots = std::vector<uint32_t>(1024, kFree); ///< Never more than half full.
};

/// A pattern of the detector, with its outline if the edges of its core could be fitted.
struct FinderPatternOutline
{
    FinderPattern pattern;
    std::optional<PatternQuad> outerQuad;
};

/// Two quads that can belong to one symbol.
struct FinderQuadPair
{
    int first, second;
    Alignment kind; ///< How the line between their centres lies to the sides of a quad.
};

/// The improved perspective mode, in which a finder pattern is a parallelogram.
class ImprovedSymbolLocator : public SymbolLocator
{
public:
    using SymbolLocator::SymbolLocator;

    void Locate(const SymbolReader& read) override;

private:
    /// The places where a third pattern may lie.
    struct Prediction
    {
        std::vector<EPoint> places;
        float leastTolerance;
    };

    void BuildOutlines();
    void VerifyOutlines();
    int MergeDuplicates();
    std::optional<MatchedFinderQuad> VerifyOutline(const FinderPatternOutline& outline) const;
    void BuildPairs();
    void BuildCandidates(const SymbolReader& read);

    /// The quads that complete a pair. One that is not listed yet is searched for where it is predicted, and appended.
    std::vector<int> FindThirds(const FinderQuadPair& pair);
    FinderShape ShapeOf(int pattern) const override;

    /// The three with the outlines of their cores' edges alone, where those of the detected patterns differ from
    /// their outlines by enough to sample other cells. The border places an outline better on most photographs, but
    /// on some the core does, and which one is known only from whether the symbol decodes.
    std::optional<std::array<FinderShape, 3>> AlternativeShapes(const FinderPatternTriplet& triplet) const override;
    /// The outline of the core's edges alone of a unique quad that the detector found, worked out once.
    const std::optional<PatternQuad>& CoreOutlineOf(int pattern) const;
    bool HasPatternBetween(int first, int second) const override
    {
        return IsPatternBetween(m_uniqueQuads, first, second,
                                [&](int i) { return m_uniqueQuads[first].Resembles(m_uniqueQuads[i]); });
    }
    EPoint EstimateFourthCorner(const SymbolFrame& frame) const override;
    /// The estimate of the fourth corner leans on the directions of two finder patterns, and on a large or turned
    /// symbol it can miss the corner by more than the module that the edge searches reach: the samples towards the
    /// corner then find nothing, and the edges are fitted from their first part only. A second pass sets out from
    /// the corner that the first one measured.
    EdgeMeasurement GetEdgeMeasurement() const override { return {.share = 0.9f, .minSamples = 4, .passes = 2}; }

    /// A template drawn with the quad's sides and shear, matched about it. The match's centre is the pattern's middle.
    std::optional<FinderMatch> MatchFinderQuad(const PatternQuad& quad, bool inverted) const;
    static Prediction PredictThirdsBeside(const PatternQuad& first, const PatternQuad& second);
    static Prediction PredictThirdsAcross(const PatternQuad& first, const PatternQuad& second);
    std::optional<int> FindOrSearchThird(MatchedFinderQuad predicted, const EPoint& tolerance);

    /// Searches the predicted place for a pattern and, if one matches, appends it and returns its index.
    std::optional<int> SearchThird(MatchedFinderQuad predicted);

    std::vector<FinderPatternOutline> m_outlines;
    std::vector<MatchedFinderQuad> m_matchedQuads;
    std::vector<MatchedFinderQuad> m_uniqueQuads;
    std::vector<FinderQuadPair> m_pairs;
    EmptyPlaces m_emptyPlaces;
    mutable AntialiasedTemplates m_templates;
    mutable EdgeProbe m_probe{m_roi};

    struct CoreOutline
    {
        bool measured = false;
        std::optional<PatternQuad> quad;
    };
    /// At most one for each unique quad, filled for those of three that did not decode; for one read.
    mutable std::vector<CoreOutline> m_coreOutlines;
};

} // namespace Veltrane::Ambrix::ZarnQRCode

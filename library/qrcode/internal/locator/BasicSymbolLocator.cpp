#include "qrcode/internal/locator/BasicSymbolLocator.h"

#include "core/Rounding.h"
#include "qrcode/internal/locator/FinderOutline.h"
#include "qrcode/internal/locator/FinderRectangle.h"

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

// How far the template search reaches: a share of the pattern's size, degrees, and scale factors.
constexpr float kWindowMargin = 0.05f;
constexpr float kAngleRange = 10;
constexpr float kMinScale = 0.9f;
constexpr float kMaxScale = 1.1f;

/// How far the centre between a smudged pattern's borders may lie from its template's match, in modules.
constexpr float kMostBorderShift = 0.5f;

/// The two patterns of a pair are turned alike to within 15 degrees.
constexpr float kPairAngleTolerance = 0.2617994f;

bool AreAlike(const MatchedFinderPattern& first, const MatchedFinderPattern& second, float minSizeRatio)
{
    return first.inverted == second.inverted &&
           SizeRatio(first.rectangle.GetSizeX(), second.rectangle.GetSizeX()) >= minSizeRatio &&
           SizeRatio(first.rectangle.GetSizeY(), second.rectangle.GetSizeY()) >= minSizeRatio;
}

} // namespace

bool MatchedFinderPattern::Resembles(const MatchedFinderPattern& other) const
{
    return AreAlike(*this, other, 0.9f);
}

bool MatchedFinderPattern::IsSameAs(const MatchedFinderPattern& other) const
{
    const EPoint smaller(std::min(rectangle.GetSizeX(), other.rectangle.GetSizeX()),
                         std::min(rectangle.GetSizeY(), other.rectangle.GetSizeY()));
    return AreAlike(*this, other, 0.5f) && IsWithin(rectangle, other.rectangle, smaller / kFinderPerCore);
}

void BasicSymbolLocator::Locate(const SymbolReader& read)
{
    RefinePatterns();
    VerifyPatterns();
    MergePatterns();
    FindPairs();
    ReadTriplets(
        m_pairs, [this](const FinderPatternPair& pair) { return FindThirdPatterns(pair); }, read);
}

void BasicSymbolLocator::RefinePatterns()
{
    m_refinedPatterns.clear();
    m_refinedPatterns.reserve(m_detector.GetFinderPatterns().size());
    for (const FinderPattern& pattern : m_detector.GetFinderPatterns())
        m_refinedPatterns.push_back({RefineFinderPattern(pattern, m_detector), pattern});
}

void BasicSymbolLocator::VerifyPatterns()
{
    m_matchedPatterns.clear();
    for (const RefinedFinderPattern& refined : m_refinedPatterns)
        if (const std::optional<MatchedFinderPattern> matched = VerifyFinderPattern(refined))
            m_matchedPatterns.push_back(*matched);
}

int BasicSymbolLocator::MergePatterns()
{
    m_uniquePatterns = WithoutDuplicates(m_matchedPatterns);
    return static_cast<int>(m_uniquePatterns.size());
}

std::optional<FinderMatch> BasicSymbolLocator::MatchFinderTemplate(const ERectangle& rectangle, bool inverted) const
{
    const int width = TruncateToInt(rectangle.GetSizeX()), height = TruncateToInt(rectangle.GetSizeY());
    if (IsTooLargeForFinder(width, height, m_roi))
        return std::nullopt;

    EMatcher* matcher = m_templates.Find(width, height, inverted);
    if (!matcher)
        return std::nullopt;
    matcher->SetMinAngle(rectangle.GetAngle() - kAngleRange);
    matcher->SetMaxAngle(rectangle.GetAngle() + kAngleRange);
    matcher->SetMinScale(kMinScale);
    matcher->SetMaxScale(kMaxScale);
    std::optional<FinderMatch> match = MatchLearntInWindow(
        *matcher, m_roi, SearchWindow(CornersOf(rectangle), kWindowMargin, m_roi), m_settings.minPatternScore);
    // The pattern's centre is the template's middle, in the pixel-centred coordinates of the edges and the gauges.
    if (match)
        match->centre = TemplateMiddle(*match);
    return match;
}

std::optional<MatchedFinderPattern> BasicSymbolLocator::VerifyFinderPattern(const RefinedFinderPattern& refined) const
{
    const FinderPattern& pattern = refined.pattern;
    // The rectangle comes from the runs, and on a turned pattern misses the middles of the modules by so much that a
    // count of them would lose reads: only the light ring's contrast with the core and the dark ring is asked of it.
    if (!LightRingStandsOut(CornersOf(refined.rectangle), pattern.IsInverted(), m_roi))
        return std::nullopt;
    const std::optional<FinderMatch> match = MatchFinderTemplate(refined.rectangle, pattern.IsInverted());
    if (!match)
        return std::nullopt;

    // The runs are chords along the axes, so the sides follow from the better angle.
    const EPoint size = EPoint(pattern.sizeX, pattern.sizeY) * MaxAbsSinCos(Zarn::ToRadians(match->angle));
    ERectangle rectangle{match->centre, size.X, size.Y, match->angle};
    // One module of the light ring smudged dark is a 49th of the template, and pulls its match by up to a sixteenth
    // of a module. The pattern's border lies outside that ring and is not pulled: such a pattern is centred between its
    // borders, as the Improved mode centres every pattern. Only there: the Basic reads of photographs hang on a tenth
    // of a pixel, and centring every pattern so moved them both ways.
    const Corners corners = CornersOf(rectangle); // round the rectangle: top left, top right, bottom right, bottom left
    if (LightRingHasOneDarkModule({corners[0], corners[1], corners[3], corners[2]}, pattern.IsInverted(), m_roi))
        if (const std::optional<PatternQuad> outline = BuildOutline(pattern, m_probe);
            outline &&
            outline->Centroid().Distance(match->centre) < kMostBorderShift * std::min(size.X, size.Y) / kFinderModules)
            rectangle.SetCenter(outline->Centroid());
    return MatchedFinderPattern{rectangle, pattern.IsInverted(), match->score};
}

// Patterns that a search appends later can be the third of a pair, but form no pairs of their own. What a pattern
// brings to a pair is worked out once: a texture of finder patterns makes millions of pairs to weigh.
void BasicSymbolLocator::FindPairs()
{
    std::vector<float> angles;
    std::vector<CornerVectors> sides;
    for (const MatchedFinderPattern& pattern : m_uniquePatterns)
    {
        angles.push_back(pattern.rectangle.GetAngleRadians());
        sides.push_back(UnitVectors(RectangleCornerVectors(pattern.rectangle)));
    }
    m_pairs = FindPairsBetweenDetected(
        m_uniquePatterns,
        [&](int first, int second, const auto&) -> std::optional<FinderPatternPair> {
            if (m_uniquePatterns[second].inverted != m_uniquePatterns[first].inverted)
                return std::nullopt;
            const std::optional<float> angle = AverageAngles(angles[first], angles[second], kPairAngleTolerance);
            if (!angle)
                return std::nullopt;

            const EPoint way = UnitVector(m_uniquePatterns[second].Centre() - m_uniquePatterns[first].Centre());
            Alignment side = FindFacingSide(sides[first], way);
            if (side == Alignment::None)
                side = FindFacingSide(sides[second], way);
            if (side == Alignment::None)
                return std::nullopt;
            return FinderPatternPair{first, second, *angle, side};
        },
        [&](int first, int other) { return m_uniquePatterns[first].Resembles(m_uniquePatterns[other]); });
}

std::vector<int> BasicSymbolLocator::FindThirdPatterns(const FinderPatternPair& pair)
{
    const bool inverted = m_uniquePatterns[pair.first].inverted;
    const ERectangle one = m_uniquePatterns[pair.first].rectangle, other = m_uniquePatterns[pair.second].rectangle;
    const Alignment alignment = pair.side;

    const float sizeX = (one.GetSizeX() + other.GetSizeX()) / 2, sizeY = (one.GetSizeY() + other.GetSizeY()) / 2;
    const Prediction prediction =
        alignment == Alignment::Diagonal
            ? PredictThirdFromDiagonal(one, other)
            : PredictThirdFromSide(one, other, alignment == Alignment::SideX ? sizeY / sizeX : sizeX / sizeY);
    const EPoint tolerance = PredictionTolerance(prediction.way, {sizeY / 3, sizeX / 3});

    std::vector<int> thirds;
    for (const EPoint& place : prediction.places)
        if (IsInsideRoi(place, m_roi))
            if (const auto third =
                    LookUpThirdPattern({{place, sizeX, sizeY, Zarn::FromRadians(pair.meanAngle)}, inverted}, tolerance))
                thirds.push_back(*third);
    return thirds;
}

BasicSymbolLocator::Prediction BasicSymbolLocator::PredictThirdFromSide(const ERectangle& first,
                                                                        const ERectangle& second, float proportion)
{
    const EPoint along = (first - second) * proportion, across(along.Y, -along.X);
    return {{first + across, first - across, second + across, second - across}, across};
}

BasicSymbolLocator::Prediction BasicSymbolLocator::PredictThirdFromDiagonal(const ERectangle& first,
                                                                            const ERectangle& second)
{
    const EPoint axis =
        UnitVector(RectangleCornerVectors(first).sideX).Middle(UnitVector(RectangleCornerVectors(second).sideX));
    const EPoint way = axis * axis.Dot(first - second);
    return {{first - way, second + way}, way};
}

std::optional<int> BasicSymbolLocator::LookUpThirdPattern(MatchedFinderPattern predicted, const EPoint& tolerance)
{
    if (const std::optional<int> listed =
            FindMatchingPattern(m_uniquePatterns, m_detectedIndex, m_detectedPatterns, predicted, tolerance))
        return listed;
    return FindPatternInWindow(std::move(predicted));
}

// The window lies about the predicted place, which can be a few pixels off the pattern: the window then cuts the
// pattern, and the match leans away from the cut by most of a pixel. Matched a second time about where it was found,
// the window holds all of it.
std::optional<int> BasicSymbolLocator::FindPatternInWindow(MatchedFinderPattern predicted)
{
    const ERectangle& rectangle = predicted.rectangle;
    if (!WindowMayHoldPattern(SearchWindow(CornersOf(rectangle), kWindowMargin, m_roi),
                              rectangle.GetSizeX() * rectangle.GetSizeY(), predicted.inverted, m_roi))
        return std::nullopt;
    std::optional<FinderMatch> match = MatchFinderTemplate(rectangle, predicted.inverted);
    if (!match)
        return std::nullopt;
    ERectangle found = predicted.rectangle;
    found.SetCenter(match->centre);
    found.SetAngle(match->angle);
    if (const std::optional<FinderMatch> again = MatchFinderTemplate(found, predicted.inverted))
        match = again;
    predicted.rectangle.SetCenter(match->centre);
    predicted.rectangle.SetAngle(match->angle);
    predicted.score = match->score;
    m_uniquePatterns.push_back(predicted);
    return static_cast<int>(m_uniquePatterns.size()) - 1;
}

FinderShape BasicSymbolLocator::ShapeOf(int pattern) const
{
    const ERectangle& rectangle = m_uniquePatterns[pattern].rectangle;
    const CornerVectors vectors = RectangleCornerVectors(rectangle);
    return {.centre = rectangle.GetCenter(),
            .corners = CornersOf(rectangle),
            .sideX = vectors.sideX,
            .sideY = vectors.sideY,
            .sizeX = rectangle.GetSizeX(),
            .sizeY = rectangle.GetSizeY(),
            .inverted = m_uniquePatterns[pattern].inverted};
}

EPoint BasicSymbolLocator::EstimateFourthCorner(const SymbolFrame& frame) const
{
    return frame.ExtendSides().Middle(frame.CompleteParallelogram());
}

} // namespace Veltrane::Ambrix::ZarnQRCode

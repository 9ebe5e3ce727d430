#include "qrcode/internal/locator/ImprovedSymbolLocator.h"

#include "core/Rounding.h"
#include "qrcode/internal/locator/FinderOutline.h"

#include <bit>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

// How far the template search reaches: a share of the pattern's size, degrees, and scale factors.
constexpr float kWindowMargin = 0.1f;
constexpr float kAngleRange = 5;
constexpr float kMinScale = 0.95f;
constexpr float kMaxScale = 1.15f;

/// Of the 49 modules of an outline, fitted to the edges of its pattern, how many must lie on their own side of the
/// level between the dark ones and the light ones for it to be worth a template's match. Each outline that the reads of
/// the photographs of QR codes, scaled and turned, need has at least 40.
constexpr int kLeastModulesOnTheirSide = 36;

/// Between the black beside a sheared template and the level of its dark modules.
constexpr uint32_t kDontCareThreshold = 4;

EmptyPlace EmptyPlaceOf(const MatchedFinderQuad& predicted)
{
    EmptyPlace place{};
    auto value = place.begin();
    for (const EPoint& corner : predicted.quad.GetCorners())
    {
        *value++ = corner.X;
        *value++ = corner.Y;
    }
    const EPoint base = predicted.quad.Directions().sideX;
    *value++ = base.X;
    *value++ = base.Y;
    *value++ = predicted.quad.ReferenceAngle();
    *value = predicted.inverted ? 1.0f : 0.0f;
    return place;
}

FinderShape ShapeOfQuad(const PatternQuad& quad, bool inverted)
{
    const CornerVectors vectors = quad.Directions();
    return {.centre = quad.Centroid(),
            .corners = quad.GetCorners(),
            .sideX = vectors.sideX,
            .sideY = vectors.sideY,
            .sizeX = quad.SideLength(),
            .sizeY = quad.SideHeight(),
            .inverted = inverted};
}

/// How far apart, in modules, the corners of two outlines of a pattern may lie and still put a symbol's cells where
/// the other puts them: the photographs that the core's outline reads where the border's does not have corners at
/// least this far from those of the border's.
constexpr float kAlikeModules = 0.05f;

/// Each corner of one outline lies near a corner of the other.
bool SamplesAlike(const PatternQuad& one, const PatternQuad& other)
{
    const float reach = kAlikeModules * std::max(other.SideLength(), other.SideHeight()) / kFinderModules;
    return std::ranges::all_of(one.GetCorners(), [&](const EPoint& corner) {
        return std::ranges::any_of(other.GetCorners(),
                                   [&](const EPoint& near) { return corner.Distance(near) <= reach; });
    });
}

} // namespace

// Minus zero is zero, and values that compare equal hash alike.
size_t EmptyPlaces::SlotOf(const EmptyPlace& place) const
{
    uint64_t hash = 0xcbf29ce484222325;
    for (const float value : place)
        hash = (hash ^ std::bit_cast<uint32_t>(value + 0.0f)) * 0x100000001b3;
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = static_cast<size_t>(hash ^ hash >> 29) & mask;; slot = (slot + 1) & mask)
        if (m_slots[slot] == kFree || m_places[m_slots[slot]] == place)
            return slot;
}

void EmptyPlaces::Add(const EmptyPlace& place)
{
    if (2 * (m_places.size() + 1) > m_slots.size())
    {
        m_slots.assign(2 * m_slots.size(), kFree);
        for (size_t i = 0; i < m_places.size(); ++i)
            m_slots[SlotOf(m_places[i])] = static_cast<uint32_t>(i);
    }
    m_slots[SlotOf(place)] = static_cast<uint32_t>(m_places.size());
    m_places.push_back(place);
}

bool MatchedFinderQuad::Resembles(const MatchedFinderQuad& other) const
{
    return inverted == other.inverted && IsSimilarQuad(quad, other.quad);
}

bool MatchedFinderQuad::IsSameAs(const MatchedFinderQuad& other) const
{
    const EPoint smaller(std::min(quad.SideLength(), other.quad.SideLength()),
                         std::min(quad.SideHeight(), other.quad.SideHeight()));
    return IsWithin(Centre(), other.Centre(), smaller / kFinderPerCore) && Resembles(other);
}

void ImprovedSymbolLocator::Locate(const SymbolReader& read)
{
    m_coreOutlines.clear();
    BuildOutlines();
    VerifyOutlines();
    MergeDuplicates();
    BuildPairs();
    BuildCandidates(read);
}

void ImprovedSymbolLocator::BuildCandidates(const SymbolReader& read)
{
    ReadTriplets(
        m_pairs, [this](const FinderQuadPair& pair) { return FindThirds(pair); }, read);
}

void ImprovedSymbolLocator::BuildOutlines()
{
    m_outlines.clear();
    const std::vector<FinderPattern>& patterns = m_detector.GetFinderPatterns();
    if (patterns.empty())
        return;
    m_outlines.reserve(patterns.size());
    for (const FinderPattern& pattern : patterns)
        m_outlines.push_back({pattern, BuildOutline(pattern, m_probe)});
}

void ImprovedSymbolLocator::VerifyOutlines()
{
    m_matchedQuads.clear();
    for (int pattern = 0; pattern < std::ssize(m_outlines); ++pattern)
        if (std::optional<MatchedFinderQuad> matched = VerifyOutline(m_outlines[size_t(pattern)]))
        {
            matched->pattern = pattern;
            m_matchedQuads.push_back(*matched);
        }
}

// The quad stays where the outline put it: the match only confirms it.
std::optional<MatchedFinderQuad> ImprovedSymbolLocator::VerifyOutline(const FinderPatternOutline& outline) const
{
    if (!outline.outerQuad)
        return std::nullopt;
    const bool inverted = outline.pattern.IsInverted();
    if (!MayBeFinderPattern(outline.outerQuad->GetCorners(), inverted, kLeastModulesOnTheirSide, m_roi))
        return std::nullopt;
    const std::optional<FinderMatch> match = MatchFinderQuad(*outline.outerQuad, inverted);
    if (!match)
        return std::nullopt;
    return MatchedFinderQuad{*outline.outerQuad, inverted, match->score};
}

int ImprovedSymbolLocator::MergeDuplicates()
{
    m_uniqueQuads = WithoutDuplicates(m_matchedQuads);
    return static_cast<int>(m_uniqueQuads.size());
}

std::optional<FinderMatch> ImprovedSymbolLocator::MatchFinderQuad(const PatternQuad& quad, bool inverted) const
{
    const DeviceRect window = SearchWindow(quad.GetCorners(), kWindowMargin, m_roi);
    if (IsTooLargeForFinder(window.width, window.height, m_roi))
        return std::nullopt;

    EMatcher matcher;
    matcher.SetDontCareThreshold(kDontCareThreshold);
    matcher.SetMinAngle(Zarn::FromRadians(quad.ReferenceAngle()) - kAngleRange);
    matcher.SetMaxAngle(Zarn::FromRadians(quad.ReferenceAngle()) + kAngleRange);
    matcher.SetMinScaleX(kMinScale);
    matcher.SetMaxScaleX(kMaxScale);
    matcher.SetMinScaleY(kMinScale);
    matcher.SetMaxScaleY(kMaxScale);
    matcher.SetMaxInitialPositions(1);
    const int width = RoundToNearest(quad.SideLength()), height = RoundToNearest(quad.SideHeight());
    const float shear = quad.Shear();
    std::optional<FinderMatch> match =
        m_templates.MatchInWindow(matcher, width, height, shear, inverted, m_roi, window, m_settings.minPatternScore);
    if (match)
        match->centre = MatchedPoint(*match, PatternMiddleOffset(width, height, shear));
    return match;
}

// Quads that a search appends later can be the third of a pair, but form no pairs of their own. The directions and
// spokes of a quad are worked out once, and directions are weighed first: a texture of finder patterns makes millions
// of pairs, and few of them run along a quad's side or diagonal.
void ImprovedSymbolLocator::BuildPairs()
{
    std::vector<CornerVectors> directions;
    std::vector<QuadSpokes> spokes;
    std::vector<EPoint> centres;
    for (const MatchedFinderQuad& quad : m_uniqueQuads)
    {
        directions.push_back(UnitVectors(quad.quad.Directions()));
        spokes.emplace_back(quad.quad);
        centres.push_back(quad.Centre());
    }
    m_pairs = FindPairsBetweenDetected(
        m_uniqueQuads,
        [&](int first, int second, const auto& resembles) -> std::optional<FinderQuadPair> {
            const EPoint offset = centres[second] - centres[first];
            if (!MayBeParallel(directions[first], offset) && !MayBeParallel(directions[second], offset))
                return std::nullopt;
            const EPoint way = UnitVector(offset);
            Alignment kind = FindParallelSide(directions[first], way);
            if (kind == Alignment::None)
                kind = FindParallelSide(directions[second], way);
            if (kind == Alignment::None || !resembles(second))
                return std::nullopt;
            return FinderQuadPair{first, second, kind};
        },
        [&](int first, int other) {
            return m_uniqueQuads[first].inverted == m_uniqueQuads[other].inverted &&
                   IsSimilarQuad(spokes[first], spokes[other]);
        });
}

std::vector<int> ImprovedSymbolLocator::FindThirds(const FinderQuadPair& pair)
{
    const MatchedFinderQuad one = m_uniqueQuads[pair.first], other = m_uniqueQuads[pair.second];
    const EPoint way = other.Centre() - one.Centre();
    const Alignment alignment = pair.kind;

    const Prediction prediction = alignment == Alignment::Diagonal ? PredictThirdsAcross(one.quad, other.quad)
                                                                   : PredictThirdsBeside(one.quad, other.quad);
    const EPoint tolerance = PredictionTolerance(way, {prediction.leastTolerance, prediction.leastTolerance});

    std::vector<int> thirds;
    for (const EPoint& place : prediction.places)
    {
        if (!IsInsideRoi(place, m_roi))
            continue;
        MatchedFinderQuad predicted = one;
        predicted.quad.MoveTo(place);
        if (const std::optional<int> third = FindOrSearchThird(predicted, tolerance))
            thirds.push_back(*third);
    }
    return thirds;
}

// The symbol has the proportions of its finder pattern.
ImprovedSymbolLocator::Prediction ImprovedSymbolLocator::PredictThirdsBeside(const PatternQuad& first,
                                                                             const PatternQuad& second)
{
    const EPoint start = first.Centroid(), end = second.Centroid(), way = end - start;
    const CornerVectors sides = first.Directions();
    const float length = first.SideLength(), height = first.SideHeight();
    const bool alongBase = std::abs(CosineBetween(way, sides.sideY)) < std::abs(CosineBetween(way, sides.sideX));
    const EPoint across =
        (alongBase ? UnitVector(sides.sideY) * (height / length) : UnitVector(sides.sideX) * (length / height)) *
        way.Norm();
    return {{start + across, start - across, end + across, end - across}, (length + height) / 2 / kFinderPerCore};
}

ImprovedSymbolLocator::Prediction ImprovedSymbolLocator::PredictThirdsAcross(const PatternQuad& first,
                                                                             const PatternQuad& second)
{
    const CornerVectors sides = first.Directions();
    CornerVectors others = second.Directions();
    if (!(CosineBetween(sides.sideX, others.sideY) < CosineBetween(sides.sideX, others.sideX)))
        std::swap(others.sideX, others.sideY);

    const EPoint start = first.Centroid(), end = second.Centroid();
    const EPoint sideX = sides.sideX.Middle(others.sideX), sideY = sides.sideY.Middle(others.sideY);
    return {{IntersectLines(start, start + sideX, end, end + sideY),
             IntersectLines(start, start + sideY, end, end + sideX)},
            std::max(first.SideLength(), first.SideHeight()) / kFinderModules};
}

std::optional<int> ImprovedSymbolLocator::FindOrSearchThird(MatchedFinderQuad predicted, const EPoint& tolerance)
{
    if (const std::optional<int> listed =
            FindMatchingPattern(m_uniqueQuads, m_detectedIndex, m_detectedPatterns, predicted, tolerance))
        return listed;
    return SearchThird(std::move(predicted));
}

// The search is a function of the predicted quad alone, and the pairs of a sheet of codes predict the same empty
// places again and again: four in ten of the searches of a 4 x 4 sheet repeat one that found nothing.
std::optional<int> ImprovedSymbolLocator::SearchThird(MatchedFinderQuad predicted)
{
    const EmptyPlace place = EmptyPlaceOf(predicted);
    const bool isComparable = std::ranges::all_of(place, [](float value) { return std::isfinite(value); });
    if (isComparable && m_emptyPlaces.Contains(place))
        return std::nullopt;
    const std::optional<FinderMatch> match =
        WindowMayHoldPattern(SearchWindow(predicted.quad.GetCorners(), kWindowMargin, m_roi), predicted.quad.Area(),
                             predicted.inverted, m_roi)
            ? MatchFinderQuad(predicted.quad, predicted.inverted)
            : std::nullopt;
    if (!match)
    {
        if (isComparable)
            m_emptyPlaces.Add(place);
        return std::nullopt;
    }
    predicted.quad.RotateTo(Zarn::ToRadians(match->angle), match->centre);
    predicted.score = match->score;
    m_uniqueQuads.push_back(predicted);
    return static_cast<int>(m_uniqueQuads.size()) - 1;
}

FinderShape ImprovedSymbolLocator::ShapeOf(int pattern) const
{
    return ShapeOfQuad(m_uniqueQuads[pattern].quad, m_uniqueQuads[pattern].inverted);
}

const std::optional<PatternQuad>& ImprovedSymbolLocator::CoreOutlineOf(int pattern) const
{
    m_coreOutlines.resize(m_uniqueQuads.size());
    CoreOutline& outline = m_coreOutlines[size_t(pattern)];
    if (const int detected = m_uniqueQuads[pattern].pattern; !outline.measured && detected >= 0)
        BuildOutline(m_outlines[size_t(detected)].pattern, m_probe, &outline.quad);
    outline.measured = true;
    return outline.quad;
}

std::optional<std::array<FinderShape, 3>> ImprovedSymbolLocator::AlternativeShapes(
    const FinderPatternTriplet& triplet) const
{
    std::array<FinderShape, 3> shapes;
    bool differs = false;
    for (size_t k = 0; k < shapes.size(); ++k)
    {
        const MatchedFinderQuad& matched = m_uniqueQuads[triplet[k]];
        const std::optional<PatternQuad>& byCore = CoreOutlineOf(triplet[k]);
        const bool other = byCore && !SamplesAlike(*byCore, matched.quad);
        differs = differs || other;
        shapes[k] = ShapeOfQuad(other ? *byCore : matched.quad, matched.inverted);
    }
    return differs ? std::optional(shapes) : std::nullopt;
}

// Of the two estimates the farther from the top left corner is taken, for under perspective the parallelogram falls
// short. But the sides are extended from directions within half a degree or so, and on a large symbol of small modules
// that misses the corner by a few modules: the edges measured from there then find the symbol's edge on their first
// part only, and lead the corner farther off. Where the estimates lie apart, the edges are measured from both, and the
// farther gives way if its edges find fewer than half the samples of the nearer's.
EPoint ImprovedSymbolLocator::EstimateFourthCorner(const SymbolFrame& frame) const
{
    const EPoint extended = frame.ExtendSides(), completed = frame.CompleteParallelogram();
    const bool extendedIsFarther = completed.Distance(frame.TopLeft()) < extended.Distance(frame.TopLeft());
    const EPoint& farther = extendedIsFarther ? extended : completed;
    const EPoint& nearer = extendedIsFarther ? completed : extended;
    if (extended.Distance(completed) > frame.ModuleSize())
    {
        const EdgeMeasurement edges = GetEdgeMeasurement();
        SampleCount fromFarther, fromNearer;
        frame.MeasureFourthCorner(m_roi, farther, edges.share, edges.minSamples, &fromFarther);
        // Edges about as long can find twice as many samples only where the farther's find fewer than half of theirs;
        // towards a corner far beyond the ROI they are not measured at all.
        if (fromFarther.total == 0 || 2 * fromFarther.valid < fromFarther.total)
        {
            frame.MeasureFourthCorner(m_roi, nearer, edges.share, edges.minSamples, &fromNearer);
            if (2 * fromFarther.valid < fromNearer.valid)
                return nearer;
        }
    }
    return farther;
}

} // namespace Veltrane::Ambrix::ZarnQRCode

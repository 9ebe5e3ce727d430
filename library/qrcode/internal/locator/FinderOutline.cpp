#include "qrcode/internal/locator/FinderOutline.h"

#include "qrcode/internal/locator/EdgeProbe.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Veltrane::Ambrix::ZarnQRCode
{
namespace
{

constexpr int kRayCount = 28;
constexpr int kRaysPerSide = kRayCount / 4;

// Where a ray along an axis starts and ends, in modules from the centre: from halfway into the core to the middle of
// the light ring around it. The core's edge lies at 1.5 modules, and the whole of its slope must lie inside the
// search, since a transition that the end of its search cuts off counts for nothing: blurred by a spread of 0.7 px, an
// edge rises over some 2 px to either side, more than the 0.4 module that a shorter ray leaves at 3 px a module. No
// other edge of the same sense comes nearer than the pattern's outer border at 3.5 modules.
constexpr float kRayStart = 0.75f;
constexpr float kRayEnd = 2.0f;

/// 1 less the mean distance of the samples from their edge, as a share of its length.
constexpr float kMinConfidence = 0.85f;

struct RayDirection
{
    float cosine, sine;
    float stretch; ///< The sum of their magnitudes.
};

/// The same for every pattern.
const std::array<RayDirection, kRayCount>& RayDirections()
{
    static const std::array directions = [] {
        std::array<RayDirection, kRayCount> all;
        for (int index = 0; index < kRayCount; ++index)
        {
            const float angle = float(index) * (kFullTurn / kRayCount), cosine = std::cos(angle),
                        sine = std::sin(angle);
            all[index] = {cosine, sine, std::abs(cosine) + std::abs(sine)};
        }
        return all;
    }();
    return directions;
}

/// Towards the diagonals the rays grow longer, so as to cross the border of the core however that is turned.
std::optional<PlanePoint> MeasureRay(EdgeProbe& probe, PlanePoint centre, PlanePoint module,
                                     const RayDirection& direction)
{
    const PlanePoint step(direction.cosine * module.X, direction.sine * module.Y);
    return probe.Measure(centre + step * kRayStart / direction.stretch, centre + step * kRayEnd * direction.stretch);
}

/// The edge of the core on each ray, clockwise on the screen from the X axis on, and each one mirrored through the
/// centre of the pattern. A sample that was not found is (0, 0).
struct CoreSamples
{
    CoreSamples(const FinderPattern& pattern, EdgeProbe& probe)
    {
        const PlanePoint centre(pattern.centre), module(pattern.ModuleSize());
        for (int ray = 0; ray < kRayCount; ++ray)
        {
            const std::optional<PlanePoint> sample = MeasureRay(probe, centre, module, RayDirections()[ray]);
            found[ray] = sample.has_value();
            foundRays |= uint32_t{found[ray]} << ray;
            direct[ray] = sample.value_or(PlanePoint());
            mirrored[ray] = MirrorPoint(direct[ray], centre);
        }
    }

    std::array<bool, kRayCount> found;
    uint32_t foundRays = 0;
    std::array<PlanePoint, kRayCount> direct, mirrored;
};

/// The rays of the edge that starts at a ray and of the opposite edge, one bit each.
constexpr uint32_t EdgeRays(int firstRay)
{
    constexpr uint32_t kSide = (1u << kRaysPerSide) - 1, kAll = (1u << kRayCount) - 1;
    const uint64_t both = (uint64_t{kSide} | uint64_t{kSide} << (kRayCount / 2)) << firstRay;
    return static_cast<uint32_t>((both | both >> kRayCount) & kAll);
}

/// The fits of the first edges of all ways, or of their second edges. Among either, each ray is always taken as it is
/// or always mirrored, and the points follow the order of the rays: ways that differ only in rays without a sample
/// fit the same points, and the fit is made once.
class EdgeFits
{
public:
    explicit EdgeFits(const CoreSamples& samples) : m_samples(samples) {}

    const std::optional<LineFit>& Fit(int firstRay)
    {
        const uint32_t rays = m_samples.foundRays & EdgeRays(firstRay);
        for (size_t k = 0; k < m_count; ++k)
            if (m_fits[k].rays == rays)
                return m_fits[k].fit;
        m_fits[m_count] = {rays, FitEdge(firstRay, rays)};
        return m_fits[m_count++].fit;
    }

private:
    /// The edge that starts at a ray, from the rays of it and of the opposite edge that have a sample: those of the
    /// opposite edge are mirrored through the centre, and follow them.
    std::optional<LineFit> FitEdge(int firstRay, uint32_t rays)
    {
        constexpr uint32_t kSide = (1u << kRaysPerSide) - 1;
        size_t count = 0;
        for (uint32_t direct = rays & (kSide << firstRay); direct != 0; direct &= direct - 1)
            m_points[count++] = m_samples.direct[std::countr_zero(direct)];
        // The opposite edge's rays, from its first one on, round the turn.
        const int opposite = (firstRay + kRayCount / 2) % kRayCount;
        const uint32_t others = rays & ~(kSide << firstRay);
        for (uint32_t turned = (others >> opposite | others << (kRayCount - opposite)) & kSide; turned != 0;
             turned &= turned - 1)
            m_points[count++] = m_samples.mirrored[(std::countr_zero(turned) + opposite) % kRayCount];
        return FitLine(std::span(m_points).first(count));
    }

    struct Entry
    {
        uint32_t rays = 0;
        std::optional<LineFit> fit;
    };
    const CoreSamples& m_samples;
    std::array<PlanePoint, 2 * kRaysPerSide> m_points;
    std::array<Entry, kRaysPerSide> m_fits;
    size_t m_count = 0;
};

struct CoreFit
{
    LineFit first, second; ///< Two neighbouring edges.

    float Error() const { return first.sumOfSquares + second.sumOfSquares; }
    float Confidence() const { return 1 - std::max(first.meanRelativeDistance, second.meanRelativeDistance); }
};

/// Tries every way to deal the rays out to four edges.
std::optional<CoreFit> FitCoreEdges(const CoreSamples& samples)
{
    std::optional<CoreFit> best;
    EdgeFits firstFits(samples), secondFits(samples);
    for (int firstRay = 0; firstRay < kRaysPerSide; ++firstRay)
    {
        // The error is a sum of squares: where the first edge alone reaches the best, the second cannot help.
        const auto& first = firstFits.Fit(firstRay);
        if (!first || (best && first->sumOfSquares >= best->Error()))
            continue;
        const auto& second = secondFits.Fit(firstRay + kRaysPerSide);
        if (!second)
            continue;
        const CoreFit fit{*first, *second};
        if (!best || fit.Error() < best->Error())
            best = fit;
    }
    return best && best->Confidence() >= kMinConfidence ? best : std::nullopt;
}

/// Corner k is where edge k meets edge k + 1. The third and fourth edges are the first two, mirrored: each pair shares
/// its direction.
Corners CoreCorners(const CoreFit& fit, const EPoint& centre)
{
    const ELine &first = fit.first.line, &second = fit.second.line;
    const LineReach firstReach(first), secondReach(second);
    const LineReach::Ends edges[] = {firstReach.At(first), secondReach.At(second),
                                     firstReach.At(MirrorPoint(first, centre)),
                                     secondReach.At(MirrorPoint(second, centre))};
    const auto corner = [&](int edge) {
        const LineReach::Ends &one = edges[edge], &next = edges[(edge + 1) % 4];
        return IntersectLines(one.org, one.end, next.org, next.end);
    };
    return {corner(0), corner(1), corner(2), corner(3)};
}

/// The first fit deals the rays out to the edges by their order, so that each edge gets a ray or two that end near a
/// corner of the core. There the blur rounds the core off and the samples lie inside its edges: at 3 px a module, a
/// tenth of a module inside at one end of an edge turns it by a degree, and a symbol of a hundred modules then misses
/// its fourth corner by modules. So each sample goes to the edge of the first fit that it lies nearest, and counts
/// only if it lies well inside that edge's ends and near the edge itself.
constexpr float kCornerReach = 0.4f;  ///< In modules, along the edge from either of its ends.
constexpr float kMaxResidual = 0.25f; ///< In modules, across the edge.
constexpr int kRefits = 2;

/// A line through two points, for the distances of many points from it, as DistanceToLine gives them but with its
/// direction found once.
struct EdgeLine
{
    EdgeLine(PlanePoint from, PlanePoint to)
        : start(from), end(to), along((to - from) / (to - from).Norm()), length(from.Distance(to))
    {
    }

    float DistanceTo(PlanePoint point) const { return ToFloatDistance(SquaredDistanceTo(point)); }

    /// In double, as EPoint::Norm squares the float vector to the line before it takes the root.
    double SquaredDistanceTo(PlanePoint point) const
    {
        const PlanePoint toStart = start - point, across = toStart - along * toStart.Dot(along);
        return double{across.X} * across.X + double{across.Y} * across.Y;
    }

    static float ToFloatDistance(double square) { return static_cast<float>(std::sqrt(square)); }

    PlanePoint start, end, along;
    float length;
};

/// The edge nearest a point, the first of those at the same float distance, and that distance. Two roots round to the
/// same float only if they lie within two float roundings of each other: an edge whose square lies more than 2^-20
/// above the least square is farther in float as well, and its root is not taken. Only below the normal floats, far
/// below anything a pattern measures, are the roundings coarser, and there every root is taken.
std::pair<int, float> NearestEdge(const std::array<EdgeLine, 4>& edges, PlanePoint point)
{
    std::array<double, 4> squares;
    double leastSquare = DBL_MAX;
    for (int edge = 0; edge < 4; ++edge)
    {
        squares[edge] = edges[edge].SquaredDistanceTo(point);
        if (squares[edge] < leastSquare)
            leastSquare = squares[edge];
    }
    int nearest = 0;
    float least = FLT_MAX;
    const double reach = leastSquare < 0x1p-200 ? DBL_MAX : leastSquare * (1 + 0x1p-20);
    for (int edge = 0; edge < 4; ++edge)
        if (squares[edge] <= reach)
            if (const float distance = EdgeLine::ToFloatDistance(squares[edge]); distance < least)
            {
                least = distance;
                nearest = edge;
            }
    return {nearest, least};
}

std::optional<CoreFit> RefitCoreEdges(const CoreSamples& samples, const EPoint& centre, const CoreFit& first)
{
    const Corners corners = CoreCorners(first, centre);
    const auto edge = [&](int from, int to) { return EdgeLine(PlanePoint(corners[from]), PlanePoint(corners[to])); };
    const std::array<EdgeLine, 4> edges = {edge(3, 0), edge(0, 1), edge(1, 2), edge(2, 3)};
    // Of the first and the second edge, with those of the opposite edges mirrored onto them.
    std::array<std::array<PlanePoint, kRayCount>, 2> points;
    std::array<size_t, 2> counts{};
    for (int ray = 0; ray < kRayCount; ++ray)
    {
        if (!samples.found[ray])
            continue;
        const PlanePoint sample = samples.direct[ray];
        const auto [nearest, least] = NearestEdge(edges, sample);
        const PlanePoint start = edges[nearest].start, end = edges[nearest].end;
        const float length = edges[nearest].length, module = length / kCoreModules;
        const float along = (sample - start).Dot(end - start) / length;
        if (least <= kMaxResidual * module && along >= kCornerReach * module && along <= length - kCornerReach * module)
            points[nearest % 2][counts[nearest % 2]++] = nearest < 2 ? sample : samples.mirrored[ray];
    }
    const auto firstEdge = FitLine(std::span(points[0]).first(counts[0])),
               secondEdge = FitLine(std::span(points[1]).first(counts[1]));
    if (!firstEdge || !secondEdge)
        return std::nullopt;
    return CoreFit{*firstEdge, *secondEdge};
}

// The pattern's outer border runs parallel to the edges of its core, two modules farther out, and is more than twice
// as long: at 2.5 to 3.5 px a module, the core's edges alone leave an outline turned by up to a degree, and its
// border's samples turn each edge more exactly.
//
// The border and the core place the outline together. Under blur, the slope of the core's edge runs on into the wide
// core but is cut short by the narrow ring beyond, so its samples lie a tenth of a pixel or so inside the edge, and an
// outline drawn at 7/3 of the core comes out some 4 % small: a symbol of 80 modules then measures 84, a version too
// many. The border's slope runs on into the separator and the light beyond it, and its samples lie about as far
// outside. The core's edge lies at 1.5 modules from the centre and the border at 3.5, so the edge is put at 3/10 of
// their sum, where the two errors cancel.
//
// Each search runs across the border from the inner edge of the dark ring, where the grey level falls the other way,
// to beyond the light separator: a blurred border's slope then lies whole inside the search, for the gauge drops a
// transition that touches an end of it, even where a core measured small puts the search a quarter of a module inside.
// The samples lie a module or more from the border's corners.
constexpr float kBorderInside = 1.0f;  ///< In modules, from the border into the ring.
constexpr float kBorderOutside = 1.3f; ///< In modules, from the border out past the separator.
constexpr float kCoreShare = (float{kCoreModules} / 2) / ((float{kCoreModules} + float{kFinderModules}) / 2);
constexpr std::array kBorderSamples = {-2.5f, -2.0f, -1.5f, -1.0f, -0.5f, 0.0f,
                                       0.5f,  1.0f,  1.5f,  2.0f,  2.5f}; ///< In modules along it.
constexpr size_t kMinBorderSamples = 6;                                   ///< Of an edge and its opposite one together.

/// Those of a border and its opposite one, the latter mirrored through the pattern's centre onto the first, each
/// marked with its side.
class BorderSamples
{
public:
    void push_back(PlanePoint point, bool opposite)
    {
        m_points[m_count] = point;
        m_opposite[m_count++] = opposite;
    }
    size_t size() const { return m_count; }
    std::span<PlanePoint> All() { return std::span(m_points).first(m_count); }
    PlanePoint operator[](size_t k) const { return m_points[k]; }

    /// Drops the points that a predicate picks, and their marks with them.
    template <class Predicate>
    void RemoveIf(Predicate&& drop)
    {
        size_t kept = 0;
        for (size_t k = 0; k < m_count; ++k)
            if (!drop(m_points[k]))
            {
                m_points[kept] = m_points[k];
                m_opposite[kept++] = m_opposite[k];
            }
        m_count = kept;
    }

    bool IsOpposite(size_t k) const { return m_opposite[k]; }

private:
    std::array<PlanePoint, 2 * kBorderSamples.size()> m_points;
    std::array<bool, 2 * kBorderSamples.size()> m_opposite;
    size_t m_count = 0;
};

/// The samples of the border beyond one edge of the core, corner k - 1 to corner k, in the pattern's scale. Fewer than
/// kMinBorderSamples leave the edge as it is: the searches stop where the rest of them, and those still to come after
/// them, could not make that many.
void SampleBorder(EdgeProbe& probe, const Corners& core, int edge, const EPoint& centre, BorderSamples& points,
                  size_t searchesAfter)
{
    const EPoint start = centre + (core[(edge + 3) % 4] - centre) * kFinderPerCore,
                 end = centre + (core[edge] - centre) * kFinderPerCore;
    const PlanePoint along((end - start) / float{kFinderModules}), middle(start.Middle(end));
    const PlanePoint outwards(UnitVector(PerpendicularToLine(start, end, centre)));
    const float module = DistanceToLine(start, end, centre) / (float{kFinderModules} / 2);
    for (size_t k = 0; k < kBorderSamples.size(); ++k)
    {
        if (points.size() + (kBorderSamples.size() - k) + searchesAfter < kMinBorderSamples)
            return;
        const PlanePoint point = middle + along * kBorderSamples[k];
        if (const std::optional<PlanePoint> sample = probe.Measure(point - outwards * (kBorderInside * module),
                                                                   point + outwards * (kBorderOutside * module)))
            points.push_back(edge < 2 ? *sample : MirrorPoint(*sample, PlanePoint(centre)), edge >= 2);
    }
}

/// The line of a border and its opposite one, mirrored onto it, from the samples that lie near the first line through
/// them all; those far from it are dropped. Too few samples are too few whatever lies near, and where all lie near the
/// first line is the line.
std::optional<ELine> FitBorder(BorderSamples& points, float module)
{
    if (points.size() < kMinBorderSamples)
        return std::nullopt;
    const auto first = FitLine(points.All());
    if (!first)
        return std::nullopt;
    const auto [org, end] = EndsOf(first->line);
    const EdgeLine line{PlanePoint(org), PlanePoint(end)};
    const size_t all = points.size();
    points.RemoveIf([&](PlanePoint point) { return line.DistanceTo(point) > kMaxResidual * module; });
    if (points.size() == all)
        return first->line;
    if (points.size() < kMinBorderSamples)
        return std::nullopt;
    const auto fit = FitLine(points.All());
    return fit ? std::optional(fit->line) : std::nullopt;
}

/// Samples of each side that a centre needs before they move it.
constexpr size_t kMinSideSamples = 3;

/// How far the centre lies from the middle of a border and its opposite one, across them, in the direction of `out`:
/// where the runs put the centre off, the one border lies nearer it than the other, and mirrored onto each other the
/// two lie apart by twice that, on either side of their common line. Nothing where either side has too few samples.
std::optional<float> BorderMiddleOffset(const BorderSamples& points, const ELine& border, PlanePoint out)
{
    const PlanePoint onLine(border.GetCenter());
    std::array<float, 2> sums{};
    std::array<size_t, 2> counts{};
    for (size_t k = 0; k < points.size(); ++k)
    {
        const int side = points.IsOpposite(k) ? 1 : 0;
        sums[side] += (points[k] - onLine).Dot(out);
        ++counts[side];
    }
    if (counts[0] < kMinSideSamples || counts[1] < kMinSideSamples)
        return std::nullopt;
    return (sums[1] / float(counts[1]) - sums[0] / float(counts[0])) / 2;
}

/// Puts each edge of the core parallel to the border beyond it, between the two, and the centre between each border
/// and its opposite one. The border lies outside the light ring, so that a module of that ring smudged dark, which
/// breaks the runs through it and moves their mean by up to a sixth of a module, leaves it where it is.
CoreFit AlignToBorder(const CoreFit& fit, EPoint& centre, EdgeProbe& probe)
{
    const Corners core = CoreCorners(fit, centre);
    CoreFit aligned = fit;
    EPoint middle = centre;
    for (int edge = 0; edge < 2; ++edge)
    {
        BorderSamples points;
        SampleBorder(probe, core, edge, centre, points, kBorderSamples.size());
        SampleBorder(probe, core, edge + 2, centre, points, 0);
        const float module = DistanceToLine(core[(edge + 3) % 4], core[edge], centre) / (float{kCoreModules} / 2);
        if (const std::optional<ELine> border = FitBorder(points, module))
        {
            ELine& line = (edge == 0 ? aligned.first : aligned.second).line;
            const LineReach::Ends borderEnds = EndsOf(*border), lineEnds = EndsOf(line);
            const EPoint toBorder = PerpendicularToLine(borderEnds.org, borderEnds.end, centre);
            const float inner = DistanceToLine(lineEnds.org, lineEnds.end, centre), outer = toBorder.Norm();
            line.SetCenter(centre + UnitVector(toBorder) * (kCoreShare * (inner + outer)));
            line.SetAngleRadians(border->GetAngleRadians());
            if (const std::optional<float> offset =
                    BorderMiddleOffset(points, *border, PlanePoint(UnitVector(toBorder))))
                middle = middle - UnitVector(toBorder) * *offset;
        }
    }
    // The edges keep their distances from the centre, and move with it.
    for (LineFit* edge : {&aligned.first, &aligned.second})
        edge->line.SetCenter(edge->line.GetCenter() + (middle - centre));
    centre = middle;
    return aligned;
}

} // namespace

// Edges fitted to noise can meet far away or nearly along each other, giving a needle of a twentieth of a pixel
// sheared by hundreds, or corners that are not numbers at all.
bool CanBeFinderPattern(const PatternQuad& outline)
{
    for (const EPoint& corner : outline.GetCorners())
        if (!std::isfinite(corner.X) || !std::isfinite(corner.Y))
            return false;
    constexpr float kLeastSide = kFinderModules;
    const float length = outline.SideLength(), height = outline.SideHeight(), shear = outline.Shear();
    return length >= kLeastSide && height >= kLeastSide && std::abs(shear) <= std::max(length, height);
}

std::optional<PatternQuad> BuildOutline(const FinderPattern& pattern, EdgeProbe& probe,
                                        std::optional<PatternQuad>* byCore)
{
    const auto acceptable = [&](const PatternQuad& outline) {
        return CanBeFinderPattern(outline) && IsNearRoi(outline.GetCorners(), probe.GetRoi());
    };
    if (byCore)
        *byCore = std::nullopt;
    probe.SetRising(!pattern.IsInverted());
    const CoreSamples samples(pattern, probe);
    std::optional<CoreFit> fit = FitCoreEdges(samples);
    if (!fit)
        return std::nullopt;
    // A refit that fails would fail again on the same fit.
    for (int refit = 0; refit < kRefits; ++refit)
        if (const std::optional<CoreFit> better = RefitCoreEdges(samples, pattern.centre, *fit))
            fit = better;
        else
            break;
    if (byCore)
    {
        const PatternQuad outline = PatternQuad(CoreCorners(*fit, pattern.centre)).Scaled(kFinderPerCore);
        *byCore = acceptable(outline) ? std::optional(outline) : std::nullopt;
    }
    EPoint centre = pattern.centre;
    fit = AlignToBorder(*fit, centre, probe);

    const PatternQuad outline = PatternQuad(CoreCorners(*fit, centre)).Scaled(kFinderPerCore);
    return acceptable(outline) ? std::optional(outline) : std::nullopt;
}

} // namespace Veltrane::Ambrix::ZarnQRCode

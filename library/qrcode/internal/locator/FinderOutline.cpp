#include "qrcode/internal/locator/FinderOutline.h"

#include "qrcode/internal/locator/EdgeProbe.h"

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

/// Clockwise on the screen, from the X axis on.
using EdgeSamples = std::array<std::optional<EPoint>, kRayCount>;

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
std::optional<EPoint> MeasureRay(EdgeProbe& probe, const FinderPattern& pattern, const RayDirection& direction)
{
    const EPoint module = pattern.ModuleSize(), step(direction.cosine * module.X, direction.sine * module.Y);
    return probe.Measure(pattern.centre + step * kRayStart / direction.stretch,
                         pattern.centre + step * kRayEnd * direction.stretch);
}

EdgeSamples SampleCoreEdges(const FinderPattern& pattern, EdgeProbe& probe)
{
    EdgeSamples samples;
    for (int index = 0; index < kRayCount; ++index)
        samples[index] = MeasureRay(probe, pattern, RayDirections()[index]);
    return samples;
}

/// The samples, and each one mirrored through the centre of the pattern. A sample that was not found is (0, 0).
struct CoreSamples
{
    CoreSamples(const EdgeSamples& samples, const EPoint& centre)
    {
        for (int ray = 0; ray < kRayCount; ++ray)
        {
            found[ray] = samples[ray].has_value();
            direct[ray] = samples[ray].value_or(EPoint());
            mirrored[ray] = MirrorPoint(direct[ray], centre);
        }
    }

    std::array<bool, kRayCount> found;
    std::array<EPoint, kRayCount> direct, mirrored;
};

/// The edge that starts at a ray. The samples of the opposite edge count as well, mirrored through the centre.
std::optional<LineFit> FitEdge(const CoreSamples& samples, int firstRay)
{
    // Each point is written, and kept only if it was found: on noise a branch would mostly guess wrong.
    std::array<EPoint, 2 * kRaysPerSide> points;
    size_t count = 0;
    for (const int offset : {0, kRayCount / 2})
        for (int ray = firstRay + offset; ray < firstRay + offset + kRaysPerSide; ++ray)
        {
            const int index = ray % kRayCount;
            points[count] = offset == 0 ? samples.direct[index] : samples.mirrored[index];
            count += samples.found[index];
        }
    return FitLine(std::span(points).first(count));
}

struct CoreFit
{
    LineFit first, second; ///< Two neighbouring edges.

    float Error() const { return first.sumOfSquares + second.sumOfSquares; }
    float Confidence() const { return 1 - std::max(first.meanRelativeDistance, second.meanRelativeDistance); }
};

/// Tries every way to deal the rays out to four edges.
std::optional<CoreFit> FitCoreEdges(const EdgeSamples& edgeSamples, const EPoint& centre)
{
    const CoreSamples samples(edgeSamples, centre);
    std::optional<CoreFit> best;
    for (int firstRay = 0; firstRay < kRaysPerSide; ++firstRay)
    {
        // The error is a sum of squares: where the first edge alone reaches the best, the second cannot help.
        const auto first = FitEdge(samples, firstRay);
        if (!first || (best && first->sumOfSquares >= best->Error()))
            continue;
        const auto second = FitEdge(samples, firstRay + kRaysPerSide);
        if (!second)
            continue;
        const CoreFit fit{*first, *second};
        if (!best || fit.Error() < best->Error())
            best = fit;
    }
    return best && best->Confidence() >= kMinConfidence ? best : std::nullopt;
}

ELine MirrorLine(ELine line, const EPoint& centre)
{
    line.SetCenter(MirrorPoint(line, centre));
    return line;
}

/// Corner k is where edge k meets edge k + 1. The third and fourth edges are the first two, mirrored.
Corners CoreCorners(const CoreFit& fit, const EPoint& centre)
{
    const ELine &first = fit.first.line, &second = fit.second.line;
    const ELine third = MirrorLine(first, centre), fourth = MirrorLine(second, centre);
    return {IntersectLines(first, second), IntersectLines(second, third), IntersectLines(third, fourth),
            IntersectLines(fourth, first)};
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
    EdgeLine(const EPoint& from, const EPoint& to)
        : start(from), end(to), along(UnitVector(to - from)), length(from.Distance(to))
    {
    }

    float DistanceTo(const EPoint& point) const
    {
        const EPoint toStart = start - point;
        return (toStart - along * toStart.Dot(along)).Norm();
    }

    EPoint start, end, along;
    float length;
};

std::optional<CoreFit> RefitCoreEdges(const EdgeSamples& samples, const EPoint& centre, const CoreFit& first)
{
    const Corners corners = CoreCorners(first, centre);
    const std::array<EdgeLine, 4> edges = {EdgeLine(corners[3], corners[0]), EdgeLine(corners[0], corners[1]),
                                           EdgeLine(corners[1], corners[2]), EdgeLine(corners[2], corners[3])};
    // Of the first and the second edge, with those of the opposite edges mirrored onto them.
    std::array<std::array<EPoint, kRayCount>, 2> points;
    std::array<size_t, 2> counts{};
    for (const std::optional<EPoint>& sample : samples)
    {
        if (!sample)
            continue;
        int nearest = 0;
        float least = FLT_MAX;
        for (int edge = 0; edge < 4; ++edge)
            if (const float distance = edges[edge].DistanceTo(*sample); distance < least)
            {
                least = distance;
                nearest = edge;
            }
        const EPoint &start = edges[nearest].start, &end = edges[nearest].end;
        const float length = edges[nearest].length, module = length / kCoreModules;
        const float along = (*sample - start).Dot(end - start) / length;
        if (least <= kMaxResidual * module && along >= kCornerReach * module && along <= length - kCornerReach * module)
            points[nearest % 2][counts[nearest % 2]++] = nearest < 2 ? *sample : MirrorPoint(*sample, centre);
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

/// Those of a border and its opposite one.
class BorderSamples
{
public:
    void push_back(const EPoint& point) { m_points[m_count++] = point; }
    std::span<EPoint> All() { return std::span(m_points).first(m_count); }

private:
    std::array<EPoint, 2 * kBorderSamples.size()> m_points;
    size_t m_count = 0;
};

/// The samples of the border beyond one edge of the core, corner k - 1 to corner k, in the pattern's scale.
void SampleBorder(EdgeProbe& probe, const Corners& core, int edge, const EPoint& centre, BorderSamples& points)
{
    const EPoint start = centre + (core[(edge + 3) % 4] - centre) * kFinderPerCore,
                 end = centre + (core[edge] - centre) * kFinderPerCore;
    const EPoint along = (end - start) / float{kFinderModules}, middle = start.Middle(end);
    const EPoint outwards = UnitVector(PerpendicularToLine(start, end, centre));
    const float module = DistanceToLine(start, end, centre) / (float{kFinderModules} / 2);
    for (const float place : kBorderSamples)
    {
        const EPoint point = middle + along * place;
        if (const std::optional<EPoint> sample = probe.Measure(point - outwards * (kBorderInside * module),
                                                               point + outwards * (kBorderOutside * module)))
            points.push_back(edge < 2 ? *sample : MirrorPoint(*sample, centre));
    }
}

/// The line of a border and its opposite one, mirrored onto it, from the samples that lie near the first line through
/// them all.
std::optional<ELine> FitBorder(std::span<EPoint> points, float module)
{
    const auto first = FitLine(points);
    if (!first)
        return std::nullopt;
    const EdgeLine line(first->line.GetOrg(), first->line.GetEnd());
    const auto kept = std::remove_if(points.begin(), points.end(), [&](const EPoint& point) {
        return line.DistanceTo(point) > kMaxResidual * module;
    });
    points = points.first(static_cast<size_t>(kept - points.begin()));
    if (points.size() < kMinBorderSamples)
        return std::nullopt;
    const auto fit = FitLine(points);
    return fit ? std::optional(fit->line) : std::nullopt;
}

/// Puts each edge of the core parallel to the border beyond it, between the two.
CoreFit AlignToBorder(const CoreFit& fit, const EPoint& centre, EdgeProbe& probe)
{
    const Corners core = CoreCorners(fit, centre);
    CoreFit aligned = fit;
    for (int edge = 0; edge < 2; ++edge)
    {
        BorderSamples points;
        SampleBorder(probe, core, edge, centre, points);
        SampleBorder(probe, core, edge + 2, centre, points);
        const float module = DistanceToLine(core[(edge + 3) % 4], core[edge], centre) / (float{kCoreModules} / 2);
        if (const std::optional<ELine> border = FitBorder(points.All(), module))
        {
            ELine& line = (edge == 0 ? aligned.first : aligned.second).line;
            const EPoint toBorder = PerpendicularToLine(border->GetOrg(), border->GetEnd(), centre);
            const float inner = DistanceToLine(line.GetOrg(), line.GetEnd(), centre), outer = toBorder.Norm();
            line.SetCenter(centre + UnitVector(toBorder) * (kCoreShare * (inner + outer)));
            line.SetAngleRadians(border->GetAngleRadians());
        }
    }
    return aligned;
}

} // namespace

std::optional<PatternQuad> BuildOutline(const FinderPattern& pattern, EdgeProbe& probe)
{
    probe.SetRising(!pattern.IsInverted());
    const EdgeSamples samples = SampleCoreEdges(pattern, probe);
    std::optional<CoreFit> fit = FitCoreEdges(samples, pattern.centre);
    if (!fit)
        return std::nullopt;
    // A refit that fails would fail again on the same fit.
    for (int refit = 0; refit < kRefits; ++refit)
        if (const std::optional<CoreFit> better = RefitCoreEdges(samples, pattern.centre, *fit))
            fit = better;
        else
            break;
    fit = AlignToBorder(*fit, pattern.centre, probe);

    const PatternQuad core(CoreCorners(*fit, pattern.centre));
    const PatternQuad outline = core.Scaled(kFinderPerCore);
    return IsNearRoi(outline.GetCorners(), probe.GetRoi()) && outline.SideHeight() > 0 ? std::optional(outline)
                                                                                       : std::nullopt;
}

} // namespace Veltrane::Ambrix::ZarnQRCode

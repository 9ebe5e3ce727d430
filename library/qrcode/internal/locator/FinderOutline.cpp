#include "qrcode/internal/locator/FinderOutline.h"

#include "gauging/RoiCompatibleGauges.h"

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

/// Towards the diagonals the rays grow longer, so as to cross the border of the core however that is turned.
ELine Ray(const FinderPattern& pattern, int index)
{
    const float angle = float(index) * (kFullTurn / kRayCount), cosine = std::cos(angle), sine = std::sin(angle);
    const EPoint module = pattern.ModuleSize(), step(cosine * module.X, sine * module.Y);
    const float stretch = std::abs(cosine) + std::abs(sine);
    return {pattern.centre + step * kRayStart / stretch, pattern.centre + step * kRayEnd * stretch};
}

EdgeSamples SampleCoreEdges(const FinderPattern& pattern, const EROIBW8& roi)
{
    ERoiCompatiblePointGauge gauge(&roi);
    gauge.SetTransitionChoice(ETransitionChoice_LargestAmplitude);
    gauge.SetTransitionType(pattern.IsInverted() ? ETransitionType_Wb : ETransitionType_Bw);

    EdgeSamples samples;
    for (int index = 0; index < kRayCount; ++index)
    {
        const ELine ray = Ray(pattern, index);
        gauge.SetCenter(ray);
        gauge.SetTolerances(ray.GetHalfLength(), ray.GetAngle());
        gauge.Measure(&roi);
        if (gauge.HasValidPoint())
            samples[index] = gauge.GetMeasuredPoint();
    }
    return samples;
}

/// The edge that starts at a ray. The samples of the opposite edge count as well, mirrored through the centre.
std::optional<LineFit> FitEdge(const EdgeSamples& samples, int firstRay, const EPoint& centre)
{
    std::vector<EPoint> points;
    points.reserve(2 * kRaysPerSide);
    for (const int offset : {0, kRayCount / 2})
        for (int ray = firstRay + offset; ray < firstRay + offset + kRaysPerSide; ++ray)
            if (const std::optional<EPoint>& sample = samples[ray % kRayCount])
                points.push_back(offset == 0 ? *sample : MirrorPoint(*sample, centre));
    return FitLine(points);
}

struct CoreFit
{
    LineFit first, second; ///< Two neighbouring edges.

    float Error() const { return first.sumOfSquares + second.sumOfSquares; }
    float Confidence() const { return 1 - std::max(first.meanRelativeDistance, second.meanRelativeDistance); }
};

/// Tries every way to deal the rays out to four edges.
std::optional<CoreFit> FitCoreEdges(const EdgeSamples& samples, const EPoint& centre)
{
    std::optional<CoreFit> best;
    for (int firstRay = 0; firstRay < kRaysPerSide; ++firstRay)
    {
        const auto first = FitEdge(samples, firstRay, centre),
                   second = FitEdge(samples, firstRay + kRaysPerSide, centre);
        if (!first || !second)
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

} // namespace

std::optional<PatternQuad> BuildOutline(const FinderPattern& pattern, const EROIBW8& roi)
{
    const std::optional<CoreFit> fit = FitCoreEdges(SampleCoreEdges(pattern, roi), pattern.centre);
    if (!fit)
        return std::nullopt;

    const ELine &first = fit->first.line, &second = fit->second.line;
    const ELine third = MirrorLine(first, pattern.centre), fourth = MirrorLine(second, pattern.centre);
    const PatternQuad core({IntersectLines(first, second), IntersectLines(second, third), IntersectLines(third, fourth),
                            IntersectLines(fourth, first)});
    const PatternQuad outline = core.Scaled(kFinderPerCore);
    return IsNearRoi(outline.GetCorners(), roi) && outline.SideHeight() > 0 ? std::optional(outline) : std::nullopt;
}

} // namespace Veltrane::Ambrix::ZarnQRCode

#include "matrixcode/internal/hypotheses/SizeHypothesis.h"

#include "imaging/statistics/AutoThreshold.h"
#include "matrixcode/internal/geometry/Segments.h"
#include "matrixcode/internal/hypotheses/ProfileCorrelation.h"
#include "matrixcode/internal/images/ImageOperations.h"

#include <numeric>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

using Profile = std::vector<float>;
using SideScores = std::array<float, kNumSides>;

/// On a clean image the threshold of least residue lies just above the ink.
constexpr int kThresholdMargin = 2;

/// The grey at every pixel along the middle of the modules of a side.
Profile SampleSideProfile(const PixelView& image, const Quad& outline, SideCounts counts, int side)
{
    const float halfModule =
        side % 2 == 0 ? outline.SideLength(3) / float(2 * counts.odd) : outline.SideLength(0) / float(2 * counts.even);
    const auto inset = [&](int corner, int towards) {
        return outline[corner] + Point{0.5f, 0.5f} + (outline[towards] - outline[corner]).Unit() * halfModule;
    };
    const Point start = inset(side, side + 3), end = inset(side + 1, side + 2), step = (end - start).Unit();

    Profile profile(TruncateToInt(Distance(start, end)));
    for (int index = 0; index < std::ssize(profile); ++index)
        profile[index] = static_cast<float>(GreyUnder(image, start + step * static_cast<float>(index)));
    return profile;
}

/// An ideal clock track that begins with a light module, between two dark ones, interpolated linearly.
Profile StretchTimingTemplate(int moduleCount, size_t length)
{
    const auto levelOf = [=](int module) { return module % 2 == 1 && module <= moduleCount ? float{UINT8_MAX} : 0; };
    const float modulesPerSample = static_cast<float>(moduleCount) / static_cast<float>(length);

    Profile profile(length);
    for (int index = 0; index < std::ssize(profile); ++index)
    {
        const float position = (static_cast<float>(index) + 0.5f) * modulesPerSample + 0.5f;
        const auto module = static_cast<int>(position);
        profile[index] = levelOf(module) + (levelOf(module + 1) - levelOf(module)) * (position - float(module));
    }
    return profile;
}

SideScores CorrelateSides(const PixelView& image, const Quad& outline, SideCounts counts,
                          ProfileCorrelation correlation)
{
    SideScores scores;
    for (int side = 0; side < kNumSides; ++side)
    {
        const Profile profile = SampleSideProfile(image, outline, counts, side);
        scores[side] = correlation.Measure(StretchTimingTemplate(counts[side], profile.size()), profile);
    }
    return scores;
}

ProfileCorrelation CorrelationFor(std::optional<EMatrixCodeContrastMode> contrast)
{
    using SignRule = ProfileCorrelation::SignRule;
    if (!contrast)
        return {};
    return {.signRule = *contrast == EMatrixCodeContrastMode_BlackOnWhite ? SignRule::Keep : SignRule::Negate};
}

struct TimingMatch
{
    ELogicalSize size = ELogicalSize_Unknown;
    int bestSide = 0;
    float score = -1;
};

TimingMatch MatchClockTracks(const PixelView& image, const Quad& outline, const ReadContext& context)
{
    TimingMatch best;
    for (const int32_t listed : context.params.LogicalSizes)
    {
        const auto size = static_cast<ELogicalSize>(listed);
        const SideCounts counts = SideCounts::Of(outline, SizeOf(size));
        if (static_cast<float>(counts.even + counts.odd) > outline.HalfPerimeter())
            continue;

        const SideScores scores = CorrelateSides(image, outline, counts, CorrelationFor(context.WorkingContrast()));
        const std::array order = SortIndicesByValue({-scores[0], -scores[1], -scores[2], -scores[3]});
        if (const float score = (scores[order[0]] + scores[order[1]]) / 2; score > best.score)
            best = {size, order[0], score};
    }
    return best;
}

/// The other timing side is the better neighbour of the best. In an even size the two begin with opposite modules, so
/// the sign must not count here.
int OrientationAround(int bestSide, const PixelView& image, const Quad& outline, SideCounts counts)
{
    const SideScores scores = CorrelateSides(image, outline, counts, {});
    return OrientationOf(scores[Cyclic(bestSide + 1)] >= scores[Cyclic(bestSide - 1)] ? bestSide : bestSide - 1);
}

int RectifiedThreshold(const EROIBW8& image, const Quad& outline)
{
    const int side = TruncateToInt(
        std::max({outline.SideLength(0), outline.SideLength(1), outline.SideLength(2), outline.SideLength(3)}));
    if (side == 0)
        return 1;
    EBWHistogramVector histogram;
    RectifiedHistogram(histogram, image, outline, side, side);
    int threshold = EThresholdMode_MinResidue;
    float darkMean = 0, lightMean = 0;
    ZarnImage::HistogramThreshold(&histogram, threshold, darkMean, lightMean);
    return threshold + kThresholdMargin;
}

bool IsSideBrighter(const PixelView& image, const Quad& outline, SideCounts counts, int side, int threshold)
{
    const Profile profile = SampleSideProfile(image, outline, counts, Cyclic(side));
    return std::accumulate(profile.begin(), profile.end(), 0.0) > threshold * static_cast<double>(profile.size());
}

} // namespace

std::vector<SizeHypothesis> BuildSizeHypotheses(const ImagePyramid& pyramid, const Quad& outline,
                                                const ReadContext& context)
{
    const PixelView image(pyramid.Level(0));
    const TimingMatch match = MatchClockTracks(image, outline, context);
    if (match.size == ELogicalSize_Unknown)
        return {};

    const SideCounts counts = SideCounts::Of(outline, SizeOf(match.size));
    const int orientation = OrientationAround(match.bestSide, image, outline, counts);
    context.CheckTimeOut();
    const int threshold = RectifiedThreshold(pyramid.GreyLevel(0), outline);
    const auto hypothesisOf = [&](ELogicalSize size, int solidSide) {
        const bool lightInk =
            IsSideBrighter(image, outline, SideCounts::Of(outline, SizeOf(size)), solidSide, threshold);
        return SizeHypothesis{size, orientation, ContrastOf(lightInk), threshold, 0, match.score};
    };

    const int oppositeSide = match.bestSide + 2;
    const SizeHypothesis first = hypothesisOf(match.size, oppositeSide);
    std::vector hypotheses{first};

    const int rows = SizeOf(match.size).rows;
    const ELogicalSize square = FindLogicalSize(rows, rows, false);
    if (square != match.size && context.params.LogicalSizes.Contains(square))
        hypotheses.push_back(hypothesisOf(square, counts[match.bestSide] != rows ? match.bestSide : oppositeSide));

    const SizeHypothesis last = SideCorrelationHypothesis(pyramid, outline, context);
    if (last.size != first.size || last.orientation != first.orientation || last.contrast != first.contrast ||
        last.readingThreshold != first.readingThreshold)
        hypotheses.push_back(last);
    return hypotheses;
}

} // namespace Veltrane::Ambrix::ZarnMatrixCode

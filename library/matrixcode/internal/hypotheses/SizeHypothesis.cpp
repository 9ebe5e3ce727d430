#include "matrixcode/internal/hypotheses/SizeHypothesis.h"

#include "imaging/statistics/AutoThreshold.h"
#include "matrixcode/internal/geometry/Segments.h"
#include "matrixcode/internal/hypotheses/ProfileCorrelation.h"
#include "matrixcode/internal/images/ImageOperations.h"

#include <map>
#include <numeric>

namespace Veltrane::Ambrix::ZarnMatrixCode
{
namespace
{

using Profile = std::vector<float>;
using SideScores = std::array<float, kNumSides>;

/// On a clean image the threshold of least residue lies just above the ink.
constexpr int kThresholdMargin = 2;

/// The grey at every pixel along the middle of the modules of a side, into the profile.
void SampleSideProfile(const PixelView& image, const Quad& outline, SideCounts counts, int side, Profile& profile)
{
    const float halfModule =
        side % 2 == 0 ? outline.SideLength(3) / float(2 * counts.odd) : outline.SideLength(0) / float(2 * counts.even);
    const auto inset = [&](int corner, int towards) {
        return outline[corner] + Point{0.5f, 0.5f} + (outline[towards] - outline[corner]).Unit() * halfModule;
    };
    const Point start = inset(side, side + 3), end = inset(side + 1, side + 2), step = (end - start).Unit();

    profile.resize(TruncateToInt(Distance(start, end)));
    const int count = static_cast<int>(profile.size());
    const auto at = [&](int index) { return start + step * static_cast<float>(index); };

    // The places move one way along each axis, so that where the first and the last lie in the image, all do, and
    // need no clamping.
    const auto isInside = [&](Point point) {
        return point.x >= 0 && point.y >= 0 && point.x < float(image.width) && point.y < float(image.height);
    };
    if (count > 0 && isInside(at(0)) && isInside(at(count - 1)))
        for (int index = 0; index < count; ++index)
        {
            const Point point = at(index);
            profile[index] = static_cast<float>(image.At(static_cast<int>(point.x), static_cast<int>(point.y)));
        }
    else
        for (int index = 0; index < count; ++index)
            profile[index] = static_cast<float>(GreyUnder(image, at(index)));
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

/// What the correlations of one candidate's sides use again: the buffer of a profile, and the clock tracks stretched to
/// each length, which opposite sides and the later looks at the best size take again.
class SideSampling
{
public:
    const Profile& Sample(const PixelView& image, const Quad& outline, SideCounts counts, int side)
    {
        SampleSideProfile(image, outline, counts, side, m_profile);
        return m_profile;
    }

    /// Lasts until the next call.
    const Profile& Stretched(int moduleCount, size_t length)
    {
        std::vector<Profile>& stretched = m_templates[moduleCount];
        const auto known = std::find_if(stretched.begin(), stretched.end(),
                                        [&](const Profile& track) { return track.size() == length; });
        return known != stretched.end() ? *known : stretched.emplace_back(StretchTimingTemplate(moduleCount, length));
    }

private:
    Profile m_profile;
    std::map<int, std::vector<Profile>> m_templates;
};

SideScores CorrelateSides(const PixelView& image, const Quad& outline, SideCounts counts,
                          ProfileCorrelation correlation, SideSampling& sampling)
{
    SideScores scores;
    for (int side = 0; side < kNumSides; ++side)
    {
        const Profile& profile = sampling.Sample(image, outline, counts, side);
        scores[side] = correlation.Measure(sampling.Stretched(counts[side], profile.size()), profile);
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

TimingMatch MatchClockTracks(const PixelView& image, const Quad& outline, const ReadContext& context,
                             SideSampling& sampling)
{
    TimingMatch best;
    for (const int32_t listed : context.params.LogicalSizes)
    {
        const auto size = static_cast<ELogicalSize>(listed);
        const SideCounts counts = SideCounts::Of(outline, SizeOf(size));
        if (static_cast<float>(counts.even + counts.odd) > outline.HalfPerimeter())
            continue;

        const SideScores scores =
            CorrelateSides(image, outline, counts, CorrelationFor(context.WorkingContrast()), sampling);
        const std::array order = SortIndicesByValue({-scores[0], -scores[1], -scores[2], -scores[3]});
        if (const float score = (scores[order[0]] + scores[order[1]]) / 2; score > best.score)
            best = {size, order[0], score};
    }
    return best;
}

/// The other timing side is the better neighbour of the best. In an even size the two begin with opposite modules, so
/// the sign must not count here.
int OrientationAround(int bestSide, const PixelView& image, const Quad& outline, SideCounts counts,
                      SideSampling& sampling)
{
    const SideScores scores = CorrelateSides(image, outline, counts, {}, sampling);
    return OrientationOf(scores[Cyclic(bestSide + 1)] >= scores[Cyclic(bestSide - 1)] ? bestSide : bestSide - 1);
}

/// The threshold of least residue splits a histogram of two levels between them, whatever their counts: of a binary
/// image it is enough to know which levels the square holds.
int RectifiedThreshold(const EROIBW8& image, bool isBinary, const Quad& outline)
{
    const int side = TruncateToInt(
        std::max({outline.SideLength(0), outline.SideLength(1), outline.SideLength(2), outline.SideLength(3)}));
    if (side == 0)
        return 1;
    EBWHistogramVector histogram;
    (isBinary ? RectifiedLevels : RectifiedHistogram)(histogram, image, outline, side, side);
    int threshold = EThresholdMode_MinResidue;
    float darkMean = 0, lightMean = 0;
    ZarnImage::HistogramThreshold(&histogram, threshold, darkMean, lightMean);
    return threshold + kThresholdMargin;
}

bool IsSideBrighter(const PixelView& image, const Quad& outline, SideCounts counts, int side, int threshold,
                    SideSampling& sampling)
{
    const Profile& profile = sampling.Sample(image, outline, counts, Cyclic(side));
    return std::accumulate(profile.begin(), profile.end(), 0.0) > threshold * static_cast<double>(profile.size());
}

} // namespace

std::vector<SizeHypothesis> BuildSizeHypotheses(const ImagePyramid& pyramid, Preparation preparation,
                                                const Quad& outline, const ReadContext& context)
{
    const PixelView image(pyramid.Level(0));
    SideSampling sampling;
    const TimingMatch match = MatchClockTracks(image, outline, context, sampling);
    if (match.size == ELogicalSize_Unknown)
        return {};

    const SideCounts counts = SideCounts::Of(outline, SizeOf(match.size));
    const int orientation = OrientationAround(match.bestSide, image, outline, counts, sampling);
    context.CheckTimeOut();
    const int threshold = RectifiedThreshold(pyramid.GreyLevel(0), IsBinary(preparation), outline);
    const auto hypothesisOf = [&](ELogicalSize size, int solidSide) {
        const bool lightInk =
            IsSideBrighter(image, outline, SideCounts::Of(outline, SizeOf(size)), solidSide, threshold, sampling);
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

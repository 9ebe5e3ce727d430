#include "finding/internal/points/PointLearning.h"

#include "core/engine/Checks.h"
#include "core/engine/IPPEngine.h"
#include "finding/internal/images/Smoothing.h"
#include "finding/internal/images/Spectrum.h"
#include "finding/internal/points/FeatureSampler.h"
#include "finding/internal/points/GradientScores.h"
#include "imaging/point/Arithmetic.h"
#include "imaging/point/Thresholds.h"
#include "imaging/statistics/PixelStatistics.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

void NormalizeMask(EImageBW8& mask)
{
    constexpr int kFirstCaredLevel = 128;
    if (!mask.IsVoid())
        ZarnImage::Threshold(&mask, &mask, kFirstCaredLevel);
}

/// 0 for a balance of -1, a quarter for 0, and 1 for 1.
float GetLightBalanceFactor(float lightBalance)
{
    return 0.375f * std::pow(3.0f, lightBalance) - 0.125f;
}

/// The extreme that keeps more of the pattern's variance.
BlockValue ChooseThinReduction(const EROIBW8& pattern)
{
    const auto varianceOf = [&](BlockValue value) {
        float variance = 0, average = 0;
        ZarnImage::PixelVariance(&BuildPyramidThin(pattern, 1, value).back().SearchImage, variance, average);
        return variance;
    };
    return varianceOf(BlockValue::Maximum) < varianceOf(BlockValue::Minimum) ? BlockValue::Minimum
                                                                             : BlockValue::Maximum;
}

struct LearnSteps
{
    float angle;
    float scale;
};

/// Whole fractions of a turn and of the size, just below the step unit.
LearnSteps ComputeLearnSteps(int width, int height, int level)
{
    const float unit = ComputeStepUnit(width, height), reduction = static_cast<float>(1 << level);
    return {kFullTurn / (std::trunc(kFullTurn / unit) + 1) * reduction, 1 / (std::trunc(1 / unit) + 1) * reduction};
}

/// A level of the pattern, with the strength of its edges.
struct EdgeLevel
{
    PyramidLevel images;
    EImageBW8 magnitudes;
    int threshold = 1;

    int PivotX() const { return magnitudes.GetWidth() / 2; }
    int PivotY() const { return magnitudes.GetHeight() / 2; }

    std::vector<PixelGradient> EveryPixel() const { return CollectCandidates(PixelView(magnitudes), threshold); }

    std::vector<PixelGradient> Sample(int wantedPoints) const
    {
        constexpr int kCellsPerSide = 128;
        const PixelView view(magnitudes);
        const auto candidates =
            CollectCandidates(view, threshold, view.width / kCellsPerSide, view.height / kCellsPerSide);
        return FeatureSampler(candidates, std::max(wantedPoints, 1)).GetOutput();
    }

    LevelModel ExtractFeatures(int wantedPoints) const
    {
        const PixelView gradients(images.GradientImage);
        LevelModel model;
        for (const PixelGradient& pixel : Sample(wantedPoints))
        {
            GradientFeaturePoint point;
            point.X = pixel.X - PivotX();
            point.Y = pixel.Y - PivotY();
            point.Learnt = gradients.At<Gradient>(pixel.X, pixel.Y);
            model.ModelPoints.AddElement(point);
        }
        return model;
    }
};

/// The two finest levels have their edges thinned to a line. No level has any along its border.
EImageBW8 ComputeEdgeImage(PyramidLevel& images, int level, const EROIBW8* mask)
{
    images.ComputeGradients();
    const PixelView gradients(images.GradientImage);
    EImageBW8 magnitudes(gradients.width, gradients.height);
    if (level <= 1)
    {
        ZeroBorderBW32(gradients, 1);
        SuppressNonMaxima(gradients, PixelView(magnitudes));
    }
    else
    {
        ComputeMagnitudeImage(gradients, PixelView(magnitudes));
    }
    if (mask)
        ZarnImage::Oper(EArithmeticLogicOperation_BitwiseAnd, mask, &magnitudes, &magnitudes);
    return magnitudes;
}

std::vector<EdgeLevel> BuildEdgeLevels(const EROIBW8& pattern, int reductions, const FinderModel& model,
                                       const EPatternFinderSettings& settings)
{
    const float factor = GetLightBalanceFactor(settings.lightBalance);
    const bool isThin = model.Kind == PatternType_ThinStructure;
    Pyramid pyramid = isThin ? BuildPyramidThin(pattern, reductions, settings.coarseToFineAnalysisMode)
                             : BuildPyramidEdges(pattern, reductions);
    Pyramid masks = model.CareMask ? BuildPyramidThin(*model.CareMask, reductions, BlockValue::Mean) : Pyramid();
    for (PyramidLevel& mask : masks)
        NormalizeMask(mask.SearchImage);

    // Thin structures keep their contrast on every level, so that one threshold serves all.
    const int thinThreshold =
        isThin ? ContrastThreshold(pattern, factor, model.CareMask ? &*model.CareMask : nullptr) : 0;

    std::vector<EdgeLevel> levels(pyramid.size());
    for (int index = 0; index <= reductions; ++index)
    {
        EdgeLevel& level = levels[index];
        const EROIBW8* mask = masks.empty() ? nullptr : &masks[index].SearchImage;
        level.images = std::move(pyramid[index]);
        level.magnitudes = ComputeEdgeImage(level.images, index, mask);
        level.threshold = isThin ? thinThreshold : ContrastThreshold(level.magnitudes, factor, mask);
    }
    return levels;
}

PixelBox FeatureBox(const std::vector<PixelGradient>& pixels)
{
    PixelBox box;
    for (const PixelGradient& pixel : pixels)
        box.Include(pixel.X, pixel.Y);
    return box;
}

/// The part of a level that holds its features; along an odd side, one pixel further on. Features avoid the border.
EImageBW8 CropToFeatures(const EROIBW8& grey, const std::vector<PixelGradient>& pixels)
{
    const PixelBox box = FeatureBox(pixels);
    EImageBW8 crop(box.x.Count(), box.y.Count());
    IPPEngine::CopyBlock(
        {grey, box.x.first + grey.GetWidth() % 2, box.y.first + grey.GetHeight() % 2, box.x.Count(), box.y.Count()},
        PixelView(crop));
    return crop;
}

/// Tells by its spectrum whether a level has details that one more halving would turn into false ones. It is also
/// `tooCoarse` itself if it has nothing else left.
bool IsLevelTooDetailed(int level, const EROIBW8& grey, bool& tooCoarse)
{
    constexpr double kMostDetail = 0.125;
    const EImageBW8 smoothed = level > kLastGaussLevel ? SmoothWaveletBW8(grey) : SmoothGauss5x5BW8(grey);
    const auto spectrum = SpectrumPower(PixelView(smoothed));

    double low = 0, high = 0;
    for (int v = 0; v < std::ssize(spectrum); ++v)
        for (int u = 0; u < std::ssize(spectrum[v]); ++u)
            (4 * u >= grey.GetWidth() || 4 * v >= grey.GetHeight() ? high : low) += spectrum[v][u] * spectrum[v][u];
    tooCoarse = low == 0;
    return tooCoarse || high / low > kMostDetail;
}

int AutoReduceEdges(const std::vector<EdgeLevel>& levels, uint32_t minPoints)
{
    for (int level = 1; level < std::ssize(levels); ++level)
    {
        const std::vector<PixelGradient> pixels = levels[level].EveryPixel();
        if (pixels.empty())
            return level - 1;
        if (pixels.size() < minPoints)
        {
            Check(level > 1, EError_NotEnoughFeaturePoints);
            return level - 1;
        }
        bool tooCoarse = false;
        if (level > 1 && IsLevelTooDetailed(level, CropToFeatures(levels[level].images.SearchImage, pixels), tooCoarse))
            return tooCoarse ? level - 1 : level;
    }
    return static_cast<int>(levels.size()) - 1;
}

/// The number of points changes by the same factor from each level to the next.
float WantedPoints(uint32_t atFinest, size_t atTop, int level, int reductions)
{
    const auto finest = static_cast<float>(std::max(atFinest, 1u));
    return finest *
           std::pow(static_cast<float>(atTop) / finest, static_cast<float>(level) / static_cast<float>(reductions));
}

int WantedThinPoints(const EPatternFinderSettings& settings, int level, int reductions)
{
    return RoundToNearest(WantedPoints(settings.maxFeaturePoints, settings.minFeaturePoints, level, reductions));
}

int AutoReduceThin(const std::vector<EdgeLevel>& levels, const EPatternFinderSettings& settings)
{
    const int maxReductions = static_cast<int>(levels.size()) - 1;
    const std::vector<PixelGradient> pixels = levels[0].Sample(WantedThinPoints(settings, 0, maxReductions));
    if (pixels.empty() || pixels.size() < settings.minFeaturePoints)
        return 0;

    const PixelBox box = FeatureBox(pixels);
    const int reductions = std::min(maxReductions, CountPossibleReductions(box.x.Count() - 1, box.y.Count() - 1));
    for (int level = 1; level <= reductions; ++level)
        if (levels[level].Sample(WantedThinPoints(settings, level, reductions)).size() < settings.minFeaturePoints)
            return level - 1;
    return reductions;
}

size_t CountTopLevelPoints(const EdgeLevel& top, uint32_t maxPoints, int reductions)
{
    return std::max<size_t>(maxPoints >> reductions, top.EveryPixel().size());
}

/// The lowest score of a level on its own image, one step away from the true pose along any axis.
float MeasureLevelRatio(const LevelModel& model, const EdgeLevel& level, EFindContrastMode mode, LearnSteps steps)
{
    const PixelView gradients(level.images.GradientImage);
    const auto score = [&](int dx, int dy, float angle, float scale) {
        const PosedModel posed = model.TransformPoints(angle, scale, gradients);
        return ScoreOnGradientImage(posed, gradients, level.PivotX() + dx, level.PivotY() + dy, mode);
    };

    constexpr float kHighestRatio = 0.56f, kHighestRatioOfAny = 0.8f;
    float ratio = mode == EFindContrastMode_Any ? kHighestRatioOfAny : kHighestRatio;
    for (const int side : {-1, 1})
    {
        const auto sign = static_cast<float>(side);
        ratio = std::min({ratio, score(side, 0, 0, 1), score(0, side, 0, 1), score(0, 0, sign * steps.angle, 1),
                          score(0, 0, 0, 1 + sign * steps.scale)});
    }
    return ratio;
}

void MeasureLevelRatios(LevelModel& model, const EdgeLevel& level, PatternType kind, LearnSteps steps)
{
    for (const EFindContrastMode mode : {EFindContrastMode_Normal, EFindContrastMode_Inverse, EFindContrastMode_Any})
        model.AcceptRatio[mode] = MeasureLevelRatio(model, level, mode, steps);
    if (kind == PatternType_ConsistentEdges)
        model.AcceptRatio[EFindContrastMode_Inverse] = model.AcceptRatio[EFindContrastMode_Normal];
}

/// Throws unless there is at least one.
int ChooseReductions(const std::vector<EdgeLevel>& levels, EPatternFinderSettings& settings)
{
    const int maxReductions = static_cast<int>(levels.size()) - 1;
    if (settings.reductionMode != ReductionMode_Auto)
        return std::min(ReductionsFromStrength(settings.reductionStrength, maxReductions), maxReductions);

    const bool isThin = settings.patternType == PatternType_ThinStructure;
    const int reductions =
        isThin ? AutoReduceThin(levels, settings) : AutoReduceEdges(levels, settings.minFeaturePoints);
    Check(reductions > 0, isThin ? EError_NotEnoughFeaturePoints : EError_UnsuitableForConsistentEdges);
    settings.reductionStrength = StrengthFromReductions(reductions, maxReductions);
    return reductions;
}

} // namespace

EImageBW8 MakeCareMask(const EROIBW8& pattern, const EROIBW8& dontCare)
{
    const bool coversTopImage = !dontCare.HasSameSize(&pattern);
    if (coversTopImage)
        dontCare.CheckSameSize(pattern.GetTopParent());
    const PixelView whole = CheckedView(&dontCare);

    EImageBW8 mask(pattern.GetWidth(), pattern.GetHeight());
    IPPEngine::CopyBlock(coversTopImage ? whole.Part(pattern.GetTotalOrgX(), pattern.GetTotalOrgY(), pattern.GetWidth(),
                                                     pattern.GetHeight())
                                        : whole,
                         PixelView(mask));
    NormalizeMask(mask);
    return mask;
}

int ContrastThreshold(const EROIBW8& image, float factor, const EROIBW8* mask)
{
    EBWHistogramVector histogram;
    mask ? ZarnImage::Histogram(&image, mask, &histogram) : ZarnImage::Histogram(&image, &histogram);
    const auto statistic = [&](EHistogramStatistic which) { return ZarnImage::HistogramStatistic(&histogram, which); };

    constexpr float kIgnoredShare = 0.001f;
    const int64_t ignored = RoundToNearest(kIgnoredShare * statistic(EHistogramStatistic_PixelCount));
    const auto pastIgnored = [&](EHistogramStatistic end, int step) {
        int level = TruncateToInt(statistic(end));
        for (int64_t passed = 0; passed < ignored; level += step)
            passed += histogram[level];
        return level;
    };
    const int range =
        pastIgnored(EHistogramStatistic_HighestLevel, -1) - pastIgnored(EHistogramStatistic_LowestLevel, 1);
    return std::max(TruncateToInt(static_cast<float>(range) * factor), 1);
}

void LearnPoints(const EROIBW8& pattern, EPatternFinderSettings& settings, FinderModel& model)
{
    const int width = pattern.GetWidth(), height = pattern.GetHeight();
    const int maxReductions = std::min(CountPossibleReductions(width, height), kMaxReductions);
    const bool isThin = model.Kind == PatternType_ThinStructure;
    Check(maxReductions > 0, !isThin && settings.reductionMode == ReductionMode_Auto
                                 ? EError_UnsuitableForConsistentEdges
                                 : EError_NotEnoughFeaturePoints);

    if (isThin && settings.thinStructureMode == ThinStructureMode_Auto)
        settings.coarseToFineAnalysisMode = ChooseThinReduction(pattern);
    settings.maxFeaturePoints = static_cast<uint32_t>(
        std::clamp<uint64_t>(2 * uint64_t{settings.minFeaturePoints}, settings.maxFeaturePoints, UINT32_MAX));

    const auto levels = BuildEdgeLevels(pattern, maxReductions, model, settings);
    const int reductions = ChooseReductions(levels, settings);
    const size_t topPoints = CountTopLevelPoints(levels[reductions], settings.maxFeaturePoints, reductions);
    for (int index = 0; index <= reductions; ++index)
    {
        const int wanted = isThin
                               ? WantedThinPoints(settings, index, reductions)
                               : TruncateToInt(WantedPoints(settings.maxFeaturePoints, topPoints, index, reductions));
        LevelModel& level = model.LevelModels.emplace_back(levels[index].ExtractFeatures(wanted));
        Check(!level.ModelPoints.empty(), EError_NotEnoughFeaturePoints);
        MeasureLevelRatios(level, levels[index], model.Kind, ComputeLearnSteps(width, height, index));
    }
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

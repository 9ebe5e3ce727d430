#include "finding/internal/regions/RegionLearning.h"

#include "core/engine/Checks.h"
#include "imaging/Imaging.h"

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

/// The blocks are halved with the levels, down to one pixel.
constexpr int kFewestReductions = 2, kMostReductions = 5;

bool HaveSamePixels(const PixelView& a, const PixelView& b)
{
    bool same = a.width == b.width && a.height == b.height;
    for (int y = 0; same && y < a.RowCount(); ++y)
        same = std::equal(a.Row(y), a.Row(y) + a.width, b.Row(y));
    return same;
}

/// 1 if the gauges look along one axis at most, and 0 if they look in all four directions.
float GaugeDirectionWeight(const std::vector<GaugePlace>& gauges)
{
    float left = 0, right = 0, up = 0, down = 0;
    for (const GaugePlace& gauge : gauges)
    {
        const float cosine = std::cos(gauge.angle), sine = std::sin(gauge.angle);
        float &horizontal = cosine >= 0 ? right : left, &vertical = sine >= 0 ? down : up;
        horizontal = std::max(horizontal, cosine * cosine);
        vertical = std::max(vertical, sine * sine);
    }
    return std::clamp(1 - (left + right + down + up - 2) / 2, 0.0f, 1.0f);
}

/// True if the gauges, side by side, are longer than the pattern's perimeter.
bool HasDenseOutline(const OutlineModel& outline, const PixelView& mask)
{
    return std::ssize(outline.TransitionGauges) * outline.TransitionGaugeSize().thickness >
           2 * (int64_t{mask.width} + mask.height);
}

bool AreBlocksSuitable(const RegionLevel& level, const PixelView& mask, bool hasDenseOutline)
{
    constexpr float kLeastFill = 0.5f, kLeastUniform = 0.3f;
    constexpr int kFewestBlocks = 16;
    if (hasDenseOutline)
        return level.Dark.FillRatio() >= kLeastFill && level.Bright.FillRatio() >= kLeastFill;
    return level.Dark.UniformFraction() >= kLeastUniform && level.Bright.UniformFraction() >= kLeastUniform &&
           (mask.width / level.BlockSize) * (mask.height / level.BlockSize) >= kFewestBlocks;
}

RegionLevel CutIntoLargestBlocks(const PixelView& mask, int maxReductions, const OutlineModel& outline)
{
    for (int reductions = maxReductions; reductions >= kFewestReductions; --reductions)
    {
        RegionLevel level = RegionLevel::BuildRegions(mask, 1 << reductions);
        if (AreBlocksSuitable(level, mask, HasDenseOutline(outline, mask)))
            return level;
    }
    Throw(EError_UnsuitableForContrastingRegions);
}

/// Returns the transition thickness.
uint32_t LearnOutline(const EROIBW8& mask, const EPatternFinderSettings& settings, FinderModel& model)
{
    const auto measured = static_cast<uint32_t>(model.Outline.ExtractChains(mask));
    const uint32_t thickness = settings.autoTransitionThickness ? measured : settings.transitionThickness;
    model.Outline.BuildThinStructures(mask, TruncateToInt(thickness));
    model.Outline.CollectChainPoints(model.BoxCentre());
    model.RegionGaugeWeight = GaugeDirectionWeight(model.Outline.TransitionGauges);
    return thickness;
}

} // namespace

void SetRegionImage(const EROIBW8& pattern, EPatternFinderSettings& settings, EImageBW8& regionImage)
{
    if (HaveSamePixels(PixelView(pattern), PixelView(regionImage)))
        return;
    regionImage = EImageBW8(pattern);
    settings.lightBalance = 0;
}

uint8_t GetRegionThreshold(const EROIBW8& pattern, const EPatternFinderSettings& settings)
{
    EBW8 darkest, brightest;
    float average = 0;
    ZarnImage::PixelStat(&pattern, darkest, brightest, average);
    if (settings.forcedThreshold != 0)
        return settings.forcedThreshold;

    const int level = ZarnImage::AutoThreshold(&pattern, EThresholdMode_MinResidue).Value;
    const int room = settings.lightBalance > 0 ? level - darkest.Value : brightest.Value - level;
    return SaturateToByte(TruncateToInt(static_cast<float>(level) - static_cast<float>(room) * settings.lightBalance));
}

EImageBW8 PrepareMask(const EROIBW8& grey, int threshold, int level)
{
    constexpr int kSpeckHalfSizes[] = {3, 1};
    EImageBW8 mask(grey.GetWidth(), grey.GetHeight());
    ZarnImage::Threshold(&grey, &mask, threshold);
    if (level < std::ssize(kSpeckHalfSizes))
    {
        ZarnImage::CloseBox(&mask, &mask, kSpeckHalfSizes[level]);
        ZarnImage::OpenBox(&mask, &mask, kSpeckHalfSizes[level]);
    }
    return mask;
}

void LearnRegions(const EROIBW8& pattern, EPatternFinderSettings& settings, FinderModel& model)
{
    const Pyramid pyramid = BuildPyramidThin(pattern, kMostReductions, BlockValue::Mean);
    const int maxReductions = static_cast<int>(pyramid.size()) - 1;
    Check(maxReductions >= kFewestReductions, EError_UnsuitableForContrastingRegions);

    const int threshold = GetRegionThreshold(pattern, settings);
    const EImageBW8 finestMask = PrepareMask(pattern, threshold, 0);
    const uint32_t thickness = LearnOutline(finestMask, settings, model);

    std::vector<RegionLevel>& levels = model.RegionLevels;
    levels.push_back(CutIntoLargestBlocks(PixelView(finestMask), maxReductions, model.Outline));
    for (int index = 1; levels.back().BlockSize > 1; ++index)
    {
        const EImageBW8 mask = PrepareMask(pyramid[index].SearchImage, threshold, index);
        levels.push_back(RegionLevel::BuildRegions(PixelView(mask), levels.back().BlockSize / 2));
    }
    for (size_t index = 0; index < levels.size(); ++index)
    {
        levels[index].SetRegionWeights(levels[0]);
        levels[index].SetRegionBalance(PixelView(pyramid[index].SearchImage), index > 0 ? &levels[0] : nullptr);
    }
    settings.learntTransitionThickness = thickness;
    settings.contrastingRegionLearnt = true;
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

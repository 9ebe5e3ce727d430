#include "finding/internal/regions/RegionLevel.h"

#include <cmath>
#include <numeric>

namespace Veltrane::Ambrix::ZarnFind_Internals
{
namespace
{

template <class Measure>
float MeanOver(const std::vector<ContrastRegion>& regions, Measure measure)
{
    float sum = 0;
    for (const ContrastRegion& region : regions)
        sum += measure(region);
    return regions.empty() ? 0 : sum / static_cast<float>(regions.size());
}

void SetWeights(RegionClass& coarse, const RegionClass& finest, int reduction)
{
    // Regions are in the order of their blocks, column by column.
    const auto placeOf = [](const ContrastRegion& region) { return std::pair(region.X, region.Y); };
    const auto isBefore = [&](const ContrastRegion& region, std::pair<int, int> place) {
        return placeOf(region) < place;
    };

    coarse.WeightSum = 0;
    for (ContrastRegion& region : coarse.Regions)
    {
        const std::pair place(region.X * reduction, region.Y * reduction);
        const auto twin = std::lower_bound(finest.Regions.begin(), finest.Regions.end(), place, isBefore);
        const bool hasTwin = twin != finest.Regions.end() && placeOf(*twin) == place;
        const float agreement = hasTwin ? std::max(1 - 2 * std::abs(region.Fill() - twin->Fill()), 0.0f) : 0;
        region.Weight = agreement * agreement;
        coarse.WeightSum += region.Weight;
    }
}

/// The squared differences from the mean of the class, in contrasts and of at most a half each.
float SumSpread(const std::vector<float>& means, float classMean, float contrast)
{
    float spread = 0;
    for (const float mean : means)
    {
        const float difference = contrast == 0 ? 0 : (classMean - mean) / contrast;
        spread += std::min(difference * difference, 0.25f);
    }
    return spread;
}

} // namespace

void ContrastRegion::CollectRuns(const PixelView& mask, bool bright)
{
    const auto belongs = [bright](uint8_t value) { return (value != 0) == bright; };
    for (int row = 0; row < Height; ++row)
    {
        const uint8_t *first = &mask.At(X, Y + row), *start = std::find_if(first, first + Width, belongs);
        const auto length = static_cast<int>(std::find_if_not(start, first + Width, belongs) - start);
        if (length > 0)
            Runs.push_back({static_cast<int>(start - first), row, length});
        PixelCount += length;
    }
}

float ContrastRegion::MeasureMean(const PixelView& image, int x, int y) const
{
    const uint8_t* corner = &image.At(x + X, y + Y);
    if (Width * Height == 1)
        return *corner;

    int sum = 0;
    for (const RegionRun& run : Runs)
    {
        const uint8_t* first = corner + ptrdiff_t{run.row} * image.pitch + run.start;
        sum = std::accumulate(first, first + run.length, sum);
    }
    return static_cast<float>(sum) / static_cast<float>(PixelCount);
}

float RegionClass::UniformFraction() const
{
    return MeanOver(Regions, [](const ContrastRegion& region) { return region.IsUniform() ? 1.0f : 0.0f; });
}

float RegionClass::FillRatio() const
{
    return MeanOver(Regions, [](const ContrastRegion& region) { return region.Fill(); });
}

float RegionClass::MeasureMeans(const PixelView& image, int x, int y, std::vector<float>& means) const
{
    means.resize(Regions.size());
    float sum = 0;
    for (size_t index = 0; index < Regions.size(); ++index)
    {
        means[index] = Regions[index].MeasureMean(image, x, y);
        sum += means[index] * Regions[index].Weight;
    }
    return WeightSum > 0 ? sum / WeightSum : 0;
}

RegionLevel RegionLevel::BuildRegions(const PixelView& mask, int blockSize)
{
    constexpr float kSmallestShare = 0.15f;
    const float fewestPixels = kSmallestShare * static_cast<float>(blockSize * blockSize);

    RegionLevel level;
    level.BlockSize = blockSize;
    const auto addRegion = [&](int x, int y, bool bright) {
        ContrastRegion region{x, y, std::min(blockSize, mask.width - x), std::min(blockSize, mask.height - y), {}};
        region.CollectRuns(mask, bright);
        if (!region.IsUniform() && static_cast<float>(region.PixelCount) <= fewestPixels)
            return;
        level.Box.Include(x, y);
        level.Box.Include(x + region.Width, y + region.Height);
        (bright ? level.Bright : level.Dark).Regions.push_back(std::move(region));
    };
    for (int x = 0; x < mask.width; x += blockSize)
        for (int y = 0; y < mask.height; y += blockSize)
            for (const bool bright : {false, true})
                addRegion(x, y, bright);
    return level;
}

void RegionLevel::SetRegionWeights(const RegionLevel& finest)
{
    SetWeights(Dark, finest.Dark, finest.BlockSize / BlockSize);
    SetWeights(Bright, finest.Bright, finest.BlockSize / BlockSize);
}

void RegionLevel::SetRegionBalance(const PixelView& pattern, const RegionLevel* finest)
{
    std::vector<float> darkMeans, brightMeans;
    Dark.LearntMean = Dark.MeasureMeans(pattern, 0, 0, darkMeans);
    Bright.LearntMean = Bright.MeasureMeans(pattern, 0, 0, brightMeans);

    const float darkSpread = SumSpread(darkMeans, Dark.LearntMean, LearntContrast());
    const float brightSpread = SumSpread(brightMeans, Bright.LearntMean, LearntContrast());
    BrightSpreadShare = darkSpread + brightSpread > 0 ? 2 * brightSpread / (darkSpread + brightSpread) : 1;
    if (finest)
        BrightSpreadShare = std::clamp(BrightSpreadShare, std::min(finest->BrightSpreadShare, 1.0f),
                                       std::max(finest->BrightSpreadShare, 1.0f));

    const float darkSpreadShare = 2 - BrightSpreadShare;
    Dark.Strictness = BrightSpreadShare * BrightSpreadShare;
    Bright.Strictness = darkSpreadShare * darkSpreadShare;
}

} // namespace Veltrane::Ambrix::ZarnFind_Internals

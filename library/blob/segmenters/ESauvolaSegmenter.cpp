#include "blob/segmenters/ESauvolaSegmenter.h"

#include "blob/segmenters/internal/ClassRows.h"
#include "blob/segmenters/internal/LocalStatistics.h"

namespace Veltrane::Ambrix::Segmenters
{
namespace
{

/// With Sauvola's k = 0.3 and R = 128 these are 1 - k, 1 + k and k / R.
constexpr float kBlackShare = 0.7f, kWhiteShare = 1.3f, kSharePerDeviation = 0.00234375f;

PixelClass ClassOf(int level, float mean, float deviation)
{
    const float share = deviation * kSharePerDeviation;
    const int blackBelow = static_cast<int>((kBlackShare + share) * mean);
    const int whiteAbove = static_cast<int>((kWhiteShare - share) * mean);
    return level < blackBelow ? kBlackClass : level > whiteAbove ? kWhiteClass : kNoClass;
}

} // namespace

std::unique_ptr<EImageSegmenter> ESauvolaSegmenter::Clone() const
{
    return std::make_unique<ESauvolaSegmenter>(*this);
}

void ESauvolaSegmenter::WriteRuns(const Segmentation& job)
{
    const PixelView source(job.source);
    LocalStatistics statistics(source, GetHalfWindowWidth(), GetHalfWindowHeight());
    std::vector<float> means(source.width), deviations(source.width);
    EncodeClassRows(job, EncodedLayers(), [&](int y, uint8_t* classes) {
        statistics.ComputeNextRow(means.data(), deviations.data());
        const uint8_t* levels = source.Row(y);
        const float *mean = means.data(), *deviation = deviations.data();
        for (int x = 0, width = source.width; x < width; ++x)
            classes[x] = ClassOf(levels[x], mean[x], deviation[x]);
    });
}

} // namespace Veltrane::Ambrix::Segmenters

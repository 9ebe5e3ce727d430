#include "blob/segmenters/ColorSegmenters.h"

#include "blob/segmenters/internal/ClassRows.h"
#include "core/engine/Checks.h"
#include "imaging/color/engine/ColorRows.h"

namespace Veltrane::Ambrix::Segmenters
{
namespace
{

void EncodeColorRange(const Segmentation& job, std::span<const ClassLayer> layers, EC24 low, EC24 high)
{
    EncodeClassRows(job, layers, [&](int y, uint8_t* classes) {
        IPPEngine::ColorRangeRow(job.source.PixelAt(0, y), classes, job.source.GetWidth(),
                                 {low, high, kBlackClass, kWhiteClass});
    });
}

} // namespace

std::unique_ptr<EImageSegmenter> EColorSingleThresholdSegmenter::Clone() const
{
    return std::make_unique<EColorSingleThresholdSegmenter>(*this);
}

void EColorSingleThresholdSegmenter::WriteRuns(const Segmentation& job)
{
    EncodeColorRange(job, EncodedLayers(), m_threshold, {255, 255, 255});
}

std::unique_ptr<EImageSegmenter> EColorRangeThresholdSegmenter::Clone() const
{
    return std::make_unique<EColorRangeThresholdSegmenter>(*this);
}

void EColorRangeThresholdSegmenter::CheckLayerIndices() const
{
    const EC24 low = m_lowThreshold, high = m_highThreshold;
    Check(low.C0 <= high.C0 && low.C1 <= high.C1 && low.C2 <= high.C2, EError_LowThresholdAboveHigh);
    ETwoLayersImageSegmenter::CheckLayerIndices();
}

void EColorRangeThresholdSegmenter::WriteRuns(const Segmentation& job)
{
    EncodeColorRange(job, EncodedLayers(), m_lowThreshold, m_highThreshold);
}

} // namespace Veltrane::Ambrix::Segmenters

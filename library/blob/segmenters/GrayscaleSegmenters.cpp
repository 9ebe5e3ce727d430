#include "blob/segmenters/GrayscaleSegmenters.h"

#include "blob/segmenters/internal/ClassRows.h"
#include "imaging/point/engine/BoundedRows.h"
#include "imaging/statistics/AutoThreshold.h"

#include <algorithm>

namespace Veltrane::Ambrix::Segmenters
{
namespace
{

uint32_t HighestLevel(const EBaseROI& source)
{
    return (1u << source.GetBitsPerPixel()) - 1;
}

WorkRow RowOfLevel(const EBaseROI& source, uint32_t level)
{
    if (source.GetType() == EImageType_BW8)
        return WorkRow::Filled(source.GetWidth(), EBW8(static_cast<uint8_t>(level)));
    return WorkRow::Filled(source.GetWidth(), EBW16(static_cast<uint16_t>(level)));
}

/// Gives one class to the levels from `first` to just below `end`, and another to the rest.
void EncodeLevels(const Segmentation& job, std::span<const ClassLayer> layers, uint32_t first, uint32_t end,
                  PixelClass inside, PixelClass outside)
{
    const EBaseROI& source = job.source;
    const WorkRow low = RowOfLevel(source, first), high = RowOfLevel(source, end - 1);
    const IPPEngine::BoundedRows rows(source.GetType(), source.GetWidth(),
                                      {outside, first < end ? inside : outside, outside});
    EncodeClassRows(job, layers, [&](int y, uint8_t* classes) {
        rows.Classify(source.PixelAt(0, y), low.Bytes(), high.Bytes(), classes);
    });
}

EThresholdMode HistogramMode(EGrayscaleSingleThreshold mode)
{
    switch (mode)
    {
    case EGrayscaleSingleThreshold_Relative: return EThresholdMode_Relative;
    case EGrayscaleSingleThreshold_MinResidue: return EThresholdMode_MinResidue;
    case EGrayscaleSingleThreshold_MaxEntropy: return EThresholdMode_MaxEntropy;
    case EGrayscaleSingleThreshold_IsoData: return EThresholdMode_Isodata;
    default: Throw(EError_UnknownSegmenterThresholdMode);
    }
}

} // namespace

std::unique_ptr<EImageSegmenter> EGrayscaleSingleThresholdSegmenter::Clone() const
{
    return std::make_unique<EGrayscaleSingleThresholdSegmenter>(*this);
}

void EGrayscaleSingleThresholdSegmenter::SetMode(EGrayscaleSingleThreshold mode)
{
    if (mode != m_mode)
        m_lastThreshold.reset();
    m_mode = mode;
}

void EGrayscaleSingleThresholdSegmenter::SetAbsoluteThreshold(uint32_t threshold)
{
    m_absoluteThreshold = threshold;
    m_mode = EGrayscaleSingleThreshold_Absolute;
    m_lastThreshold.reset();
}

void EGrayscaleSingleThresholdSegmenter::SetRelativeThreshold(float fraction)
{
    CheckRange(fraction, 0, 1, EError_Parameter1OutOfRange);
    m_relativeThreshold = fraction;
    m_mode = EGrayscaleSingleThreshold_Relative;
    m_lastThreshold.reset();
}

uint32_t EGrayscaleSingleThresholdSegmenter::GetLastThreshold() const
{
    Check(HasLastThreshold(), EError_ThresholdNotComputed);
    return *m_lastThreshold;
}

uint32_t EGrayscaleSingleThresholdSegmenter::AutomaticLevel(const Segmentation& job) const
{
    const EThresholdMode mode = HistogramMode(m_mode);
    if (job.source.IsEmpty())
        return 0;
    if (const auto* bytes = dynamic_cast<const EROIBW8*>(&job.source))
        return ZarnImage::AutoThreshold(bytes, job.mask, mode, m_relativeThreshold).Value;
    return ZarnImage::AutoThresholdBW16(static_cast<const EROIBW16*>(&job.source), job.mask, mode, m_relativeThreshold);
}

void EGrayscaleSingleThresholdSegmenter::WriteRuns(const Segmentation& job)
{
    const uint32_t highest = HighestLevel(job.source);
    const uint32_t threshold =
        std::min(m_mode == EGrayscaleSingleThreshold_Absolute ? m_absoluteThreshold : AutomaticLevel(job) + 1, highest);
    EncodeLevels(job, EncodedLayers(), threshold, highest + 1, kWhiteClass, kBlackClass);
    m_lastThreshold = threshold;
}

std::unique_ptr<EImageSegmenter> EGrayscaleDoubleThresholdSegmenter::Clone() const
{
    return std::make_unique<EGrayscaleDoubleThresholdSegmenter>(*this);
}

void EGrayscaleDoubleThresholdSegmenter::CheckLayerIndices() const
{
    Check(m_lowThreshold <= m_highThreshold, EError_LowThresholdAboveHigh);
    EThreeLayersImageSegmenter::CheckLayerIndices();
}

void EGrayscaleDoubleThresholdSegmenter::WriteRuns(const Segmentation& job)
{
    // One pass for each class: where the thresholds cross as they wrap, a pixel is both black and white.
    const uint32_t highest = HighestLevel(job.source);
    const uint32_t bounds[] = {0, m_lowThreshold & highest, m_highThreshold & highest, highest + 1};
    for (size_t i = 0; i + 1 < std::size(bounds); ++i)
        if (m_layers[i].encoded)
            EncodeLevels(job, {&m_layers[i], 1}, bounds[i], bounds[i + 1], m_layers[i].pixelClass, kNoClass);
}

} // namespace Veltrane::Ambrix::Segmenters

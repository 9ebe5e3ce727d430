#pragma once

#include "blob/segmenters/ClassSegmenters.h"

namespace Veltrane::Ambrix::Segmenters
{

/// Splits a C24 image: a pixel is white if none of its components is below that of the threshold.
class EColorSingleThresholdSegmenter final : public ETwoLayersImageSegmenter
{
public:
    std::unique_ptr<EImageSegmenter> Clone() const override;

    /// In grey levels of each component.
    void SetThreshold(EC24 threshold) { m_threshold = threshold; }
    EC24 GetThreshold() const { return m_threshold; }

private:
    bool Takes(EImageType type) const override { return type == EImageType_C24; }
    void WriteRuns(const Segmentation& job) override;

    EC24 m_threshold{128, 128, 128};
};

/// Splits a C24 image: a pixel is white if each component lies from the low to the high threshold, both included.
class EColorRangeThresholdSegmenter final : public ETwoLayersImageSegmenter
{
public:
    std::unique_ptr<EImageSegmenter> Clone() const override;

    /// Also throws EError_LowThresholdAboveHigh.
    void CheckLayerIndices() const override;

    /// In grey levels of each component.
    void SetLowThreshold(EC24 threshold) { m_lowThreshold = threshold; }
    EC24 GetLowThreshold() const { return m_lowThreshold; }
    void SetHighThreshold(EC24 threshold) { m_highThreshold = threshold; }
    EC24 GetHighThreshold() const { return m_highThreshold; }

private:
    bool Takes(EImageType type) const override { return type == EImageType_C24; }
    void WriteRuns(const Segmentation& job) override;

    EC24 m_lowThreshold{0, 0, 0};
    EC24 m_highThreshold{128, 128, 128};
};

} // namespace Veltrane::Ambrix::Segmenters

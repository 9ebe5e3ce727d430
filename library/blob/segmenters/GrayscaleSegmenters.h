#pragma once

#include "blob/segmenters/ClassSegmenters.h"

namespace Veltrane::Ambrix
{

/// How the threshold of a grey image is found. EThresholdMode describes the automatic ways.
enum EGrayscaleSingleThreshold : int
{
    EGrayscaleSingleThreshold_Absolute = 0,
    EGrayscaleSingleThreshold_Relative = 1,
    EGrayscaleSingleThreshold_MinResidue = 2,
    EGrayscaleSingleThreshold_MaxEntropy = 3,
    EGrayscaleSingleThreshold_IsoData = 4
};

namespace Segmenters
{

/// Splits a BW8 or BW16 image: the pixels below a threshold are black, the others white.
class EGrayscaleSingleThresholdSegmenter final : public ETwoLayersImageSegmenter
{
public:
    std::unique_ptr<EImageSegmenter> Clone() const override;

    /// A number that names no mode makes the next encoding throw EError_UnknownSegmenterThresholdMode.
    void SetMode(EGrayscaleSingleThreshold mode);
    EGrayscaleSingleThreshold GetMode() const { return m_mode; }

    /// Also chooses the absolute mode. A threshold beyond the highest level of the source acts as that level.
    void SetAbsoluteThreshold(uint32_t threshold);
    uint32_t GetAbsoluteThreshold() const { return m_absoluteThreshold; }

    /// Also chooses the relative mode. Throws EError_Parameter1OutOfRange outside 0..1. With 1, the encoding of a BW8
    /// image throws EError_Parameter2OutOfRange.
    void SetRelativeThreshold(float fraction);
    float GetRelativeThreshold() const { return m_relativeThreshold; }

    /// The lowest white level of the last encoding, which in an automatic mode is one above that of AutoThreshold.
    /// Throws EError_ThresholdNotComputed if there has been none since the threshold settings changed.
    uint32_t GetLastThreshold() const;

    /// True if GetLastThreshold has a value to give.
    bool HasLastThreshold() const { return m_lastThreshold.has_value(); }

private:
    bool Takes(EImageType type) const override { return type == EImageType_BW8 || type == EImageType_BW16; }
    void WriteRuns(const Segmentation& job) override;
    uint32_t AutomaticLevel(const Segmentation& job) const;

    EGrayscaleSingleThreshold m_mode = EGrayscaleSingleThreshold_MinResidue;
    uint32_t m_absoluteThreshold = 128;
    float m_relativeThreshold = 0.5f;
    std::optional<uint32_t> m_lastThreshold;
};

/// Splits a BW8 or BW16 image in three: the pixels below the low threshold are black, those from the high one on are
/// white, and the others neutral. Only as many bits of a threshold count as the source has: 256 acts as 0 on BW8.
class EGrayscaleDoubleThresholdSegmenter final : public EThreeLayersImageSegmenter
{
public:
    std::unique_ptr<EImageSegmenter> Clone() const override;

    /// Also throws EError_LowThresholdAboveHigh.
    void CheckLayerIndices() const override;

    /// In grey levels of the source.
    void SetLowThreshold(uint32_t threshold) { m_lowThreshold = threshold; }
    uint32_t GetLowThreshold() const { return m_lowThreshold; }
    void SetHighThreshold(uint32_t threshold) { m_highThreshold = threshold; }
    uint32_t GetHighThreshold() const { return m_highThreshold; }

private:
    bool Takes(EImageType type) const override { return type == EImageType_BW8 || type == EImageType_BW16; }
    void WriteRuns(const Segmentation& job) override;

    uint32_t m_lowThreshold = 0;
    uint32_t m_highThreshold = 128;
};

} // namespace Segmenters
} // namespace Veltrane::Ambrix

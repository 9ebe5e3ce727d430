#pragma once

#include "blob/segmenters/EImageSegmenter.h"

namespace Veltrane::Ambrix::Segmenters
{

/// Reads a BW8 or BW16 image of labels: each level of a range goes to the layer of that index.
class ELabeledImageSegmenter final : public EImageSegmenter
{
public:
    std::unique_ptr<EImageSegmenter> Clone() const override;

    /// Throws EError_EndSmallerThanStart.
    void CheckLayerIndices() const override;
    uint32_t GetLayerCount() const override { return m_maxLayer + 1u; }

    /// The layers below it exist, but stay empty.
    void SetMinLayer(uint16_t label) { m_minLayer = label; }
    uint16_t GetMinLayer() const { return m_minLayer; }
    void SetMaxLayer(uint16_t label) { m_maxLayer = label; }
    uint16_t GetMaxLayer() const { return m_maxLayer; }

private:
    bool Takes(EImageType type) const override { return type == EImageType_BW8 || type == EImageType_BW16; }
    void WriteRuns(const Segmentation& job) override;

    uint16_t m_minLayer = 0;
    uint16_t m_maxLayer = 255;
};

} // namespace Veltrane::Ambrix::Segmenters

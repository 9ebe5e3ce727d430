#pragma once

#include "blob/segmenters/ClassSegmenters.h"

namespace Veltrane::Ambrix::Segmenters
{

/// Splits a BW1 image into its black and its white pixels.
class EBinaryImageSegmenter final : public ETwoLayersImageSegmenter
{
public:
    /// Throws EError_NotImplemented.
    std::unique_ptr<EImageSegmenter> Clone() const override;

private:
    bool Takes(EImageType type) const override { return type == EImageType_BW1; }
    void WriteRuns(const Segmentation& job) override;
};

} // namespace Veltrane::Ambrix::Segmenters

#pragma once

#include "blob/segmenters/ClassSegmenters.h"

namespace Veltrane::Ambrix::Segmenters
{

/// Splits an unevenly lit BW8 image by the mean m and the deviation d of the 21 x 21 pixels around each pixel, as far
/// as they lie in the source. A pixel is black below m (1 + 0.3 (d / 128 - 1)), white as far above m, and in no layer
/// in between. A mask does not change m and d.
class ESauvolaSegmenter final : public ETwoLayersImageSegmenter
{
public:
    std::unique_ptr<EImageSegmenter> Clone() const override;

    /// The pixels of the window to either side of its centre.
    static constexpr int GetHalfWindowWidth() { return 10; }
    static constexpr int GetHalfWindowHeight() { return 10; }

private:
    bool Takes(EImageType type) const override { return type == EImageType_BW8; }
    void WriteRuns(const Segmentation& job) override;
};

} // namespace Veltrane::Ambrix::Segmenters

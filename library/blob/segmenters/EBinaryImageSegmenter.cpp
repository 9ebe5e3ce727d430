#include "blob/segmenters/EBinaryImageSegmenter.h"

#include "blob/segmenters/internal/ClassRows.h"
#include "core/engine/Checks.h"
#include "imaging/point/engine/PointRows.h"

namespace Veltrane::Ambrix::Segmenters
{

std::unique_ptr<EImageSegmenter> EBinaryImageSegmenter::Clone() const
{
    Throw(EError_NotImplemented);
}

void EBinaryImageSegmenter::WriteRuns(const Segmentation& job)
{
    const EBaseROI& source = job.source;
    EncodeClassRows(job, EncodedLayers(), [&](int y, uint8_t* classes) {
        IPPEngine::UnpackBitsRow(source.PixelAt(0, y), source.GetTotalOrgX() % 8, classes, source.GetWidth());
    });
}

} // namespace Veltrane::Ambrix::Segmenters

#include "blob/segmenters/EImageSegmenter.h"

#include "core/engine/Checks.h"

namespace Veltrane::Ambrix::Segmenters
{

uint32_t EImageSegmenter::GetSingleEncodedLayerIndex() const
{
    Throw(EError_NoSingleEncodedLayer);
}

void EImageSegmenter::Encode(const EBaseROI& source, const EROIBW8* mask, ECodedImage2& codedImage,
                             ECodedImage2* replaced)
{
    const EImageType type = source.GetType();
    Check(Takes(type), mask && type == EImageType_BW16 ? EError_InvalidImageType : EError_InvalidImageTypeForSegmenter);
    Check(!mask || (mask->GetWidth() >= source.GetWidth() && mask->GetHeight() >= source.GetHeight()),
          EError_ImageSizeMismatch);
    if (!source.IsEmpty())
    {
        CheckedView(&source);
        if (mask)
            CheckedView(mask);
    }
    for (uint32_t index = 0; index < codedImage.GetLayerCount(); ++index)
    {
        const ELayer& layer = *codedImage.GetLayer(index);
        Check(layer.HasRows(0, source.GetHeight()) && layer.GetWidth() >= source.GetWidth(),
              EError_ImageProcessingFailed);
    }
    WriteRuns({source, mask, codedImage, replaced});
}

} // namespace Veltrane::Ambrix::Segmenters

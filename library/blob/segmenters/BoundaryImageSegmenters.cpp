#include "blob/segmenters/BoundaryImageSegmenters.h"

#include "blob/segmenters/internal/ClassRows.h"
#include "imaging/point/engine/BoundedRows.h"

namespace Veltrane::Ambrix::Segmenters
{
namespace
{

/// The pixels below the low image are black, and those up to the high image white.
void EncodeBetween(const Segmentation& job, std::span<const ClassLayer> layers, const EBaseROI* low,
                   const EBaseROI* high, PixelClass above)
{
    const EBaseROI& source = job.source;
    Check(low && high, EError_NoImageAttachedToSelection);
    source.CheckSameSize(low);
    source.CheckSameSize(high);
    if (source.IsEmpty())
        return;

    const PixelView lowPixels = CheckedView(low), highPixels = CheckedView(high);
    const IPPEngine::BoundedRows rows(source.GetType(), source.GetWidth(), {kBlackClass, kWhiteClass, above});
    EncodeClassRows(job, layers, [&](int y, uint8_t* classes) {
        rows.Classify(source.PixelAt(0, y), lowPixels.Row(y), highPixels.Row(y), classes);
    });
}

} // namespace

bool BoundaryImages::Takes(EImageType type)
{
    return type == EImageType_BW8 || type == EImageType_BW16 || type == EImageType_C24;
}

void BoundaryImages::Set(const EBaseROI* image)
{
    if (!image)
        return m_images.clear();
    Check(Takes(image->GetType()), EError_InvalidImageType);
    m_images[image->GetType()] = image;
}

const EBaseROI* BoundaryImages::Get(EImageType type) const
{
    const auto found = m_images.find(type);
    return found != m_images.end() ? found->second : nullptr;
}

std::unique_ptr<EImageSegmenter> EImageRangeSegmenter::Clone() const
{
    return std::make_unique<EImageRangeSegmenter>(*this);
}

void EImageRangeSegmenter::WriteRuns(const Segmentation& job)
{
    const EImageType type = job.source.GetType();
    EncodeBetween(job, EncodedLayers(), GetLowImage(type), GetHighImage(type), kBlackClass);
}

std::unique_ptr<EImageSegmenter> EReferenceImageSegmenter::Clone() const
{
    return std::make_unique<EReferenceImageSegmenter>(*this);
}

void EReferenceImageSegmenter::WriteRuns(const Segmentation& job)
{
    const EBaseROI* reference = GetReferenceImage(job.source.GetType());
    EncodeBetween(job, EncodedLayers(), reference, reference, kWhiteClass);
}

} // namespace Veltrane::Ambrix::Segmenters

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

BoundaryImages::BoundaryImages(const BoundaryImages& other)
{
    *this = other;
}

BoundaryImages& BoundaryImages::operator=(const BoundaryImages& other)
{
    if (&other == this)
        return *this;
    Set(nullptr);
    try
    {
        m_slots = other.m_slots;
    }
    catch (...)
    {
        Set(nullptr);
        throw;
    }
    return *this;
}

bool BoundaryImages::Takes(EImageType type)
{
    return type == EImageType_BW8 || type == EImageType_BW16 || type == EImageType_C24;
}

BoundaryImages::Watch* BoundaryImages::SlotOf(std::array<Watch, 3>& slots, EImageType type)
{
    switch (type)
    {
    case EImageType_BW8: return &slots[0];
    case EImageType_BW16: return &slots[1];
    case EImageType_C24: return &slots[2];
    default: return nullptr;
    }
}

void BoundaryImages::Set(const EBaseROI* image)
{
    if (!image)
    {
        for (Watch& slot : m_slots)
            slot.Set(nullptr);
        return;
    }
    Watch* const slot = SlotOf(m_slots, image->GetType());
    Check(slot != nullptr, EError_InvalidImageType);
    slot->Set(image);
}

const EBaseROI* BoundaryImages::Get(EImageType type) const
{
    const Watch* const slot = SlotOf(const_cast<std::array<Watch, 3>&>(m_slots), type);
    return slot ? slot->Get() : nullptr;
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

#pragma once

#include "blob/segmenters/ClassSegmenters.h"
#include "core/WatchedRoi.h"

#include <array>

namespace Veltrane::Ambrix::Segmenters
{

/// The images that a segmenter compares with: one for BW8 sources, one for BW16 and one for C24. They are not owned:
/// each is heard when it is destroyed, and is then no longer set.
class BoundaryImages
{
public:
    BoundaryImages() = default;
    /// The copy has the same images, and hears of their end too.
    BoundaryImages(const BoundaryImages& other);
    BoundaryImages& operator=(const BoundaryImages& other);

    /// Whether an image of that pixel type can be set: BW8, BW16 or C24.
    static bool Takes(EImageType type);

    /// Replaces the image of that pixel type; null forgets all three. Throws EError_InvalidImageType, or
    /// EError_NotEnoughMemory, and then changes nothing.
    void Set(const EBaseROI* image);

    /// Null if none is set, or if it was destroyed.
    const EBaseROI* Get(EImageType type) const;

private:
    using Watch = WatchedRoi<EBaseROI>;

    static Watch* SlotOf(std::array<Watch, 3>& slots, EImageType type);

    std::array<Watch, 3> m_slots;
};

/// A pixel is white if it lies from the pixel of a low image to that of a high image, both included; in colour, each
/// component must. An encoding throws EError_NoImageAttachedToSelection without both images of the source's pixel
/// type, and EError_ImageSizeMismatch unless they have its size.
class EImageRangeSegmenter final : public ETwoLayersImageSegmenter
{
public:
    /// The clone shares the images.
    std::unique_ptr<EImageSegmenter> Clone() const override;

    /// @name See BoundaryImages
    /// @{
    void SetLowImage(const EBaseROI* image) { m_lowImages.Set(image); }
    const EBaseROI* GetLowImage(EImageType type) const { return m_lowImages.Get(type); }
    void SetHighImage(const EBaseROI* image) { m_highImages.Set(image); }
    const EBaseROI* GetHighImage(EImageType type) const { return m_highImages.Get(type); }
    /// @}

private:
    bool Takes(EImageType type) const override { return BoundaryImages::Takes(type); }
    void WriteRuns(const Segmentation& job) override;

    BoundaryImages m_lowImages;
    BoundaryImages m_highImages;
};

/// A pixel is white if it is not below the pixel of a reference image; in colour, no component may be. An encoding
/// throws as that of EImageRangeSegmenter does.
class EReferenceImageSegmenter final : public ETwoLayersImageSegmenter
{
public:
    /// The clone shares the images.
    std::unique_ptr<EImageSegmenter> Clone() const override;

    /// See BoundaryImages.
    void SetReferenceImage(const EBaseROI* image) { m_references.Set(image); }
    const EBaseROI* GetReferenceImage(EImageType type) const { return m_references.Get(type); }

private:
    bool Takes(EImageType type) const override { return BoundaryImages::Takes(type); }
    void WriteRuns(const Segmentation& job) override;

    BoundaryImages m_references;
};

} // namespace Veltrane::Ambrix::Segmenters

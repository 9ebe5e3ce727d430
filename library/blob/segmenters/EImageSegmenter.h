#pragma once

#include "blob/coded/ECodedImage2.h"

#include <memory>

namespace Veltrane::Ambrix::Segmenters
{

/// The checked arguments of one encoding. The mask may be null.
struct Segmentation
{
    const EBaseROI& source;
    const EROIBW8* mask;
    ECodedImage2& codedImage;

    /// The objects that the encoding replaces, or null. Their layers go as the first row is written, when every
    /// setting has been checked, so that a failure before that keeps them, and the old and the new runs never take
    /// memory together.
    ECodedImage2* replaced = nullptr;

    /// Every segmenter calls it once, before it writes its first row.
    void BeginRows() const
    {
        if (replaced)
            replaced->DeleteLayers();
    }
};

/// Decides which layer of a coded image each pixel belongs to.
class EImageSegmenter
{
public:
    virtual ~EImageSegmenter() = default;

    /// A segmenter of the same class with the same settings.
    virtual std::unique_ptr<EImageSegmenter> Clone() const = 0;

    /// Throws if the settings contradict each other, which their setters allow.
    virtual void CheckLayerIndices() const = 0;

    /// The highest index of an encoded layer plus 1.
    virtual uint32_t GetLayerCount() const = 0;

    /// True if the settings encode exactly one layer.
    virtual bool HasSingleEncodedLayer() const { return false; }

    /// Throws unless HasSingleEncodedLayer: EError_NotOneOfTwoLayers or EError_NotOneOfThreeLayers for a segmenter of
    /// two or three layers, EError_NoSingleEncodedLayer for the others.
    virtual uint32_t GetSingleEncodedLayerIndex() const;

    /// Writes the runs of each encoded layer into the empty layers of a coded image, as an EImageEncoder prepares
    /// them. With a mask, the pixels whose mask pixel is 0 are in no layer.
    ///
    /// Throws EError_InvalidImageTypeForSegmenter for a pixel type that it does not take (EError_InvalidImageType for
    /// BW16 with a mask), EError_ImageSizeMismatch for a mask smaller than the source, EError_NoImageMemory or
    /// EError_RoiOutsideImage for a source or a mask whose pixels cannot be read, and EError_ImageProcessingFailed for
    /// layers that are smaller than the source. The layers of the replaced coded image, if any, are deleted once the
    /// checks have passed.
    void Encode(const EBaseROI& source, const EROIBW8* mask, ECodedImage2& codedImage,
                ECodedImage2* replaced = nullptr);

    /// Tells its listener when the segmenter is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    virtual bool Takes(EImageType type) const = 0;
    virtual void WriteRuns(const Segmentation& job) = 0;

    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix::Segmenters

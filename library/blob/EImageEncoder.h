#pragma once

#include "blob/segmenters/BoundaryImageSegmenters.h"
#include "blob/segmenters/ColorSegmenters.h"
#include "blob/segmenters/EBinaryImageSegmenter.h"
#include "blob/segmenters/ELabeledImageSegmenter.h"
#include "blob/segmenters/ESauvolaSegmenter.h"
#include "blob/segmenters/GrayscaleSegmenters.h"

namespace Veltrane::Ambrix
{

class ContinuousModeState;

/// Which segmenter an EImageEncoder uses.
enum ESegmentationMethod : int
{
    ESegmentationMethod_None = 0,
    ESegmentationMethod_BinaryImage = 1,
    ESegmentationMethod_ColorRangeThreshold = 2,
    ESegmentationMethod_ColorSingleThreshold = 3,
    ESegmentationMethod_GrayscaleDoubleThreshold = 4,
    ESegmentationMethod_GrayscaleSingleThreshold = 5,
    ESegmentationMethod_ImageRange = 6,
    ESegmentationMethod_ReferenceImage = 7,
    ESegmentationMethod_LabeledImage = 8,
    ESegmentationMethod_Sauvola = 9
};

/// Finds the objects of an image. It has a segmenter for each method, and each of them keeps its settings.
class EImageEncoder
{
public:
    EImageEncoder();
    ~EImageEncoder();

    /// @name Segmentation
    /// @{

    /// Also resets the continuous mode.
    void SetSegmentationMethod(ESegmentationMethod method);
    ESegmentationMethod GetSegmentationMethod() const { return m_method; }

    /// Any number but that of eight means four.
    void SetEncodingConnexity(EEncodingConnexity connexity);
    EEncodingConnexity GetEncodingConnexity() const { return m_connexity; }

    /// Throws EError_InvalidOperation without a method, and EError_InvalidThresholdMode for a number that names none.
    Segmenters::EImageSegmenter& GetCurrentSegmenter();

    /// The segmenter of each method, whichever is current.
    Segmenters::EBinaryImageSegmenter& GetBinaryImageSegmenter() { return m_binaryImage; }
    Segmenters::EColorRangeThresholdSegmenter& GetColorRangeThresholdSegmenter() { return m_colorRange; }
    Segmenters::EColorSingleThresholdSegmenter& GetColorSingleThresholdSegmenter() { return m_colorSingle; }
    Segmenters::EGrayscaleDoubleThresholdSegmenter& GetGrayscaleDoubleThresholdSegmenter() { return m_grayDouble; }
    Segmenters::EGrayscaleSingleThresholdSegmenter& GetGrayscaleSingleThresholdSegmenter() { return m_graySingle; }
    Segmenters::EImageRangeSegmenter& GetImageRangeSegmenter() { return m_imageRange; }
    Segmenters::EReferenceImageSegmenter& GetReferenceImageSegmenter() { return m_referenceImage; }
    Segmenters::ELabeledImageSegmenter& GetLabeledImageSegmenter() { return m_labeledImage; }
    Segmenters::ESauvolaSegmenter& GetSauvolaSegmenter() { return m_sauvola; }
    /// @}

    /// @name Encoding
    /// A mask is at least as large as the source, and only the pixels whose mask pixel is not 0 are encoded. A failure
    /// leaves the coded image and the continuous mode as they were: that of GetCurrentSegmenter, those of the
    /// segmenter's CheckLayerIndices and Encode, or EError_NoImageAncestor. The old layers are freed before the new
    /// runs are written, so memory that runs out after that leaves the coded image without layers.
    /// @{
    void Encode(const EBaseROI& source, ECodedImage2& codedImage);
    void Encode(const EBaseROI& source, const EROIBW8& mask, ECodedImage2& codedImage);

    /// Another name for Encode with a mask.
    void EncodeMasked(const EBaseROI& source, const EROIBW8& mask, ECodedImage2& codedImage);
    /// @}

    /// @name Continuous mode
    /// The sources are the strips of one endless image. An object that touches the bottom of a strip is held back, and
    /// comes with the strip that completes it, where its earlier rows are negative. A strip that is not as wide as the
    /// first throws EError_ImageSizeMismatch.
    /// @{

    /// Drops what is held back. Throws as GetCurrentSegmenter does, and then leaves the mode off.
    void SetContinuousModeEnabled(bool enabled);
    bool GetContinuousModeEnabled() const { return m_continuousMode != nullptr; }

    /// The most rows that are held back, or 0 for no limit; those above are lost. Also resets the mode.
    void SetContinuousModeMaxHeight(uint32_t rows);
    uint32_t GetContinuousModeMaxHeight() const { return m_continuousModeMaxHeight; }

    /// Delivers the objects that are held back. Throws EError_NotInContinuousMode.
    void FlushContinuousMode(ECodedImage2& codedImage);

    /// Drops them, and forgets the width of the strips.
    void ResetContinuousMode() { SetContinuousModeEnabled(GetContinuousModeEnabled()); }
    /// @}

    /// Tells its listener when the encoder is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

private:
    void EncodeSource(const EBaseROI& source, const EROIBW8* mask, ECodedImage2& codedImage);
    void EncodeSourceAside(const EBaseROI& source, const EROIBW8* mask, ECodedImage2& codedImage);

    /// New layers, with the runs that are held back and room for so many rows below them.
    ECodedImage2 BeginEncoding(int width, int height, bool continuous);
    void EndEncoding(ECodedImage2& codedImage);

    ESegmentationMethod m_method = ESegmentationMethod_GrayscaleSingleThreshold;
    EEncodingConnexity m_connexity = EEncodingConnexity_Eight;
    std::unique_ptr<ContinuousModeState> m_continuousMode;
    uint32_t m_continuousModeMaxHeight = 0;

    Segmenters::EBinaryImageSegmenter m_binaryImage;
    Segmenters::EColorRangeThresholdSegmenter m_colorRange;
    Segmenters::EColorSingleThresholdSegmenter m_colorSingle;
    Segmenters::EGrayscaleDoubleThresholdSegmenter m_grayDouble;
    Segmenters::EGrayscaleSingleThresholdSegmenter m_graySingle;
    Segmenters::EImageRangeSegmenter m_imageRange;
    Segmenters::EReferenceImageSegmenter m_referenceImage;
    Segmenters::ELabeledImageSegmenter m_labeledImage;
    Segmenters::ESauvolaSegmenter m_sauvola;

    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix

#pragma once

#include "Widgets/handlers/bases/ObjectHandler.h"
#include "blob/EImageEncoder.h"

// The parameters of the blob tool's segmentation methods. Each handler works on the segmenter that the encoder owns for
// its method, and its name is the script expression of that segmenter: "blob1Encoder.GetImageRangeSegmenter()".

namespace Veltrane::AbxVeraZizovi
{

/// Halves round up.
int RoundToInt(float value);

/// Whether black and white are encoded, and their layers.
class TwoLayerSegmenterHandler : public ObjectHandler
{
public:
    PropertyValue GetProperty(const PropertyKey& key) override;
    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;

protected:
    TwoLayerSegmenterHandler(const std::string& name, const std::string& toolPath,
                             Ambrix::Segmenters::ETwoLayersImageSegmenter& segmenter, IGenericHandler* parent);

    /// Records the key if the segmenter holds it, and tells the panel.
    void Announce(const PropertyKey& key);
    bool IsSelectionDialogDisplayed();
    ImageType GetToolSourceType();

private:
    Ambrix::Segmenters::ETwoLayersImageSegmenter& m_segmenter;
};

class ColorRangeThresholdSegmenterHandler final : public TwoLayerSegmenterHandler
{
public:
    ColorRangeThresholdSegmenterHandler(const std::string& name,
                                        Ambrix::Segmenters::EColorRangeThresholdSegmenter& segmenter,
                                        IGenericHandler* parent);

    PropertyValue GetProperty(const PropertyKey& key) override;
    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;
    bool IsPropertyEnabled(const PropertyKey& key) override;

private:
    Ambrix::Segmenters::EColorRangeThresholdSegmenter& m_segmenter;
    bool m_initialising = true;
};

class ColorSingleThresholdSegmenterHandler : public TwoLayerSegmenterHandler
{
public:
    ColorSingleThresholdSegmenterHandler(const std::string& name,
                                         Ambrix::Segmenters::EColorSingleThresholdSegmenter& segmenter,
                                         IGenericHandler* parent);

    PropertyValue GetProperty(const PropertyKey& key) override;
    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;
    bool IsPropertyEnabled(const PropertyKey& key) override;

private:
    Ambrix::Segmenters::EColorSingleThresholdSegmenter& m_segmenter;
};

/// The grey single threshold, with a summary of it for the threshold control.
class GrayscaleSegmenterHandler : public TwoLayerSegmenterHandler
{
public:
    GrayscaleSegmenterHandler(const std::string& name,
                              Ambrix::Segmenters::EGrayscaleSingleThresholdSegmenter& segmenter,
                              IGenericHandler* parent);

    PropertyValue GetProperty(const PropertyKey& key) override;
    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;
    bool IsPropertyEnabled(const PropertyKey& key) override;

private:
    /// "128", "50 % (128)", "Min. Res. (97)": the level follows once an encoding has found it.
    std::string ThresholdResume() const;

    Ambrix::Segmenters::EGrayscaleSingleThresholdSegmenter& m_segmenter;
};

class ImageRangeSegmenterHandler : public TwoLayerSegmenterHandler
{
public:
    ImageRangeSegmenterHandler(const std::string& name, Ambrix::Segmenters::EImageRangeSegmenter& segmenter,
                               IGenericHandler* parent);

    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;
    bool IsPropertyEnabled(const PropertyKey& key) override;
    /// Gives the segmenter the images that the names resolve to now, or none for an image that is gone.
    void ResolveImages();

private:
    Ambrix::Segmenters::EImageRangeSegmenter& m_segmenter;
};

class ReferenceImageSegmenterHandler : public TwoLayerSegmenterHandler
{
public:
    ReferenceImageSegmenterHandler(const std::string& name, Ambrix::Segmenters::EReferenceImageSegmenter& segmenter,
                                   IGenericHandler* parent);

    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;
    bool IsPropertyEnabled(const PropertyKey& key) override;
    void ResolveImages();

private:
    Ambrix::Segmenters::EReferenceImageSegmenter& m_segmenter;
};

class GrayscaleDoubleThresholdSegmenterHandler : public ObjectHandler
{
public:
    GrayscaleDoubleThresholdSegmenterHandler(const std::string& name,
                                             Ambrix::Segmenters::EGrayscaleDoubleThresholdSegmenter& segmenter,
                                             IGenericHandler* parent);

    PropertyValue GetProperty(const PropertyKey& key) override;
    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;

private:
    Ambrix::Segmenters::EGrayscaleDoubleThresholdSegmenter& m_segmenter;
};

class LabeledImageSegmenterHandler : public ObjectHandler
{
public:
    LabeledImageSegmenterHandler(const std::string& name, Ambrix::Segmenters::ELabeledImageSegmenter& segmenter,
                                 IGenericHandler* parent);

    PropertyValue GetProperty(const PropertyKey& key) override;
    void SetProperty(const PropertyKey& key, const PropertyValue& value) override;

private:
    Ambrix::Segmenters::ELabeledImageSegmenter& m_segmenter;
};

/// The handler of the encoder's present method, named after its segmenter in the script; null for a method without
/// parameters.
std::unique_ptr<ObjectHandler> CreateSegmenterHandler(Ambrix::EImageEncoder& encoder, const std::string& toolName,
                                                      IGenericHandler* parent);

} // namespace Veltrane::AbxVeraZizovi

#include "Widgets/handlers/SegmenterHandlers.h"

#include "Widgets/catalogue/ToolPaths.h"
#include "Widgets/handlers/HandlerSupport.h"
#include "documents/lists/DisplayHelpers.h"
#include "documents/lists/ImageListManager.h"

#include <cmath>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using namespace Ambrix;
using namespace Ambrix::Segmenters;

const PropertyKey kToolSource("SourceImage", "Encoder");

/// Answers a getter of the library, or nothing where it fails.
template <class Call>
std::optional<PropertyValue> Read(Call&& call)
{
    try
    {
        return PropertyValue(call());
    }
    catch (const EException&)
    {
        return std::nullopt;
    }
}

/// The image that a name resolves to now, if the boundary segmenters take its pixel type.
const EBaseROI* BoundaryImage(const std::string& name)
{
    const EBaseROI* image = ImageListManager::FindImage(name);
    return image && BoundaryImages::Takes(image->GetType()) ? image : nullptr;
}

/// Whether the layer flags of a class segmenter name the key, which then reads or writes them.
std::optional<PropertyValue> GetLayerProperty(ClassSegmenter& segmenter, const std::string& name)
{
    if (name == "BlackLayerEncoded")
        return segmenter.IsBlackLayerEncoded();
    if (name == "WhiteLayerEncoded")
        return segmenter.IsWhiteLayerEncoded();
    if (name == "BlackLayerIndex")
        return static_cast<int>(segmenter.GetBlackLayerIndex());
    if (name == "WhiteLayerIndex")
        return static_cast<int>(segmenter.GetWhiteLayerIndex());
    return std::nullopt;
}

bool SetLayerProperty(ClassSegmenter& segmenter, const std::string& name, bool encoded)
{
    if (name == "BlackLayerEncoded")
        segmenter.SetBlackLayerEncoded(encoded);
    else if (name == "WhiteLayerEncoded")
        segmenter.SetWhiteLayerEncoded(encoded);
    else
        return false;
    return true;
}

} // namespace

int RoundToInt(float value)
{
    return static_cast<int>(std::floor(value + 0.5f));
}

TwoLayerSegmenterHandler::TwoLayerSegmenterHandler(const std::string& name, const std::string& toolPath,
                                                   ETwoLayersImageSegmenter& segmenter, IGenericHandler* parent)
    : ObjectHandler(name, toolPath, parent), m_segmenter(segmenter)
{
}

PropertyValue TwoLayerSegmenterHandler::GetProperty(const PropertyKey& key)
{
    if (const auto value = GetLayerProperty(m_segmenter, key.Name))
        return *value;
    return ObjectHandler::GetProperty(key);
}

void TwoLayerSegmenterHandler::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    if (!SetLayerProperty(m_segmenter, key.Name, value.flag))
        ObjectHandler::SetProperty(key, value);
}

void TwoLayerSegmenterHandler::Announce(const PropertyKey& key)
{
    if (!HasProperty(key))
        EmitToolSetProperty(*this, GetName(), key);
    Notify(EventCode::StateChanged);
}

bool TwoLayerSegmenterHandler::IsSelectionDialogDisplayed()
{
    return GetProperty(kSelectionDialogDisplayed).flag;
}

ImageType TwoLayerSegmenterHandler::GetToolSourceType()
{
    return ImageListManager::GetImageType(GetProperty(kToolSource).text);
}

ColorRangeThresholdSegmenterHandler::ColorRangeThresholdSegmenterHandler(const std::string& name,
                                                                         EColorRangeThresholdSegmenter& segmenter,
                                                                         IGenericHandler* parent)
    : TwoLayerSegmenterHandler(name, ToolPaths::kColourRangeThreshold, segmenter, parent), m_segmenter(segmenter)
{
    // The panel shows a centre and a tolerance; the segmenter keeps the two ends of the range.
    const EC24 low = segmenter.GetLowThreshold(), high = segmenter.GetHighThreshold();
    const auto half = [](uint8_t from, uint8_t to) { return static_cast<uint8_t>(to > from ? (to - from) / 2 : 0); };
    const EC24 tolerance(half(low.C0, high.C0), half(low.C1, high.C1), half(low.C2, high.C2));
    SetProperty("Tolerance", ToColourValue(tolerance));
    SetProperty("Threshold", ToColourValue(SubtractSaturated(high, tolerance)));
    m_initialising = false;
}

PropertyValue ColorRangeThresholdSegmenterHandler::GetProperty(const PropertyKey& key)
{
    if (key.Name == "LowThreshold")
        return ToColourValue(m_segmenter.GetLowThreshold());
    if (key.Name == "HighThreshold")
        return ToColourValue(m_segmenter.GetHighThreshold());
    return TwoLayerSegmenterHandler::GetProperty(key);
}

void ColorRangeThresholdSegmenterHandler::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    TwoLayerSegmenterHandler::SetProperty(key, value);
    if (!m_initialising)
    {
        const EC24 threshold = ToPixel(GetProperty("Threshold").colour);
        const EC24 tolerance = ToPixel(GetProperty("Tolerance").colour);
        m_segmenter.SetLowThreshold(SubtractSaturated(threshold, tolerance));
        m_segmenter.SetHighThreshold(AddSaturated(threshold, tolerance));
    }
    if (key.Name != "Threshold" && key.Name != "Tolerance")
        return Announce(key);
    if (IsHeld())
        return; // the other half of the change follows, and records both ends at once
    for (const char* end : {"LowThreshold", "HighThreshold"})
        EmitToolSetProperty(*this, GetScriptObjectName(end), end);
    Notify(EventCode::StateChanged);
}

bool ColorRangeThresholdSegmenterHandler::IsPropertyEnabled(const PropertyKey& key)
{
    if (key.Name == "Threshold" || key.Name == "Tolerance")
        return GetToolSourceType() == ImageType::C24;
    return !IsSelectionDialogDisplayed();
}

ColorSingleThresholdSegmenterHandler::ColorSingleThresholdSegmenterHandler(const std::string& name,
                                                                           EColorSingleThresholdSegmenter& segmenter,
                                                                           IGenericHandler* parent)
    : TwoLayerSegmenterHandler(name, ToolPaths::kColourSingleThreshold, segmenter, parent), m_segmenter(segmenter)
{
}

PropertyValue ColorSingleThresholdSegmenterHandler::GetProperty(const PropertyKey& key)
{
    if (key.Name == "Threshold")
        return ToColourValue(m_segmenter.GetThreshold());
    return TwoLayerSegmenterHandler::GetProperty(key);
}

void ColorSingleThresholdSegmenterHandler::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    if (key.Name == "Threshold")
        m_segmenter.SetThreshold(ToPixel(value.colour));
    else
        TwoLayerSegmenterHandler::SetProperty(key, value);
    Announce(key);
}

bool ColorSingleThresholdSegmenterHandler::IsPropertyEnabled(const PropertyKey& key)
{
    if (key.Name == "Threshold")
        return GetToolSourceType() == ImageType::C24;
    return !IsSelectionDialogDisplayed();
}

GrayscaleSegmenterHandler::GrayscaleSegmenterHandler(const std::string& name,
                                                     EGrayscaleSingleThresholdSegmenter& segmenter,
                                                     IGenericHandler* parent)
    : TwoLayerSegmenterHandler(name, ToolPaths::kGreySingleThreshold, segmenter, parent), m_segmenter(segmenter)
{
}

PropertyValue GrayscaleSegmenterHandler::GetProperty(const PropertyKey& key)
{
    const std::string& name = key.Name;
    if (name == "ThresholdResume")
        return ThresholdResume();
    if (name == "Mode")
        return static_cast<int>(m_segmenter.GetMode());
    if (name == "AbsoluteThreshold")
        return static_cast<int>(m_segmenter.GetAbsoluteThreshold());
    if (name == "RelativeThreshold")
        return m_segmenter.GetRelativeThreshold();
    if (name == "LastThreshold")
        return Read([&] { return static_cast<int>(m_segmenter.GetLastThreshold()); }).value_or(PropertyValue());
    return TwoLayerSegmenterHandler::GetProperty(key);
}

std::string GrayscaleSegmenterHandler::ThresholdResume() const
{
    const std::string last =
        m_segmenter.HasLastThreshold() ? " (" + ToString(static_cast<int>(m_segmenter.GetLastThreshold())) + ")" : "";
    switch (m_segmenter.GetMode())
    {
    case EGrayscaleSingleThreshold_Absolute: return ToString(static_cast<int>(m_segmenter.GetAbsoluteThreshold()));
    case EGrayscaleSingleThreshold_Relative:
        return ToString(RoundToInt(m_segmenter.GetRelativeThreshold() * 100)) + " %" + last;
    case EGrayscaleSingleThreshold_MinResidue: return "Min. Res." + last;
    case EGrayscaleSingleThreshold_MaxEntropy: return "Max. Entr." + last;
    case EGrayscaleSingleThreshold_IsoData: return "Iso-Data" + last;
    }
    return {};
}

void GrayscaleSegmenterHandler::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    SetChecked(key, [&] {
        const std::string& name = key.Name;
        if (name == "Mode")
            m_segmenter.SetMode(static_cast<EGrayscaleSingleThreshold>(value.integer));
        else if (name == "AbsoluteThreshold")
            m_segmenter.SetAbsoluteThreshold(static_cast<uint32_t>(value.integer));
        else if (name == "RelativeThreshold")
        {
            if (value.number < 0 || value.number > 1)
                throw EException(EError_Parameter1OutOfRange);
            m_segmenter.SetRelativeThreshold(value.number);
        }
        else
            TwoLayerSegmenterHandler::SetProperty(key, value);
    });
    Announce(key);
}

bool GrayscaleSegmenterHandler::IsPropertyEnabled(const PropertyKey& key)
{
    if (IsSelectionDialogDisplayed())
        return false;
    if (key.Name == "ThresholdResume")
        return GetToolSourceType() == ImageType::BW8;
    return true;
}

ImageRangeSegmenterHandler::ImageRangeSegmenterHandler(const std::string& name, EImageRangeSegmenter& segmenter,
                                                       IGenericHandler* parent)
    : TwoLayerSegmenterHandler(name, ToolPaths::kImageRange, segmenter, parent), m_segmenter(segmenter)
{
}

void ImageRangeSegmenterHandler::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    TwoLayerSegmenterHandler::SetProperty(key, value);
    const bool isImage = key.Name == "LowImage" || key.Name == "HighImage";
    SetChecked(key, [&] { ResolveImages(); });
    EmitToolSetProperty(*this, GetName(), key, isImage ? PassingMode::ByAddress : PassingMode::ByValue);
    Notify(EventCode::StateChanged);
}

void ImageRangeSegmenterHandler::ResolveImages()
{
    m_segmenter.SetLowImage(nullptr);
    m_segmenter.SetLowImage(BoundaryImage(GetProperty("LowImage").text));
    m_segmenter.SetHighImage(nullptr);
    m_segmenter.SetHighImage(BoundaryImage(GetProperty("HighImage").text));
}

bool ImageRangeSegmenterHandler::IsPropertyEnabled(const PropertyKey& key)
{
    return key.Name == "LowImage" || key.Name == "HighImage" || !IsSelectionDialogDisplayed();
}

ReferenceImageSegmenterHandler::ReferenceImageSegmenterHandler(const std::string& name,
                                                               EReferenceImageSegmenter& segmenter,
                                                               IGenericHandler* parent)
    : TwoLayerSegmenterHandler(name, ToolPaths::kReferenceImage, segmenter, parent), m_segmenter(segmenter)
{
}

void ReferenceImageSegmenterHandler::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    TwoLayerSegmenterHandler::SetProperty(key, value);
    SetChecked(key, [&] { ResolveImages(); });
    EmitToolSetProperty(*this, GetName(), key,
                        key.Name == "ReferenceImage" ? PassingMode::ByAddress : PassingMode::ByValue);
    Notify(EventCode::StateChanged);
}

void ReferenceImageSegmenterHandler::ResolveImages()
{
    m_segmenter.SetReferenceImage(nullptr);
    m_segmenter.SetReferenceImage(BoundaryImage(GetProperty("ReferenceImage").text));
}

bool ReferenceImageSegmenterHandler::IsPropertyEnabled(const PropertyKey& key)
{
    return key.Name == "ReferenceImage" || !IsSelectionDialogDisplayed();
}

GrayscaleDoubleThresholdSegmenterHandler::GrayscaleDoubleThresholdSegmenterHandler(
    const std::string& name, EGrayscaleDoubleThresholdSegmenter& segmenter, IGenericHandler* parent)
    : ObjectHandler(name, ToolPaths::kGreyDoubleThreshold, parent), m_segmenter(segmenter)
{
}

PropertyValue GrayscaleDoubleThresholdSegmenterHandler::GetProperty(const PropertyKey& key)
{
    const std::string& name = key.Name;
    if (name == "HighThreshold")
        return static_cast<int>(m_segmenter.GetHighThreshold());
    if (name == "LowThreshold")
        return static_cast<int>(m_segmenter.GetLowThreshold());
    if (name == "NeutralLayerEncoded")
        return m_segmenter.IsNeutralLayerEncoded();
    if (name == "NeutralLayerIndex")
        return static_cast<int>(m_segmenter.GetNeutralLayerIndex());
    if (const auto value = GetLayerProperty(m_segmenter, name))
        return *value;
    return ObjectHandler::GetProperty(key);
}

void GrayscaleDoubleThresholdSegmenterHandler::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    const std::string& name = key.Name;
    if (name == "HighThreshold")
        m_segmenter.SetHighThreshold(static_cast<uint32_t>(value.integer));
    else if (name == "LowThreshold")
        m_segmenter.SetLowThreshold(static_cast<uint32_t>(value.integer));
    else if (name == "NeutralLayerEncoded")
        m_segmenter.SetNeutralLayerEncoded(value.flag);
    else if (!SetLayerProperty(m_segmenter, name, value.flag))
        return;
    if (!HasProperty(key))
        EmitToolSetProperty(*this, GetName(), key);
}

LabeledImageSegmenterHandler::LabeledImageSegmenterHandler(const std::string& name, ELabeledImageSegmenter& segmenter,
                                                           IGenericHandler* parent)
    : ObjectHandler(name, ToolPaths::kLabeledImage, parent), m_segmenter(segmenter)
{
}

PropertyValue LabeledImageSegmenterHandler::GetProperty(const PropertyKey& key)
{
    if (key.Name == "MinLayer")
        return static_cast<int>(m_segmenter.GetMinLayer());
    if (key.Name == "MaxLayer")
        return static_cast<int>(m_segmenter.GetMaxLayer());
    return ObjectHandler::GetProperty(key);
}

void LabeledImageSegmenterHandler::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    const auto label = static_cast<uint16_t>(value.integer); // the labels are 16-bit
    if (key.Name == "MinLayer")
        m_segmenter.SetMinLayer(label);
    else if (key.Name == "MaxLayer")
        m_segmenter.SetMaxLayer(label);
    else
        return;
    if (!HasProperty(key))
        EmitToolSetProperty(*this, GetName(), key);
    Notify(EventCode::StateChanged);
}

std::unique_ptr<ObjectHandler> CreateSegmenterHandler(EImageEncoder& encoder, const std::string& toolName,
                                                      IGenericHandler* parent)
{
    const auto name = [&](const char* method) { return toolName + "Encoder.Get" + method + "Segmenter()"; };
    switch (encoder.GetSegmentationMethod())
    {
    case ESegmentationMethod_ColorRangeThreshold:
        return std::make_unique<ColorRangeThresholdSegmenterHandler>(name("ColorRangeThreshold"),
                                                                     encoder.GetColorRangeThresholdSegmenter(), parent);
    case ESegmentationMethod_ColorSingleThreshold:
        return std::make_unique<ColorSingleThresholdSegmenterHandler>(
            name("ColorSingleThreshold"), encoder.GetColorSingleThresholdSegmenter(), parent);
    case ESegmentationMethod_GrayscaleDoubleThreshold:
        return std::make_unique<GrayscaleDoubleThresholdSegmenterHandler>(
            name("GrayscaleDoubleThreshold"), encoder.GetGrayscaleDoubleThresholdSegmenter(), parent);
    case ESegmentationMethod_GrayscaleSingleThreshold:
        return std::make_unique<GrayscaleSegmenterHandler>(name("GrayscaleSingleThreshold"),
                                                           encoder.GetGrayscaleSingleThresholdSegmenter(), parent);
    case ESegmentationMethod_ImageRange:
        return std::make_unique<ImageRangeSegmenterHandler>(name("ImageRange"), encoder.GetImageRangeSegmenter(),
                                                            parent);
    case ESegmentationMethod_ReferenceImage:
        return std::make_unique<ReferenceImageSegmenterHandler>(name("ReferenceImage"),
                                                                encoder.GetReferenceImageSegmenter(), parent);
    case ESegmentationMethod_LabeledImage:
        return std::make_unique<LabeledImageSegmenterHandler>(name("LabeledImage"), encoder.GetLabeledImageSegmenter(),
                                                              parent);
    default: return nullptr;
    }
}

} // namespace Veltrane::AbxVeraZizovi

#include "Widgets/handlers/BlobHandler.h"

#include "Widgets/catalogue/ToolPaths.h"
#include "Widgets/handlers/HandlerSupport.h"
#include "Widgets/handlers/SegmenterHandlers.h"
#include "documents/lists/ImageListManager.h"
#include "framework/TimeLogger.h"

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using namespace Ambrix;

const PropertyKey kSource("SourceImage", "Encoder");
const PropertyKey kFeretAngle("FeretAngle", "Advanced");
const PropertyKey kAttachedImage("AttachedImage", "Advanced");

/// The coded image as an argument of the script.
ScriptArgument CodedImageArgument(const std::string& name)
{
    return {PropertyValue(name), ValueKind::Object, PassingMode::ByReference};
}

} // namespace

ECodedImage2Handler::ECodedImage2Handler(const std::string& name) : ObjectToolHandler(name, ToolPaths::kBlobs)
{
    for (const auto& [value, feature] : GetVariableDesc(GetDescriptor(), {"Feature", "Selection"}).Enum->Values)
    {
        EnumOption& option = m_columns[feature];
        option.Value = value;
        option.ValueType = value <= 4 ? ValueKind::UInt32 : value <= 10 ? ValueKind::Int32 : ValueKind::Float;
        option.Available = value >= 3; // the first three are the table's own columns
        option.Checked = value < 3;
    }
    m_drawingOptions.CheckOptions = {{"Objects", {true, true}}, {"Diagonals", {true, true}}};
    m_drawingOptions.CheckOrder = {"Objects", "Diagonals"};
    const auto addColour = [&](const char* option, EDrawableFeature feature, int colour, MarkerKind marker) {
        m_drawingOptions.ColourOptions.emplace(option, DrawingOption(feature, colour, marker));
    };
    addColour("Bounding Box", EDrawableFeature_BoundingBox, 14, MarkerKind::Line);
    addColour("Gravity Center", EDrawableFeature_GravityCenter, 4, MarkerKind::Plus);
    addColour("Weighted Gravity Center (*)", EDrawableFeature_WeightedGravityCenter, 0, MarkerKind::Cross);
    addColour("Ellipse", EDrawableFeature_Ellipse, 15, MarkerKind::Line);
    addColour("Convex Hull", EDrawableFeature_ConvexHull, 24, MarkerKind::Line);
    addColour("Minimum Enclosing Rectangle", EDrawableFeature_MinimumEnclosingRectangle, 21, MarkerKind::Line);
    addColour("Feret Box (*)", EDrawableFeature_FeretBox, 13, MarkerKind::Line);
    addColour("Feret Box 22°", EDrawableFeature_FeretBox22, 16, MarkerKind::Line);
    addColour("Feret Box 45°", EDrawableFeature_FeretBox45, 18, MarkerKind::Line);
    addColour("Feret Box 68°", EDrawableFeature_FeretBox68, 17, MarkerKind::Line);
    for (auto& [option, drawing] : m_drawingOptions.ColourOptions)
        drawing.Checked = false;
    m_drawingOptions.Notes = {"(*) See \"Advanced\" tab"};

    ScriptGenerator::DeclareInstance("ECodedImage2", name, true);
    ScriptGenerator::DeclareInstance("EImageEncoder", EncoderName(), true);
    ScriptGenerator::DeclareInstance("EObjectSelection", SelectionName(), true);
    SetProperty(kFeretAngle, GetVariableDesc(GetDescriptor(), kFeretAngle).FloatRange->Default);
    RecreateSegmenterHandler();
    AddNotifyingProperty(kSource);
}

ECodedImage2Handler::~ECodedImage2Handler()
{
    if (m_segmenterHandler)
        m_segmenterHandler->RemoveObserver(this);
}

std::string ECodedImage2Handler::GetScriptObjectName(const PropertyKey& key)
{
    return key.Name == "FeretAngle" ? SelectionName() : EncoderName();
}

PropertyValue ECodedImage2Handler::GetProperty(const PropertyKey& key)
{
    if (HasProperty(key))
        return ObjectToolHandler::GetProperty(key);
    if (key == kFeretAngle)
        return m_objects.GetFeretAngle();
    if (key.Qualifier == "Encoder")
    {
        const std::string& name = key.Name;
        if (name == "SegmentationMethod")
            return static_cast<int>(m_encoder.GetSegmentationMethod());
        if (name == "EncodingConnexity")
            return m_encoder.GetEncodingConnexity() == EEncodingConnexity_Eight ? 1 : 0;
        if (name == "ContinuousModeEnabled")
            return m_encoder.GetContinuousModeEnabled();
        if (name == "ContinuousModeMaxHeight")
            return static_cast<int>(m_encoder.GetContinuousModeMaxHeight());
    }
    return ObjectToolHandler::GetProperty(key);
}

void ECodedImage2Handler::SetProperty(const PropertyKey& key, const PropertyValue& value)
{
    if (HasProperty(key))
    {
        ObjectToolHandler::SetProperty(key, value);
        if (key == kAttachedImage && m_resultsValid)
            RefreshAttachedImage(true);
        return;
    }
    SetChecked(key, [&] {
        if (key == kFeretAngle)
            m_objects.SetFeretAngle(value.number);
        else if (key.Qualifier == "Encoder")
            SetEncoderProperty(key, value);
        else
            throw VeraZizoviException("The property does not exist!");
        EmitToolSetProperty(*this, GetScriptObjectName(key), key);
    });
}

void ECodedImage2Handler::SetEncoderProperty(const PropertyKey& key, const PropertyValue& value)
{
    const std::string& name = key.Name;
    if (name == "SegmentationMethod")
    {
        const ESegmentationMethod previous = m_encoder.GetSegmentationMethod();
        m_encoder.SetSegmentationMethod(static_cast<ESegmentationMethod>(value.integer));
        m_encoder.ResetContinuousMode(); // the state belongs to a segmenter and its layers
        if (m_encoder.GetSegmentationMethod() != previous)
            RecreateSegmenterHandler();
    }
    else if (name == "EncodingConnexity")
        m_encoder.SetEncodingConnexity(value.integer == 1 ? EEncodingConnexity_Eight : EEncodingConnexity_Four);
    else if (name == "ContinuousModeEnabled")
        m_encoder.SetContinuousModeEnabled(value.flag);
    else if (name == "ContinuousModeMaxHeight")
    {
        m_encoder.SetContinuousModeMaxHeight(static_cast<uint32_t>(value.integer));
        m_encoder.ResetContinuousMode();
    }
    else
        throw VeraZizoviException("The property does not exist!");
}

void ECodedImage2Handler::RecreateSegmenterHandler()
{
    if (m_segmenterHandler)
        m_segmenterHandler->RemoveObserver(this);
    m_segmenterHandler.reset();
    m_segmenterHandler = CreateSegmenterHandler(m_encoder, GetName(), this);
    if (m_segmenterHandler)
        m_segmenterHandler->AddObserver(this);
}

IGenericHandler* ECodedImage2Handler::GetSubHandler(const std::string& name)
{
    return name == "SegmentationMethod" ? m_segmenterHandler.get() : nullptr;
}

IGenericHandler* ECodedImage2Handler::GetOwner(const PropertyKey& key)
{
    if (key.Qualifier.empty() && key.GetFullName() != kSelectionDialogDisplayed)
        return m_segmenterHandler.get();
    return this;
}

bool ECodedImage2Handler::IsPropertyEnabled(const PropertyKey& key)
try
{
    if (IsSelectionDialogDisplayed())
        return false;
    const std::string &name = key.Name, &page = key.Qualifier;
    if (page == "Encoder")
        return name != "ContinuousModeMaxHeight" || m_encoder.GetContinuousModeEnabled();
    if (!m_resultsValid)
        return false;

    // The layer, object and hole choices: each "All" leaves out what lies below it.
    const auto layerRule = [&] {
        if (name == "AllLayers")
            return true;
        if (GetProperty({"AllLayers", page}).flag)
            return false;
        if (name == "AllObjects" || name == "LayerIndex")
            return true;
        if (page == "Selection")
            return !GetProperty({"AllObjects", page}).flag;
        if (GetProperty({"AllObjects", page}).flag)
            return false;
        return name == "AllHoles" || name == "ObjectIndex" || !GetProperty({"AllHoles", page}).flag;
    };
    if (page == "Selection")
    {
        if (name == "SelectionType")
            return true;
        const std::string type = Selection("SelectionType").text;
        if (type == "Layer")
            return layerRule();
        if (type == "Rectangle" && name == "LayerIndex_Rectangle")
            return !Selection("AllLayers_Rectangle").flag;
        return true;
    }
    if (page == "Holes")
        return layerRule();
    return true;
}
catch (const VeraZizoviException&)
{
    return true;
}

bool ECodedImage2Handler::IsOperationEnabled(const PropertyKey& operation)
try
{
    if (IsSelectionDialogDisplayed())
        return false;
    if (operation.Name == "Results")
        return true;
    if (operation.Qualifier != "Encoder")
        return m_resultsValid;
    if (operation.Name == "Flush" || operation.Name == "Reset")
        return m_encoder.GetContinuousModeEnabled();
    return true;
}
catch (const VeraZizoviException&)
{
    return true;
}

void ECodedImage2Handler::ExecuteOperation(const PropertyKey& operation)
{
    try
    {
        if (operation == PropertyKey("Encode", "Encoder"))
            Encode(true);
        else if (operation == PropertyKey("Flush", "Encoder"))
            Flush();
        else if (operation == PropertyKey("Reset", "Encoder"))
        {
            m_encoder.ResetContinuousMode();
            ScriptGenerator::EmitMethodCall(EncoderName(), "ResetContinuousMode");
        }
        else if (operation == PropertyKey("Clear", "Selection"))
        {
            m_selection.clear();
            m_objects.Clear();
            ScriptGenerator::EmitMethodCall(SelectionName(), "Clear");
        }
        else if (operation == PropertyKey("Add", "Selection") || operation == PropertyKey("Remove", "Selection"))
            ApplySelection(operation.Name == "Remove");
        else if (operation == PropertyKey("Add", "Holes"))
        {
            m_elementsMode = true;
            ApplyHoleSelection(false);
        }
        else if (operation == PropertyKey("Remove", "Holes"))
            ApplyHoleSelection(true);
        else
            return;
    }
    catch (const EException& failure)
    {
        throw VeraZizoviException(failure.What());
    }
    Notify(EventCode::StateChanged);
}

void ECodedImage2Handler::Run(bool record)
{
    Encode(record);
    Notify(EventCode::StateChanged);
}

void ECodedImage2Handler::Encode(bool record)
{
    const SourceImage source = GetSourceImage("Encoder");
    if (!source.roi)
        throw VeraZizoviException("No source image selected!");
    // Refused before anything changes: the encoder reads grey and colour images alone.
    RequireSourceType(*this, {ImageType::BW8, ImageType::C24});

    // The rows and the selection name elements of the coded image that the encoding replaces.
    m_selection.clear();
    m_objects.Clear();
    m_resultsValid = false;
    try
    {
        ResolveImages();
        EncodeImage(source);
        m_objects.AddObjects(m_codedImage);
    }
    catch (const EException& failure)
    {
        m_objects.Clear();
        throw VeraZizoviException(failure.What());
    }
    m_resultsValid = true;
    if (!record)
        return;
    ScriptArguments arguments;
    AddSourceImageArguments("Encoder", arguments);
    arguments.push_back(CodedImageArgument(GetName()));
    ScriptGenerator::EmitMethodCallPerLanguage(
        EncoderName(), WithBasicName("Encode", IsMaskSet(kSource) ? "EncodeMasked" : "Encode"), arguments);
    RecordSelectionRefill("AddObjects");
}

void ECodedImage2Handler::EncodeImage(const SourceImage& source)
{
    const TimeLogger timer("EImageEncoder::Encode");
    if (const auto* mask = As<EROIBW8>(source.mask))
        m_encoder.Encode(*source.roi, *mask, m_codedImage);
    else
        m_encoder.Encode(*source.roi, m_codedImage);
}

void ECodedImage2Handler::Flush()
{
    m_selection.clear();
    m_objects.Clear();
    m_resultsValid = false;
    m_encoder.FlushContinuousMode(m_codedImage);
    m_objects.AddObjects(m_codedImage);
    m_resultsValid = true;
    ScriptGenerator::EmitMethodCall(EncoderName(), "FlushContinuousMode", {CodedImageArgument(GetName())});
    RecordSelectionRefill("AddObjects");
}

void ECodedImage2Handler::RecordSelectionRefill(const std::string& method)
{
    ScriptGenerator::EmitMethodCall(SelectionName(), "Clear");
    ScriptGenerator::EmitMethodCall(SelectionName(), method, {CodedImageArgument(GetName())});
}

void ECodedImage2Handler::ResolveImages()
{
    if (auto* range = dynamic_cast<ImageRangeSegmenterHandler*>(m_segmenterHandler.get()))
        range->ResolveImages();
    if (auto* reference = dynamic_cast<ReferenceImageSegmenterHandler*>(m_segmenterHandler.get()))
        reference->ResolveImages();
    RefreshAttachedImage(true);
}

// The pixel features read the attached image, or else the source; only a grey image serves.
void ECodedImage2Handler::RefreshAttachedImage(bool record)
{
    std::string name = GetProperty(kAttachedImage).text;
    if (!ImageListManager::FindGroup(name))
        name = GetProperty(kSource).text;
    const auto* image = ImageListManager::FindGroup(name) ? As<EROIBW8>(ImageListManager::FindImage(name)) : nullptr;
    if (image == m_objects.GetAttachedImage())
        return;
    m_objects.SetAttachedImage(image);
    if (image && record)
        ScriptGenerator::EmitSetProperty(SelectionName(), "AttachedImage", Arg::Address(StripListPrefix(name)));
}

} // namespace Veltrane::AbxVeraZizovi

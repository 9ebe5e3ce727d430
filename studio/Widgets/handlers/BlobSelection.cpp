#include "Widgets/handlers/BlobHandler.h"

#include "Widgets/handlers/DrawingPenPelk.h"
#include "Widgets/handlers/HandlerSupport.h"
#include "core/drawing/EGDIDrawAdapter.h"
#include "documents/lists/IDCAdapter.h"
#include "documents/lists/ImageListManager.h"

#include <algorithm>
#include <cmath>
#include <map>

// What the blob tool draws over its image, and how the user changes its selection.

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using namespace Ambrix;

ScriptArgument CodedImage(const std::string& name)
{
    return {PropertyValue(name), ValueKind::Object, PassingMode::ByReference};
}

/// The same method in every language, or one of its own for Visual Basic.
MethodNames Methods(const std::string& method, const std::string& basic)
{
    return WithBasicName(method, basic);
}

} // namespace

void ECodedImage2Handler::Draw(IDCAdapter* dc, float zoom)
{
    if (!m_resultsValid || !dc)
        return;
    try
    {
        RefreshAttachedImage(false); // a paint changes nothing that the script could tell
        if (m_selection.empty())
            DrawAllElements(*dc, zoom);
        else
            DrawSelectedElements(*dc, zoom);
    }
    catch (const std::exception&)
    {
        // A drawing never interrupts the paint that asked for it.
    }
}

void ECodedImage2Handler::DrawAllElements(IDCAdapter& dc, float zoom)
{
    const unsigned count = m_objects.GetElementCount();
    if (m_drawingOptions.IsOptionChecked("Objects"))
        for (unsigned index = 0; index < count; ++index)
        {
            const DrawingPenPelk pen(dc, index, count);
            m_codedImage.DrawElementPixels(dc.GetDrawAdapter(), m_objects.GetElement(index), zoom, zoom);
        }
    DrawCheckedFeatures(dc, zoom, std::nullopt);
}

void ECodedImage2Handler::DrawSelectedElements(IDCAdapter& dc, float zoom)
{
    const unsigned count = m_objects.GetElementCount();
    for (unsigned index = 0; index < count; ++index)
    {
        if (std::ranges::find(m_selection, static_cast<int>(index)) == m_selection.end())
            continue;
        if (m_drawingOptions.IsOptionChecked("Objects"))
        {
            const DrawingPenPelk pen(dc, index, count); // an element keeps its colour of the whole list
            m_codedImage.DrawElementPixels(dc.GetDrawAdapter(), m_objects.GetElement(index), zoom, zoom);
        }
        DrawCheckedFeatures(dc, zoom, index);
    }
}

void ECodedImage2Handler::DrawCheckedFeatures(IDCAdapter& dc, float zoom, std::optional<unsigned> element)
{
    const bool diagonals = m_drawingOptions.IsOptionChecked("Diagonals");
    for (const auto& [name, option] : m_drawingOptions.ColourOptions)
    {
        if (!option.Checked)
            continue;
        dc.SelectColourPen(option.ColourIndex);
        const auto feature = static_cast<EDrawableFeature>(option.Value);
        if (element)
            m_codedImage.DrawElementFeature(dc.GetDrawAdapter(), feature, m_objects, *element, zoom, zoom, 0, 0,
                                            diagonals);
        else
            m_codedImage.DrawFeature(dc.GetDrawAdapter(), feature, m_objects, zoom, zoom, 0, 0, diagonals);
        dc.RestorePen();
    }
}

void ECodedImage2Handler::SelectZone(const SelectionZone& zone)
try
{
    const EBaseROI* source = GetImageProperty({"SourceImage", "Encoder"});
    if (!m_resultsValid || !source)
        return;
    const int x = zone.x - source->GetTotalOrgX(), y = zone.y - source->GetTotalOrgY();
    if (zone.width != 0 && zone.height != 0)
        return ClearSelection();

    m_selection.clear();
    if (const ECodedElement* element = m_codedImage.GetElementAtPosition(x, y))
    {
        ShowValue("XPos", "Selection", x);
        ShowValue("YPos", "Selection", y);
        if (m_objects.Contains(element))
            m_selection.push_back(static_cast<int>(m_objects.GetElementIndex(element)));
        const auto layer = static_cast<int>(element->GetLayerIndex());
        const auto object = static_cast<int>(element->GetElementIndex());
        ShowValue("LayerIndex", "Selection", layer);
        ShowValue("LayerIndex", "Holes", layer);
        ShowValue("ObjectIndex", "Selection", object);
        ShowValue("ObjectIndex", "Holes", object);
        ShowValue("AllHoles", "Holes", true);
    }
    Notify(EventCode::SelectionChanged);
    Notify(EventCode::StateChanged);
}
catch (const EException&)
{
    // A click outside the encoded image selects nothing.
}

void ECodedImage2Handler::ApplySelection(bool remove)
{
    m_selection.clear();
    const std::string type = Selection("SelectionType").text;
    if (type == "Feature")
        SelectByFeature(remove);
    else if (type == "Layer")
        SelectByLayer(remove);
    else if (type == "Position")
        SelectByPosition(remove);
    else if (type == "Rectangle")
        SelectByRectangle(remove);
}

void ECodedImage2Handler::SelectByFeature(bool remove)
{
    const PropertyKey featureKey("Feature", "Selection");
    const int featureCode = Selection("Feature").integer;
    const auto feature = static_cast<EFeature>(featureCode);
    const ValueKind type = FeatureType(featureCode);
    const bool single = Selection("ThresholdType").text == "Single";

    // Integer features compare with the threshold cut towards zero: 100.7 selects as 100.
    const auto asInteger = [](float value) { return static_cast<int32_t>(std::trunc(value)); };
    const auto asUnsigned = [](float value) { return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(value))); };
    const auto bound = [&](float value) -> ScriptArgument {
        if (type == ValueKind::Float)
            return value;
        if (type == ValueKind::Int32)
            return asInteger(value);
        return asUnsigned(value);
    };

    // By the kind of the feature: {add, remove}.
    static const std::map<ValueKind, std::pair<const char*, const char*>> kMethods = {
        {ValueKind::Int32, {"AddObjectsUsingIntegerFeature", "RemoveUsingIntegerFeature"}},
        {ValueKind::UInt32, {"AddObjectsUsingUnsignedIntegerFeature", "RemoveUsingUnsignedIntegerFeature"}},
        {ValueKind::Float, {"AddObjectsUsingFloatFeature", "RemoveUsingFloatFeature"}}};
    const auto& [addMethod, removeMethod] = kMethods.at(type);
    const std::string method = remove ? removeMethod : addMethod;
    ScriptArguments arguments;
    if (!remove)
        arguments.push_back(CodedImage(GetName()));
    arguments.push_back(Arg::Enum(FormatEnumLiteral(featureKey, featureCode, *this)));

    if (single)
    {
        const float threshold = Selection("Threshold").number;
        const auto mode = static_cast<ESingleThresholdMode>(Selection("SingleThresholdMode").integer);
        if (type == ValueKind::Float)
            remove ? m_objects.RemoveUsingFloatFeature(feature, threshold, mode)
                   : m_objects.AddObjectsUsingFloatFeature(m_codedImage, feature, threshold, mode);
        else if (type == ValueKind::Int32)
            remove ? m_objects.RemoveUsingIntegerFeature(feature, asInteger(threshold), mode)
                   : m_objects.AddObjectsUsingIntegerFeature(m_codedImage, feature, asInteger(threshold), mode);
        else
            remove
                ? m_objects.RemoveUsingUnsignedIntegerFeature(feature, asUnsigned(threshold), mode)
                : m_objects.AddObjectsUsingUnsignedIntegerFeature(m_codedImage, feature, asUnsigned(threshold), mode);
        arguments.push_back(bound(threshold));
        arguments.push_back(
            Arg::Enum(FormatEnumLiteral({"SingleThresholdMode", "Selection"}, static_cast<int>(mode), *this)));
        ScriptGenerator::EmitMethodCall(SelectionName(), method, arguments);
        return;
    }

    const float low = Selection("Low").number, high = Selection("High").number;
    const auto mode = static_cast<EDoubleThresholdMode>(Selection("DoubleThresholdMode").integer);
    if (type == ValueKind::Float)
        remove ? m_objects.RemoveUsingFloatFeature(feature, low, high, mode)
               : m_objects.AddObjectsUsingFloatFeature(m_codedImage, feature, low, high, mode);
    else if (type == ValueKind::Int32)
        remove ? m_objects.RemoveUsingIntegerFeature(feature, asInteger(low), asInteger(high), mode)
               : m_objects.AddObjectsUsingIntegerFeature(m_codedImage, feature, asInteger(low), asInteger(high), mode);
    else
        remove ? m_objects.RemoveUsingUnsignedIntegerFeature(feature, asUnsigned(low), asUnsigned(high), mode)
               : m_objects.AddObjectsUsingUnsignedIntegerFeature(m_codedImage, feature, asUnsigned(low),
                                                                 asUnsigned(high), mode);
    arguments.push_back(bound(low));
    arguments.push_back(bound(high));
    arguments.push_back(
        Arg::Enum(FormatEnumLiteral({"DoubleThresholdMode", "Selection"}, static_cast<int>(mode), *this)));
    ScriptGenerator::EmitMethodCallPerLanguage(SelectionName(), Methods(method, method + "DoubleThreshold"), arguments);
}

void ECodedImage2Handler::SelectByLayer(bool remove)
{
    if (Selection("AllLayers").flag)
    {
        if (remove)
        {
            m_objects.Clear();
            ScriptGenerator::EmitMethodCall(SelectionName(), "Clear");
        }
        else
        {
            m_objects.AddObjects(m_codedImage);
            ScriptGenerator::EmitMethodCall(SelectionName(), "AddObjects", {CodedImage(GetName())});
        }
        return;
    }
    const int layerIndex = Selection("LayerIndex").integer;
    const auto layer = static_cast<uint32_t>(layerIndex);
    if (Selection("AllObjects").flag)
    {
        remove ? m_objects.RemoveLayer(m_codedImage, layer) : m_objects.AddLayer(m_codedImage, layer);
        ScriptGenerator::EmitMethodCallPerLanguage(SelectionName(),
                                                   remove ? Methods("RemoveLayer", "RemoveLayerAtIndex")
                                                          : Methods("AddLayer", "AddLayerAtIndex"),
                                                   {CodedImage(GetName()), layerIndex});
        return;
    }
    const int objectIndex = Selection("ObjectIndex").integer;
    const auto object = static_cast<uint32_t>(objectIndex);
    remove ? m_objects.RemoveObject(m_codedImage, layer, object) : m_objects.AddObject(m_codedImage, layer, object);
    ScriptGenerator::EmitMethodCallPerLanguage(SelectionName(),
                                               remove ? Methods("RemoveObject", "RemoveObjectInLayer")
                                                      : Methods("AddObject", "AddObjectInLayer"),
                                               {CodedImage(GetName()), layerIndex, objectIndex});
}

void ECodedImage2Handler::SelectByPosition(bool remove)
{
    const int x = Selection("XPos").integer, y = Selection("YPos").integer;
    remove ? m_objects.RemoveObjectUsingPosition(m_codedImage, x, y)
           : m_objects.AddObjectUsingPosition(m_codedImage, x, y);
    ScriptGenerator::EmitMethodCall(SelectionName(), remove ? "RemoveObjectUsingPosition" : "AddObjectUsingPosition",
                                    {CodedImage(GetName()), x, y});
}

void ECodedImage2Handler::SelectByRectangle(bool remove)
{
    const EBaseROI* rectangle = ImageListManager::FindImage(Selection("RectangleRoi").text);
    const EBaseROI* source = GetImageProperty({"SourceImage", "Encoder"});
    if (!rectangle || !source)
        return;
    const int modeValue = Selection("RectangleMode").integer;
    const auto mode = static_cast<ERectangleMode>(modeValue);
    const int x = rectangle->GetTotalOrgX() - source->GetTotalOrgX();
    const int y = rectangle->GetTotalOrgY() - source->GetTotalOrgY();
    const int width = rectangle->GetWidth(), height = rectangle->GetHeight();
    const ScriptArgument modeLiteral = Arg::Enum(FormatEnumLiteral({"RectangleMode", "Selection"}, modeValue, *this));
    const char* method = remove ? "RemoveObjectsUsingRectangle" : "AddObjectsUsingRectangle";

    if (Selection("AllLayers_Rectangle").flag)
    {
        remove ? m_objects.RemoveObjectsUsingRectangle(m_codedImage, x, y, width, height, mode)
               : m_objects.AddObjectsUsingRectangle(m_codedImage, x, y, width, height, mode);
        ScriptGenerator::EmitMethodCall(SelectionName(), method,
                                        {CodedImage(GetName()), x, y, width, height, modeLiteral});
        return;
    }
    const int layerIndex = Selection("LayerIndex_Rectangle").integer;
    const auto layer = static_cast<uint32_t>(layerIndex);
    remove ? m_objects.RemoveObjectsUsingRectangle(m_codedImage, layer, x, y, width, height, mode)
           : m_objects.AddObjectsUsingRectangle(m_codedImage, layer, x, y, width, height, mode);
    const char* basicMethod = remove ? "RemoveObjectsUsingRectangleInLayer" : "AddObjectsUsingRectangleInLayer";
    ScriptGenerator::EmitMethodCallPerLanguage(SelectionName(), Methods(method, basicMethod),
                                               {CodedImage(GetName()), layerIndex, x, y, width, height, modeLiteral});
}

void ECodedImage2Handler::ApplyHoleSelection(bool remove)
{
    m_selection.clear(); // the rows would name other elements once the holes come or go
    const ScriptArgument codedImage = CodedImage(GetName());
    const std::string method = remove ? "RemoveHoles" : "AddHoles";
    if (Holes("AllLayers").flag)
    {
        remove ? m_objects.RemoveHoles(m_codedImage) : m_objects.AddHoles(m_codedImage);
        ScriptGenerator::EmitMethodCall(SelectionName(), method, {codedImage});
        return;
    }
    const int layerIndex = Holes("LayerIndex").integer;
    const auto layer = static_cast<uint32_t>(layerIndex);
    if (Holes("AllObjects").flag)
    {
        remove ? m_objects.RemoveHoles(m_codedImage, layer) : m_objects.AddHoles(m_codedImage, layer);
        ScriptGenerator::EmitMethodCallPerLanguage(SelectionName(),
                                                   Methods(method, remove ? "RemoveHolesInLayer" : "AddHolesInLayer"),
                                                   {codedImage, layerIndex});
        return;
    }
    const int objectIndex = Holes("ObjectIndex").integer;
    const auto object = static_cast<uint32_t>(objectIndex);
    if (Holes("AllHoles").flag)
    {
        remove ? m_objects.RemoveHoles(m_codedImage, layer, object) : m_objects.AddHoles(m_codedImage, layer, object);
        ScriptGenerator::EmitMethodCallPerLanguage(
            SelectionName(), Methods(method, remove ? "RemoveHolesInLayerAtIndex" : "AddHolesInLayerAtIndex"),
            {codedImage, layerIndex, objectIndex});
        return;
    }
    const int holeIndex = Holes("HoleIndex").integer;
    const auto hole = static_cast<uint32_t>(holeIndex);
    remove ? m_objects.RemoveHole(m_codedImage, layer, object, hole)
           : m_objects.AddHole(m_codedImage, layer, object, hole);
    ScriptGenerator::EmitMethodCallPerLanguage(
        SelectionName(), remove ? Methods("RemoveHole", "RemoveHoleInLayer") : Methods("AddHole", "AddHoleInLayer"),
        {codedImage, layerIndex, objectIndex, holeIndex});
}

} // namespace Veltrane::AbxVeraZizovi

#include "Widgets/catalogue/CatalogueBuilder.h"

#include "Widgets/catalogue/ToolPaths.h"

#include <cfloat>
#include <climits>

namespace Veltrane::AbxVeraZizovi::Catalogue
{
namespace
{

using enum ValueKind;
using P = PresentationKind;
constexpr auto BW8 = ImageType::BW8;
constexpr auto BW16 = ImageType::BW16;
constexpr auto C24 = ImageType::C24;

CategoryDesc Page(const char* name, StringList operations, std::initializer_list<VarGroupDesc> groups)
{
    CategoryDesc category(name, true);
    category.SetOperations(std::move(operations));
    for (const VarGroupDesc& group : groups)
        category.AddVarGroup(group);
    return category;
}

std::map<ImageType, ImageTypes> SameTypeAsSource()
{
    return {{BW8, {BW8}}, {C24, {C24}}, {BW16, {BW16}}};
}

/// The object features, in the order of their values.
EnumDesc Features()
{
    static constexpr const char* kNames[] = {"ElementIndex",
                                             "LayerIndex",
                                             "RunCount",
                                             "Area",
                                             "LargestRun",
                                             "ContourX",
                                             "ContourY",
                                             "LeftLimit",
                                             "RightLimit",
                                             "TopLimit",
                                             "BottomLimit",
                                             "GravityCenterX",
                                             "GravityCenterY",
                                             "BoundingBoxCenterX",
                                             "BoundingBoxCenterY",
                                             "BoundingBoxWidth",
                                             "BoundingBoxHeight",
                                             "FeretBox22CenterX",
                                             "FeretBox22CenterY",
                                             "FeretBox22Width",
                                             "FeretBox22Height",
                                             "FeretBox45CenterX",
                                             "FeretBox45CenterY",
                                             "FeretBox45Width",
                                             "FeretBox45Height",
                                             "FeretBox68CenterX",
                                             "FeretBox68CenterY",
                                             "FeretBox68Width",
                                             "FeretBox68Height",
                                             "MinimumEnclosingRectangleCenterX",
                                             "MinimumEnclosingRectangleCenterY",
                                             "MinimumEnclosingRectangleWidth",
                                             "MinimumEnclosingRectangleHeight",
                                             "MinimumEnclosingRectangleAngle",
                                             "SigmaX",
                                             "SigmaY",
                                             "SigmaXX",
                                             "SigmaXY",
                                             "SigmaYY",
                                             "EllipseWidth",
                                             "EllipseHeight",
                                             "EllipseAngle",
                                             "Eccentricity",
                                             "FeretBoxCenterX",
                                             "FeretBoxCenterY",
                                             "FeretBoxWidth",
                                             "FeretBoxHeight",
                                             "PixelMin",
                                             "PixelMax",
                                             "WeightedGravityCenterX",
                                             "WeightedGravityCenterY",
                                             "PixelGrayAverage",
                                             "PixelGrayVariance",
                                             "PixelGrayDeviation"};
    EnumDesc features;
    for (int value = 0; value < static_cast<int>(std::size(kNames)); ++value)
        features.Values.emplace(value, kNames[value]);
    features.Default = 3;
    return features;
}

/// "All" and "Index" of a layer, an object or a hole.
VarGroupDesc IndexGroup(const char* title, int flags, const char* allName, const char* indexName, int maximum)
{
    return Group(
        title, flags,
        {Var(allName, "All", Bool, P::Default, "F").Bool(true), Var(indexName, "Index", Int32).Int(0, 0, maximum)});
}

VarGroupDesc FeaturePage()
{
    EnumStrDesc thresholdType;
    thresholdType.Default = "Single";
    thresholdType.AddPage(
        "Double",
        {Group(
            "", kNoMargin,
            {Var("DoubleThresholdMode", "Mode", Enum).Enumeration(Enumeration("", {{0, "Inside"}, {1, "Outside"}}, 0)),
             Var("Low", "Low", Float).Float(0, 0, FLT_MAX), Var("High", "High", Float).Float(0, 0, FLT_MAX)})});
    thresholdType.AddPage("Single", {Group("", kNoMargin,
                                           {Var("SingleThresholdMode", "Mode", Enum)
                                                .Enumeration(Enumeration("",
                                                                         {{0, "Less"},
                                                                          {1, "LessEqual"},
                                                                          {2, "Equal"},
                                                                          {3, "GreaterEqual"},
                                                                          {4, "Greater"},
                                                                          {5, "Different"}},
                                                                         5)),
                                            Var("Threshold", "Threshold", Float).Float(0, 0, FLT_MAX)})});
    return Group(
        "", 0,
        {Var("Feature", "Feature", Enum).Enumeration(Features()),
         Var("ThresholdType", "Threshold Type", StringEnum, P::RadioBook, "F").TextEnumeration(thresholdType)});
}

VarGroups RectanglePage()
{
    return {Group("", 0,
                  {Var("RectangleRoi", "Rectangle Selection (ROI)", Image, P::SubRoi, "F")
                       .Accepts(SameTypeAsSource())
                       .Describe("Select a sub ROI of the ROI used during the encoding"),
                   Var("RectangleMode", "Mode", Enum)
                       .Enumeration(Enumeration("",
                                                {{0, "EntirelyInside"},
                                                 {1, "EntirelyOutside"},
                                                 {2, "InsideOrOnBorder"},
                                                 {3, "OutsideOrOnBorder"},
                                                 {4, "OnBorder"}},
                                                0))}),
            IndexGroup("Layer", kBoxed, "AllLayers_Rectangle", "LayerIndex_Rectangle", 255)};
}

CategoryDesc SelectionPage()
{
    EnumStrDesc selectionType;
    selectionType.Default = "Feature";
    selectionType.AddPage("Feature", {FeaturePage()});
    selectionType.AddPage(
        "Layer", {IndexGroup("Layer", kStacked | kBoxed, "AllLayers", "LayerIndex", 255),
                  // Object indices are not bounded by the layer count: a clicked object can lie far beyond 255.
                  IndexGroup("Object", kStacked | kBoxed, "AllObjects", "ObjectIndex", INT_MAX)});
    selectionType.AddPage(
        "Position",
        {Group("", 0, {Var("XPos", "X", Int32).Int(0, 0, INT_MAX), Var("YPos", "Y", Int32).Int(0, 0, INT_MAX)})});
    selectionType.AddPage("Rectangle", RectanglePage());

    return Page(
        "Selection", {"Add", "Remove", "Clear", "Results"},
        {Group("", kBoxed,
               {Var("SelectionType", "Select using", StringEnum, P::ChoiceBook, "F").TextEnumeration(selectionType)})});
}

ToolDesc Blobs()
{
    const EnumDesc methods = Enumeration("",
                                         {{2, "ColorRangeThreshold"},
                                          {3, "ColorSingleThreshold"},
                                          {4, "GrayscaleDoubleThreshold"},
                                          {5, "GrayscaleSingleThreshold"},
                                          {6, "ImageRange"},
                                          {7, "ReferenceImage"},
                                          {8, "LabeledImage"}},
                                         5);
    ToolDesc tool(PropertyKey("SourceImage", "Encoder"));
    tool.AddCategory(
        Page("Encoder", {"Encode", "Results", "Flush", "Reset"},
             {Group("", kStacked, {Var("SourceImage", "Source Image", Image).SourceItself({BW8, C24}, true)}),
              Group("Segmentation", kBoxed,
                    {Var("SegmentationMethod", "Method", TriggerEnum, P::Default, "HF").Enumeration(methods)}),
              Group("", kBoxed,
                    {Var("EncodingConnexity", "Eight Connexity", Enum, P::CheckBox, "HF")
                         .Enumeration(Enumeration("", {{0, "Four"}, {1, "Eight"}}, 1))}),
              Group("", kBoxed,
                    {Var("ContinuousModeEnabled", "Continuous", Bool, P::Default, "HF").Bool(false),
                     Var("ContinuousModeMaxHeight", "Max Height", Int32, P::Default, "H").Int(0, 0, INT_MAX)})}));
    tool.AddCategory(SelectionPage());
    tool.AddCategory(Page("Holes", {"Add", "Remove", "Results"},
                          {IndexGroup("Layer", kStacked | kBoxed, "AllLayers", "LayerIndex", 255),
                           IndexGroup("Object", kBoxed, "AllObjects", "ObjectIndex", INT_MAX),
                           IndexGroup("Hole", kBoxed, "AllHoles", "HoleIndex", INT_MAX)}));
    tool.AddCategory(Page(
        "Advanced", {"Results"},
        {Group("", kStacked,
               {Var("AttachedImage", "Attached Image", Image).Accepts({{BW8, {BW8}}, {C24, {BW8}}, {BW16, {BW8}}})}),
         Group("", kBoxed, {Var("FeretAngle", "Feret Angle", Float, P::Default, "H").Float(0, 0, 180)})}));
    return tool;
}

ToolDesc MinMax()
{
    ToolDesc tool(PropertyKey("SourceImage"));
    tool.SetOperations({"Execute"});
    tool.AddCategory(
        Page("", {},
             {Group("", kStacked, {Var("SourceImage", "Source Image", Image).SourceItself({BW8})}),
              Group("", kBoxed,
                    {Var("GeometricMargin", "Geometric Margin", Int32).Int(1, 0, 100),
                     Var("GrayLevelMargin", "Gray Level Margin", Int32).Int(10, 0, 100),
                     Var("MinDestinationImage", "Min Image", Image, P::SubDialog).Accepts({{BW8, {BW8}}}),
                     Var("MaxDestinationImage", "Max Image", Image, P::SubDialog).Accepts({{BW8, {BW8}}})})}));
    return tool;
}

/// A segmentation method: one boxed group, which starts with the two layers where the method has them.
ToolDesc Method(bool withLayers, std::initializer_list<Var> variables)
{
    VarGroupDesc group = Group("", kBoxed, variables);
    if (withLayers)
        group.Variables.insert(group.Variables.begin(),
                               {Var("WhiteLayerEncoded", "White Layer", Bool, P::Default, "HF").Bool(true),
                                Var("BlackLayerEncoded", "Black Layer", Bool, P::Default, "HF").Bool(true)});
    ToolDesc tool{PropertyKey()};
    CategoryDesc category("", true);
    category.AddVarGroup(std::move(group));
    tool.AddCategory(std::move(category));
    return tool;
}

} // namespace

void AddBlobTools(ToolSet& tools)
{
    tools.Add(ToolPaths::kBlobs, Blobs());
    tools.Add(ToolPaths::kMinMax, MinMax());
}

void AddSegmentationMethods(ToolSet& tools)
{
    tools.Add(
        ToolPaths::kGreySingleThreshold,
        Method(
            true,
            {Var("ThresholdResume", "Threshold", Threshold, P::SubDialog, "H").Enumeration(GreySingleThresholdModes()),
             Var("Mode", "", Enum, P::Hidden, "H").Enumeration(GreySingleThresholdModes()),
             Var("AbsoluteThreshold", "", Int32, P::Hidden, "H"),
             Var("RelativeThreshold", "", Float, P::Hidden, "H")}));
    tools.Add(ToolPaths::kGreyDoubleThreshold,
              Method(false, {Var("WhiteLayerEncoded", "White Layer", Bool, P::Default, "HF").Bool(true),
                             Var("NeutralLayerEncoded", "Neutral Layer", Bool, P::Default, "HF").Bool(true),
                             Var("BlackLayerEncoded", "Black Layer", Bool, P::Default, "HF").Bool(true),
                             Var("HighThreshold", "High Threshold", Int32, P::Default, "H").Int(0, 0, 255),
                             Var("LowThreshold", "Low Threshold", Int32, P::Default, "H").Int(0, 0, 255)}));
    tools.Add(ToolPaths::kLabeledImage,
              Method(false, {Var("MinLayer", "Minimum Layer", Int32, P::Default, "H").Int(0, 0, 255),
                             Var("MaxLayer", "Maximum Layer", Int32, P::Default, "H").Int(0, 0, 255)}));
    tools.Add(ToolPaths::kReferenceImage,
              Method(true, {Var("ReferenceImage", "Reference", Image, P::SubDialog).Accepts(SameTypeAsSource())}));
    tools.Add(ToolPaths::kImageRange,
              Method(true, {Var("HighImage", "High Image", Image, P::SubDialog).Accepts(SameTypeAsSource()),
                            Var("LowImage", "Low Image", Image, P::SubDialog).Accepts(SameTypeAsSource())}));
    tools.Add(ToolPaths::kColourSingleThreshold,
              Method(true, {Var("Threshold", "Threshold", SingleColourThreshold, P::SubDialog, "H")}));
    tools.Add(ToolPaths::kColourRangeThreshold,
              Method(true, {Var("Threshold", "Threshold", RangeColourThreshold, P::SubDialog).Colour(64, 64, 64),
                            Var("Tolerance", "Tolerance", RangeColourThreshold, P::SubDialog).Colour(64, 64, 64),
                            Var("HighThreshold", "HighThreshold", SingleColourThreshold, P::Hidden, "H"),
                            Var("LowThreshold", "LowThreshold", SingleColourThreshold, P::Hidden, "H")}));
}

} // namespace Veltrane::AbxVeraZizovi::Catalogue

#include "Widgets/catalogue/CatalogueBuilder.h"

#include "Widgets/catalogue/ToolPaths.h"

namespace Veltrane::AbxVeraZizovi::Catalogue
{
namespace
{

using enum ValueKind;
using P = PresentationKind;
constexpr auto BW8 = ImageType::BW8;
constexpr auto C24 = ImageType::C24;

ToolDesc Tool(StringList operations)
{
    ToolDesc tool(PropertyKey("SourceImage"));
    tool.SetOperations(std::move(operations));
    return tool;
}

CategoryDesc Page(const char* name, bool vertical, std::initializer_list<VarGroupDesc> groups)
{
    CategoryDesc category(name, vertical);
    for (const VarGroupDesc& group : groups)
        category.AddVarGroup(group);
    return category;
}

Var Source(ImageTypes types, bool maskAllowed = false)
{
    return Var("SourceImage", "Source Image", Image).SourceItself(types, maskAllowed);
}

Var Destination(std::map<ImageType, ImageTypes> types, bool sameAsSourceAllowed, bool maskAllowed = false)
{
    return Var("DestinationImage", "Destination Image", Image)
        .Accepts(std::move(types), sameAsSourceAllowed, maskAllowed);
}

/// The two thresholding modes of the detectors, with a page for each.
EnumDesc ThresholdingModes(const char* name, VarGroups absolute, VarGroups relative)
{
    EnumDesc modes = Enumeration(name, {{0, "Relative"}, {1, "Absolute"}}, 0);
    modes.AddPage("Absolute", std::move(absolute));
    modes.AddPage("Relative", std::move(relative));
    return modes;
}

ToolDesc Histogram()
{
    ToolDesc tool = Tool({"Execute"});
    tool.AddCategory(
        Page("", true,
             {Group("", kStacked,
                    {Source({BW8}, true),
                     Var("DestinationVector", "Destination Vector", Vector).Vectors(BW8, {VectorType::Histogram})})}));
    return tool;
}

ToolDesc Canny()
{
    const EnumDesc modes =
        ThresholdingModes("CannyThresholdingMode",
                          {Group("", kNoMargin,
                                 {Var("HighThreshold_Abs", "High", Float, P::Default, "H").Float(128, 0, 255),
                                  Var("LowThreshold_Abs", "Low", Float, P::Default, "H").Float(0, 0, 255)})},
                          {Group("", kNoMargin,
                                 {Var("HighThreshold", "High (%)", Float, P::Default, "H").Float(0.2f, 0, 1, true),
                                  Var("LowThreshold", "Low (%)", Float, P::Default, "H").Float(0.02f, 0, 1, true)})});

    ToolDesc tool = Tool({"Apply"});
    tool.AddCategory(Page(
        "", false,
        {Group("", kStacked, {Source({BW8})}), Group("", kStacked, {Destination({{BW8, {BW8}}}, true)}),
         Group("Threshold", kBoxed, {Var("ThresholdingMode", "Mode", Enum, P::RadioBook, "HF").Enumeration(modes)}),
         Group("", kBoxed,
               {Var("Smoothing", "Gaussian Smoothing", Bool, P::Default, "F").Bool(false),
                Var("SmoothingScale", "SmoothingScale", Float, P::Default, "H").Float(0, 0, 100)})}));
    return tool;
}

ToolDesc Harris()
{
    const EnumDesc modes = ThresholdingModes(
        "HarrisThresholdingMode",
        {Group("", kNoMargin, {Var("Threshold_Abs", "Threshold", Float, P::Default, "H").Float(16, 0, 255)})},
        {Group("", kNoMargin, {Var("Threshold", "Threshold (%)", Float, P::Default, "H").Float(0.01f, 0, 1, true)})});

    ToolDesc tool = Tool({"Apply", "Results"});
    tool.AddCategory(Page(
        "", true,
        {Group("", kStacked, {Source({BW8})}),
         Group("Threshold", kBoxed, {Var("ThresholdingMode", "Mode", Enum, P::RadioBook, "HF").Enumeration(modes)}),
         Group("", kBoxed,
               {Var("IntegrationScale", "IntegrationScale", Float, P::Default, "H").Float(0, 0, 100),
                Var("DerivationScale", "Derivation Scale", Float, P::Default, "H").Float(0, 0, 100),
                Var("GradientNormalizationEnabled", "Gradient Normalization", Bool, P::Default, "HF").Bool(false),
                Var("SubpixelPrecision", "Subpixel Precision", Bool, P::Default, "HF").Bool(false)})}));
    return tool;
}

ToolDesc HitAndMiss()
{
    ToolDesc tool = Tool({"Execute"});
    tool.AddCategory(
        Page("", false,
             {Group("", kStacked, {Source({BW8, C24})}),
              Group("", kStacked, {Destination({{BW8, {BW8}}, {C24, {C24}}}, true)}),
              Group("", kStacked,
                    {Var("Kernel", "Kernel", ValueKind::Kernel), Var("EHitAndMissKernel", "", QualifiedName, P::Hidden),
                     Var("HalfWidth", "", Int32, P::Hidden).Int(1, 1, 10),
                     Var("HalfHeight", "", Int32, P::Hidden).Int(1, 1, 10), Var("XCursor", "", Int32, P::Hidden),
                     Var("YCursor", "", Int32, P::Hidden),
                     Var("HitAndMissValue", "", Enum, P::Hidden)
                         .Enumeration(Enumeration("", {{0, "Background"}, {1, "DontCare"}, {2, "Foreground"}}, 0))})}));
    return tool;
}

ToolDesc GreyStatistics()
{
    ToolDesc tool = Tool({"Execute"});
    tool.AddCategory(Page(
        "", true,
        {Group("", kStacked, {Source({BW8}, true)}),
         Group("", kStacked | kBoxed,
               {Var("GravityCenterSwitch", "Gravity Center", Bool, P::Default, "F").Bool(false),
                Var("GravityCenterThreshold", "Threshold", Int32).Int(127, 0, 255),
                Var("GravityCenter", "", Point, P::Default, "RF")}),
         Group("", kBoxed,
               {Var("PixelMin", "Minimum", Int32, P::Default, "RS"),
                Var("PixelMax", "Maximum", Int32, P::Default, "RS"), Var("Average", "Average", Float, P::Default, "RS"),
                Var("Variance", "Variance", Float, P::Default, "RS"),
                Var("StdDev", "Standard Deviation", Float, P::Default, "RS")}),
         Group("", kBoxed,
               {Var("PixelCount", "Pixel Count", Bool, P::Default, "F").Bool(false),
                Var("PixelCountMinThreshold", "Min Threshold", Int32).Int(0, 0, 255),
                Var("PixelCountMaxThreshold", "Max Threshold", Int32).Int(127, 0, 255),
                Var("PixelsBelow", "Pixels < Min", Int32, P::Default, "R"),
                Var("PixelsBetween", "Min <= Pixels <= Max", Int32, P::Default, "R"),
                Var("PixelsAbove", "Pixels > Max", Int32, P::Default, "R")})}));
    return tool;
}

ToolDesc ColourStatistics()
{
    ToolDesc tool = Tool({"Execute"});
    tool.AddCategory(
        Page("", true,
             {Group("", kStacked, {Source({C24}, true)}),
              Group("", kBoxed, {Var("Average", "Average", Rgb, P::Default, "RS").Components(false, true)}),
              Group("", kBoxed,
                    {Var("PixelVarianceSwitch", "Pixel Variance", Bool, P::Default, "F").Bool(false),
                     Var("Variance", "Variance", Rgb, P::Default, "R").Components(false, false),
                     Var("Covariance", "Covariance", Rgb, P::Default, "R").Components(true, false)}),
              Group("", kBoxed,
                    {Var("PixelStdDevSwitch", "Pixel Standard Deviation", Bool, P::Default, "F").Bool(false),
                     Var("StdDev", "Standard Dev.", Rgb, P::Default, "R").Components(false, false),
                     Var("CorrCoeff", "Correlation Coeff.", Rgb, P::Default, "R").Components(true, false)})}));
    return tool;
}

ToolDesc GreyThreshold()
{
    // Its one page has a name, which qualifies every key of the tool: the source's too, or it would name nothing.
    ToolDesc tool(PropertyKey("SourceImage", "Simple Threshold"));
    tool.SetOperations({"Execute"});
    tool.AddCategory(
        Page("Simple Threshold", false,
             {Group("", kStacked, {Source({BW8}, true), Destination({{BW8, {BW8}}}, true, true)}),
              Group("", kBoxed,
                    {Var("Threshold", "Threshold", ValueKind::Threshold, P::GreyThreshold, "H"),
                     Var("Mode", "ThresholdMode", Enum, P::Hidden).Enumeration(GreySingleThresholdModes()),
                     Var("AbsoluteThreshold", "Absolute", Int32, P::Hidden).Int(128, 0, 255),
                     Var("RelativeThreshold", "Relative", Float, P::Hidden).Float(0.5f, 0, 1),
                     Var("AboveOrOnThresholdColor", "AboveOrOnThresholdColor", QualifiedName, P::Hidden).Text("White"),
                     Var("BelowThresholdColor", "BelowThresholdColor", QualifiedName, P::Hidden).Text("Black")})}));
    return tool;
}

ToolDesc ColourThreshold()
{
    ToolDesc tool = Tool({"Execute"});
    tool.AddCategory(
        Page("", true,
             {Group("", kStacked, {Source({C24}, true), Destination({{C24, {C24}}}, false, true)}),
              Group("", kBoxed,
                    {Var("Threshold", "Threshold", RangeColourThreshold).Colour(128, 128, 128),
                     Var("Tolerance", "Tolerance", SingleColourThreshold, P::Hidden).Colour(10, 10, 10)})}));
    return tool;
}

} // namespace

EnumDesc GreySingleThresholdModes()
{
    return Enumeration("GrayscaleSingleThreshold",
                       {{0, "Absolute"}, {1, "Relative"}, {2, "MinResidue"}, {3, "MaxEntropy"}, {4, "IsoData"}}, 2);
}

void AddImageTools(ToolSet& tools)
{
    tools.Add(ToolPaths::kHistogram, Histogram());
    tools.Add(ToolPaths::kCanny, Canny());
    tools.Add(ToolPaths::kHarris, Harris());
    tools.Add(ToolPaths::kHitAndMiss, HitAndMiss());
    tools.Add(ToolPaths::kGreyStatistics, GreyStatistics());
    tools.Add(ToolPaths::kColourStatistics, ColourStatistics());
    tools.Add(ToolPaths::kGreyThreshold, GreyThreshold());
}

void AddColourThreshold(ToolSet& tools)
{
    tools.Add(ToolPaths::kColourThreshold, ColourThreshold());
}

} // namespace Veltrane::AbxVeraZizovi::Catalogue

#include "Widgets/catalogue/ArgumentsFactory.h"
#include "Widgets/catalogue/ToolPaths.h"
#include "Widgets/catalogue/ToolSet.h"
#include "framework/VeraZizoviException.h"

#include <gtest/gtest.h>

#include <set>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

constexpr const char* kAllTools[] = {ToolPaths::kHistogram,
                                     ToolPaths::kCanny,
                                     ToolPaths::kHarris,
                                     ToolPaths::kHitAndMiss,
                                     ToolPaths::kGreyStatistics,
                                     ToolPaths::kColourStatistics,
                                     ToolPaths::kGreyThreshold,
                                     ToolPaths::kColourThreshold,
                                     ToolPaths::kBlobs,
                                     ToolPaths::kMinMax,
                                     ToolPaths::kGreySingleThreshold,
                                     ToolPaths::kGreyDoubleThreshold,
                                     ToolPaths::kLabeledImage,
                                     ToolPaths::kReferenceImage,
                                     ToolPaths::kImageRange,
                                     ToolPaths::kColourSingleThreshold,
                                     ToolPaths::kColourRangeThreshold};

class Catalogue : public testing::Test
{
protected:
    ~Catalogue() override { ToolSet::Release(); }
};

TEST_F(Catalogue, HoldsTheSeventeenToolsByTheirExactPaths)
{
    for (const char* path : kAllTools)
        EXPECT_TRUE(ToolSet::Find(path)) << path;
    EXPECT_FALSE(ToolSet::Find("ZarnImage::threshold"));
    EXPECT_FALSE(ToolSet::Find("ZarnImage:: Threshold"));
    EXPECT_THROW(ToolSet::Instance().Add(ToolPaths::kCanny, ToolDesc({})), VeraZizoviException);

    ToolSet::Release();
    EXPECT_TRUE(ToolSet::Find(ToolPaths::kCanny));
}

/// Every variable of the groups, with those on the pages of their enumerations.
void CollectVariables(const VarGroups& groups, std::vector<const VariableDesc*>& variables)
{
    for (const VarGroupDesc& group : groups)
        for (const VariableDesc& variable : group.Variables)
        {
            variables.push_back(&variable);
            if (const EnumPages* pages = variable.GetPages())
                for (const auto& [valueName, pageGroups] : *pages)
                    CollectVariables(pageGroups, variables);
        }
}

// A name that a page holds twice would make one of the two unreachable by its key.
TEST_F(Catalogue, EachPageNamesAPropertyOnceAndMarksItsPercentagesAndResultStyles)
{
    for (const char* path : kAllTools)
        for (const CategoryDesc& category : ToolSet::Find(path)->GetCategories())
        {
            std::vector<const VariableDesc*> variables;
            CollectVariables(category.GetVarGroups(), variables);
            std::set<std::string> names;
            for (const VariableDesc* variable : variables)
            {
                const std::string where = std::string(path) + " " + category.GetName() + " " + variable->Name;
                EXPECT_TRUE(names.insert(variable->Name).second) << where;
                EXPECT_EQ(variable->Label.ends_with("(%)"), variable->FloatRange && variable->FloatRange->Percent)
                    << where;
                if (variable->ValueType == ValueKind::Rgb && variable->ReadOnly)
                {
                    EXPECT_TRUE(variable->RgbStyle) << where;
                }
            }
        }
}

TEST_F(Catalogue, CannyHasItsModesAsPagesAndItsPercentThresholds)
{
    const ToolDesc& canny = *ToolSet::Find(ToolPaths::kCanny);
    const VariableDesc& mode = *canny.FindVariable("ThresholdingMode");
    EXPECT_EQ(mode.Enum->Name, "CannyThresholdingMode");
    ASSERT_EQ(mode.Enum->Pages.size(), 2u);
    EXPECT_EQ(mode.Enum->Pages.begin()->first, "Absolute");
    EXPECT_TRUE(mode.ManagedByHandler && mode.FullRow);
    const VariableDesc& high = *canny.FindVariable("HighThreshold");
    EXPECT_TRUE(high.FloatRange->Percent);
    EXPECT_FLOAT_EQ(high.FloatRange->Default, 0.2f);
    EXPECT_TRUE(canny.FindVariable("DestinationImage")->ImageRule->SameAsSourceAllowed);
}

TEST_F(Catalogue, BlobPagesKeepTheirOwnPropertiesAndReachTwoLevelsOfPages)
{
    const ToolDesc& blobs = *ToolSet::Find(ToolPaths::kBlobs);
    EXPECT_EQ(blobs.GetSourceImageKey(), PropertyKey("SourceImage", "Encoder"));
    EXPECT_TRUE(blobs.FindVariable({"Threshold", "Selection"}));
    EXPECT_FALSE(blobs.FindVariable({"Threshold", "Holes"}));
    EXPECT_EQ(blobs.FindVariable({"ObjectIndex", "Selection"})->IntRange->Maximum, 2147483647);
    EXPECT_EQ(blobs.FindVariable({"LayerIndex", "Holes"})->IntRange->Maximum, 255);

    const EnumDesc& methods = *blobs.FindVariable({"SegmentationMethod", "Encoder"})->Enum;
    EXPECT_EQ(methods.Values.begin()->first, 2);
    EXPECT_EQ(methods.Values.rbegin()->first, 8);
    EXPECT_EQ(methods.GetValueName(methods.Default), "GrayscaleSingleThreshold");
    EXPECT_EQ(blobs.FindVariable({"Feature", "Selection"})->Enum->Values.size(), 54u);

    const ValueMap defaults = ArgumentsFactory::BuildDefaults(blobs);
    EXPECT_EQ(defaults.at("Selection::SelectionType").text, "Feature");
    EXPECT_EQ(defaults.at("Selection::SingleThresholdMode").integer, 5);
    EXPECT_TRUE(defaults.at("Holes::AllHoles").flag);
    EXPECT_FALSE(defaults.contains("Encoder::SegmentationMethod"));
}

TEST_F(Catalogue, DefaultsHoldWhatTheMapKeepsAndNothingThatTheHandlerKeeps)
{
    const ValueMap grey = ArgumentsFactory::BuildDefaults(*ToolSet::Find(ToolPaths::kGreyStatistics));
    const ValueMap expected = {{"PixelMin.Switch", false},      {"PixelMin", 0},     {"GravityCenterThreshold", 127},
                               {"PixelCountMaxThreshold", 127}, {"SourceImage", ""}, {"SourceImage.Mask", ""}};
    for (const auto& [name, value] : expected)
    {
        ASSERT_TRUE(grey.contains(name)) << name;
        EXPECT_EQ(grey.at(name), value) << name;
    }
    EXPECT_FALSE(grey.contains("GravityCenter.Switch"));

    const ValueMap canny = ArgumentsFactory::BuildDefaults(*ToolSet::Find(ToolPaths::kCanny));
    for (const char* name : {"SourceImage", "DestinationImage", "Smoothing"})
        EXPECT_TRUE(canny.contains(name)) << name;
    for (const char* name :
         {"SourceImage.Mask", "ThresholdingMode", "HighThreshold", "HighThreshold_Abs", "SmoothingScale"})
        EXPECT_FALSE(canny.contains(name)) << name;
}

TEST_F(Catalogue, ThePagesOfTheBlobToolAreApartAndNeedTheirQualifier)
{
    const ToolDesc& blobs = *ToolSet::Find(ToolPaths::kBlobs);
    EXPECT_FALSE(blobs.FindVariable("SourceImage"));
    EXPECT_FALSE(blobs.FindVariable({"SourceImage", "encoder"}));
    const VariableDesc* selected = blobs.FindVariable({"AllLayers", "Selection"});
    const VariableDesc* holes = blobs.FindVariable({"AllLayers", "Holes"});
    ASSERT_TRUE(selected && holes);
    EXPECT_NE(selected, holes);
    EXPECT_EQ(blobs.FindVariable({"ObjectIndex", "Holes"})->IntRange->Maximum, 2147483647);

    // One page: the qualifier plays no part.
    EXPECT_TRUE(ToolSet::Find(ToolPaths::kHistogram)->FindVariable({"SourceImage", "Anything"}));
    const EnumDesc& modes = *ToolSet::Find(ToolPaths::kHarris)->FindVariable("ThresholdingMode")->Enum;
    EXPECT_EQ(modes.GetValue("Absolute"), 1);
    EXPECT_EQ(modes.GetValue("absolute"), -1);
}

TEST_F(Catalogue, SegmentationMethodsStartWithTheirLayersWhereTheyHaveThem)
{
    const auto firstNames = [](const char* path) {
        const auto& variables = ToolSet::Find(path)->GetCategories().at(0).GetVarGroups().at(0).Variables;
        return variables.at(0).Name + " " + variables.at(1).Name;
    };
    EXPECT_EQ(firstNames(ToolPaths::kColourRangeThreshold), "WhiteLayerEncoded BlackLayerEncoded");
    EXPECT_EQ(firstNames(ToolPaths::kGreyDoubleThreshold), "WhiteLayerEncoded NeutralLayerEncoded");
    EXPECT_EQ(firstNames(ToolPaths::kLabeledImage), "MinLayer MaxLayer");
    const VariableDesc& tolerance = *ToolSet::Find(ToolPaths::kColourRangeThreshold)->FindVariable("Tolerance");
    EXPECT_EQ(*tolerance.DefaultColour, (PropertyValue::Colour{64, 64, 64}));
    EXPECT_TRUE(ToolSet::Find(ToolPaths::kColourRangeThreshold)->GetSourceImageKey().Name.empty());
}

TEST_F(Catalogue, ColourStatisticsSwitchesItsAverageAndPairsItsCovariance)
{
    const ValueMap defaults = ArgumentsFactory::BuildDefaults(*ToolSet::Find(ToolPaths::kColourStatistics));
    EXPECT_TRUE(defaults.contains("Average.Switch"));
    const VariableDesc& covariance = *ToolSet::Find(ToolPaths::kColourStatistics)->FindVariable("Covariance");
    EXPECT_TRUE(covariance.RgbStyle->PairedComponents);
    EXPECT_FALSE(covariance.RgbStyle->ShowColourSample);
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi

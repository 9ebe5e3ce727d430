#include "Widgets/catalogue/ArgumentsFactory.h"

#include <gtest/gtest.h>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

VariableDesc Variable(const char* name, ValueKind kind, bool managed = false)
{
    VariableDesc variable;
    variable.Name = name;
    variable.ValueType = kind;
    variable.ManagedByHandler = managed;
    return variable;
}

VarGroupDesc Group(std::vector<VariableDesc> variables)
{
    VarGroupDesc group;
    group.Variables = std::move(variables);
    return group;
}

ToolDesc ToolWithNestedPages()
{
    VariableDesc source = Variable("SourceImage", ValueKind::Image);
    source.ImageRule.emplace().MaskAllowed = true;

    VariableDesc level = Variable("Level", ValueKind::Int32);
    level.IntRange = {127, 0, 255};
    level.Switchable = true;
    VariableDesc type = Variable("Type", ValueKind::StringEnum);
    type.EnumStr.emplace().Default = "Single";
    type.EnumStr->AddPage("Single", {Group({level})});

    VariableDesc mode = Variable("Mode", ValueKind::Enum, true);
    mode.Enum.emplace().AddPage("Relative", {Group({Variable("High", ValueKind::Float)})});
    VariableDesc method = Variable("Method", ValueKind::TriggerEnum);
    method.Enum.emplace().Default = 5;

    CategoryDesc page("Encoder", true);
    page.AddVarGroup(Group({source, Variable("NoRule", ValueKind::Image), type, mode, method}));
    ToolDesc tool({"SourceImage", "Encoder"});
    tool.AddCategory(page);
    return tool;
}

TEST(ToolDesc, FindsVariablesOnEnumerationPagesAndNeedsTheQualifierOnlyWithSeveralPages)
{
    ToolDesc tool = ToolWithNestedPages();
    EXPECT_TRUE(tool.FindVariable({"High", "Elsewhere"}));
    EXPECT_FALSE(tool.FindVariable("Low"));

    tool.AddCategory({"Selection", true});
    EXPECT_EQ(tool.FindVariable({"Level", "Encoder"})->IntRange->Default, 127);
    EXPECT_FALSE(tool.FindVariable("Level"));
    EXPECT_FALSE(tool.FindVariable({"Level", "Selection"}));
}

TEST(ArgumentsFactory, GivesDefaultsSwitchesAndMasksForWhatTheHandlerDoesNotManage)
{
    const ValueMap expected = {{"Encoder::SourceImage", ""}, {"Encoder::SourceImage.Mask", ""},
                               {"Encoder::Type", "Single"},  {"Encoder::Level", 127},
                               {"Encoder::Method", 0},       {"Encoder::Level.Switch", false}};
    EXPECT_EQ(ArgumentsFactory::BuildDefaults(ToolWithNestedPages()), expected);
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi

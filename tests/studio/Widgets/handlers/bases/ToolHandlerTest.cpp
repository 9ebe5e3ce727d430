#include "Widgets/catalogue/ToolSet.h"
#include "Widgets/handlers/bases/FunctionHandler.h"
#include "Widgets/handlers/bases/ObjectHandler.h"
#include "documents/lists/ImageListManager.h"
#include "framework/Script.h"
#include "support/Images.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace Veltrane::AbxVeraZizovi
{
namespace
{

using namespace Ambrix;
using testing::ElementsAre;
using testing::HasSubstr;

/// Each variable carries every record that its kind could read.
void AddTool(const char* path, const PropertyKey& sourceKey, const std::map<std::string, ValueKind>& variables)
{
    VarGroupDesc group;
    for (const auto& [name, kind] : variables)
    {
        VariableDesc& variable = group.Variables.emplace_back();
        variable.Name = name;
        variable.ValueType = kind;
        variable.ManagedByHandler = false;
        variable.Switchable = kind == ValueKind::Float;
        variable.ImageRule.emplace().MaskAllowed = name == "SourceImage";
        variable.Enum.emplace().Values = {{0, "Fast"}};
        variable.RgbStyle.emplace().PairedComponents = name == "Covariance";
    }
    CategoryDesc page("", true);
    page.AddVarGroup(group);
    ToolDesc tool(sourceKey);
    tool.AddCategory(page);
    ToolSet::Instance().Add(path, tool);
}

struct Tool : FunctionHandler
{
    Tool() : FunctionHandler("tool", "Test::Tool") {}

    void Run(bool record) override
    {
        if (!GetSourceImage().roi)
            throw VeraZizoviException("No source");
        runs.push_back(record);
        m_resultsValid = true;
        Notify(EventCode::ImageReplaced);
    }
    void Draw(IDCAdapter*, float) override { ++draws; }

    using FunctionHandler::AddSourceArguments;
    using FunctionHandler::EmitDestinationSetSize;
    using FunctionHandler::m_resultsValid;
    std::vector<bool> runs;
    int draws = 0;
};

class ToolHandler : public testing::Test
{
protected:
    ToolHandler()
    {
        using enum ValueKind;
        AddTool("Test::Tool", "SourceImage",
                {{"SourceImage", Image},
                 {"DestinationImage", Image},
                 {"Gain", Float},
                 {"Mode", Enum},
                 {"Center", Point},
                 {"Average", Rgb},
                 {"Covariance", Rgb},
                 {"Low", RangeColourThreshold}});
        AddTool("Test::Part", {}, {{"Level", Int32}});
        roi.SetTitle("Roi1");
        roi.Attach(first.GetImage(), 0, 0, 2, 2);
    }

    ~ToolHandler() override
    {
        ToolHandlerBase::SetFailureDisplay({});
        ImageListManager::Release();
        ToolSet::Release();
    }

    ImageGroup& first = ImageListManager::CreateImage({"First", ImageType::BW8, 4, 4});
    ImageGroup& second = ImageListManager::CreateImage({"Second", ImageType::BW8, 4, 4});
    EROIBW8 roi;
};

TEST_F(ToolHandler, RunsAgainWithoutRecordingAndLeavesNothingBehindWhenItsRoiIsGone)
{
    const Testing::TemporaryFolder folder;
    Testing::RandomImage(4, 4).Save(folder.File("a.png"));
    StringList failures;
    ToolHandlerBase::SetFailureDisplay([&](const std::string& message) { failures.push_back(message); });
    auto tool = std::make_unique<Tool>();
    tool->SetProperty("SourceImage", " - Roi1");
    tool->ExecuteOperation("Execute");
    first.SetFileList(StringList(3, folder.File("a.png")));
    EXPECT_THAT(tool->runs, ElementsAre(true, false));

    roi.Detach();
    first.LoadNextFile();
    EXPECT_THAT(failures, ElementsAre("No source"));
    EXPECT_FALSE(tool->m_resultsValid);

    tool.reset();
    first.LoadNextFile();
    first.DrawDrawables(nullptr, 1);
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(ToolHandler, ObservesEverySourceButDrawsOnlyOnTheImage)
{
    Tool tool;
    const auto runsAndDraws = [&](ImageGroup& group) {
        tool.runs.clear();
        tool.draws = 0;
        group.Notify(EventCode::ImageReplaced);
        group.DrawDrawables(nullptr, 1);
        return std::pair<int, int>(tool.runs.size(), tool.draws);
    };
    tool.SetProperty("SourceImage", "First");
    tool.SetProperty("SourceImage.Mask", " - Roi1");
    tool.SetProperty("SourceImage.Mask", "Second");
    EXPECT_EQ(runsAndDraws(first), std::pair(1, 1));
    EXPECT_EQ(runsAndDraws(second), std::pair(1, 0));

    tool.SetProperty("SourceImage", "First");
    EXPECT_TRUE(tool.m_resultsValid);
    tool.SetProperty("SourceImage", "Second");
    EXPECT_FALSE(tool.m_resultsValid);
    EXPECT_EQ(runsAndDraws(first), std::pair(0, 0));
    EXPECT_EQ(runsAndDraws(second), std::pair(1, 1));
    ImageListManager::RemoveImage("Second");
}

TEST_F(ToolHandler, ANewDestinationRunsTheToolsOnItButNotThoseOnTheSource)
{
    Tool writer, neighbour, follower;
    writer.SetProperty("SourceImage", "First");
    writer.SetProperty("DestinationImage", "Second");
    neighbour.SetProperty("SourceImage", "First");
    follower.SetProperty("SourceImage", "Second");
    writer.ExecuteOperation("Execute");
    EXPECT_THAT(neighbour.runs, ElementsAre());
    EXPECT_THAT(follower.runs, ElementsAre(false));

    follower.SetProperty("DestinationImage", "First");
    writer.ExecuteOperation("Execute");
    EXPECT_THAT(writer.runs, ElementsAre(true, true, false));
}

TEST_F(ToolHandler, ChecksKeysAndFollowsSwitchesAndMasks)
{
    Tool tool;
    EXPECT_FALSE(tool.IsPropertyEnabled("Gain"));
    EXPECT_FALSE(tool.IsPropertyEnabled("SourceImage.Mask"));
    tool.SetProperty("Gain.Switch", true);
    tool.SetProperty("SourceImage", "First");
    EXPECT_TRUE(tool.IsPropertyEnabled("Gain"));
    EXPECT_TRUE(tool.IsPropertyEnabled("SourceImage.Mask"));

    EXPECT_THROW(tool.SetProperty("Unknown", 1), VeraZizoviException);
    EXPECT_THROW(tool.SetProperty("Mode.Switch", true), VeraZizoviException);
    EXPECT_THROW(tool.ExecuteOperation("Apply"), VeraZizoviException);
    EXPECT_THROW(ObjectHandler("part", "test::part", nullptr), VeraZizoviException);
}

TEST_F(ToolHandler, APartAsksItsParentForWhatItDoesNotHold)
{
    Tool tool;
    ObjectHandler part("part", "Test::Part", &tool);
    part.SetProperty({"Level", "Encoder"}, 7);
    part.SetProperty(kSelectionDialogDisplayed, true);
    EXPECT_EQ(part.GetProperty("Level").integer, 7);
    EXPECT_TRUE(tool.IsSelectionDialogDisplayed());
    EXPECT_EQ(part.GetOwner(part.GetSourceImageKey()), &tool);
    EXPECT_EQ(part.GetOwner("Level"), &part);
}

TEST_F(ToolHandler, RecordsCallsFromItsProperties)
{
    using enum PassingMode;
    Tool tool;
    PropertyValue colour;
    colour.colour = {1, 2, 3};
    tool.SetProperty("Low", colour);
    tool.SetProperty("SourceImage", " - Roi1");
    tool.SetProperty("SourceImage.Mask", "Second");
    tool.SetProperty("DestinationImage", "Second");

    const Script cpp, cSharp(ScriptLanguage::CSharp);
    tool.EmitDestinationSetSize("DestinationImage", "SourceImage");
    tool.SetProperty("DestinationImage", "Source::0");
    ArgumentKeys keys;
    tool.AddSourceArguments("", keys);
    keys.insert(keys.end(), {{"DestinationImage", ByReference}, "Mode", {"Gain", ByReference}});
    EmitToolCall(tool, "tool", "Apply", keys);
    EmitToolCall(tool, "", "Get", {{"Center", Expanded}, {"Average", Expanded}, {"Covariance", Expanded}});
    EmitToolSetProperty(tool, "tool", "Low");

    EXPECT_THAT(cpp.GetText(), HasSubstr(R"(
    Second.SetSize(&Roi1);
    tool.Apply(&Roi1, &Second, Roi1, EMode_Fast, gain);
    Get(centerX, centerY, average0, average1, average2, covariance01, covariance12, covariance20);
    tool.SetLow(EC24(3, 2 ,1));
)"));
    EXPECT_THAT(cSharp.GetText(), HasSubstr("Apply(Roi1, Second, Roi1, EMode.Fast, ref gain);\n    Get(ref centerX, "));
}

} // namespace
} // namespace Veltrane::AbxVeraZizovi

#include "studio/tools/codes/CodeToolFixture.h"

#include "controls/Edits.h"
#include "core/ESerializer.h"
#include "framework/ScriptGenerator.h"
#include "support/TemporaryFolder.h"
#include "tools/codes/matrixcode/MatrixCodeReaderHandler.h"
#include "tools/codes/matrixcode/PkvMatrixFrame.h"
#include "tools/codes/matrixcode/PkvMatrixLearnPage.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::AbxVeraZizovi;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

EImageBW8 DataMatrix(const std::string& text, int side)
{
    return SymbolsImage({EncodeDataMatrix(text, side, side)}, 8);
}

TEST(MatrixCodeTextsTest, LogicalSizesKeepTheirTableOrderAndTheMenuSortsThem)
{
    EXPECT_EQ(LogicalSizeText(0), "9x9");
    EXPECT_EQ(LogicalSizeText(20), "49x49");
    EXPECT_EQ(LogicalSizeText(21), "10x10");
    EXPECT_EQ(LogicalSizeText(29), "26x26");
    EXPECT_EQ(LogicalSizeText(30), "32x32");
    EXPECT_EQ(LogicalSizeText(45), "8x18");
    EXPECT_EQ(LogicalSizeText(50), "16x48");
    EXPECT_EQ(LogicalSizeLiteral(ELogicalSize_16x16), "ELogicalSize_16x16");

    const std::vector<int> menu = LogicalSizeMenuOrder();
    ASSERT_EQ(menu.size(), 51u);
    std::vector<std::string> first;
    first.reserve(9);
    for (int index = 0; index < 9; ++index)
        first.push_back(LogicalSizeMenuLabel(menu[index]).utf8_string());
    EXPECT_THAT(first, ElementsAre("8 cols x 18 row", "8 cols x 32 rows", "9 cols x 9 rows", "10 cols x 10 rows",
                                   "11 cols x 11 rows", "12 cols x 12 rows", "12 cols x 26 rows", "12 cols x 36 rows",
                                   "13 cols x 13 rows"));
    EXPECT_EQ(LogicalSizeMenuLabel(menu.back()), "144 cols x 144 rows");
}

TEST(MatrixCodeHandlerTest, LoadForgetsWhatWasChanged)
{
    const NoRecordingPelk quiet;
    MatrixCodeReaderHandler handler;
    handler.MarkPropertyChanged("ComputeGrading");
    EXPECT_THROW(handler.Load("/nonexistent/template.MX2", false), EException);
    EXPECT_TRUE(handler.IsPropertyChanged("ComputeGrading")); // a failed load changes nothing

    const TemporaryFolder folder;
    const std::string path = folder.File("template.MX2");
    handler.GetReader().SetTimeOut(1234);
    {
        const auto file = ESerializer::CreateFileWriter(path);
        handler.GetReader().Serialize(*file);
        file->Close();
    }
    handler.GetReader().SetTimeOut(1);
    handler.Load(path, false);
    EXPECT_EQ(handler.GetUInt32("TimeOut"), 1234u);
    EXPECT_FALSE(handler.IsPropertyChanged("ComputeGrading"));
}

class MatrixCodeToolTest : public CodeToolTest
{
protected:
    PkvMatrixFrame& OpenTool() { return studio.Open<PkvMatrixFrame>(WindowKind::MatrixCode, "mx"); }

    static wxColour MessageColour(wxWindow& tool) { return Find<CColorEdit>(tool, "Message").GetForegroundColour(); }
};

TEST_F(MatrixCodeToolTest, ReadsTheSymbolAndTheScriptReadsTheSame)
{
    PkvImgDoc& document = studio.OpenImage("Sixteen", DataMatrix("Ambrix 16", 16));
    PkvMatrixFrame& tool = OpenTool();
    NewStatements();
    Choose(tool, "Source Image", "Sixteen");
    EXPECT_EQ(TextOf(tool, "Code"), "Ambrix 16");
    EXPECT_EQ(TextOf(tool, "Logical Size"), "16 x 16");
    EXPECT_EQ(TextOf(tool, "Family"), "ECC200");
    EXPECT_EQ(TextOf(tool, "Contrast"), "BlackOnWhite");
    EXPECT_EQ(TextOf(tool, "Errors Corrected"), "0");
    EXPECT_TRUE(document.GetMatrixCodeMode());
    Click(tool, "Read"); // the read that picking the image made, and the script holds already
    EXPECT_THAT(NewStatements(), ElementsAre("mx.SetTimeOut(5000000);", "mxResult = mx.Read(&Sixteen);"));
    SaveScreenshot("matrix-code-tool");

    const Replay replay(studio.Script(), "Print(mxResult.GetDecodedString());");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Output(), "Ambrix 16\n");

    SelectPage(tool, "Learn");
    Click(tool, "ECC200");
    EXPECT_FALSE(Find<wxCheckBox>(tool, "ECC200").GetValue());
    EXPECT_THAT(NewStatements(), ElementsAre("mx.GetSearchParams().RemoveFamily(EFamily_ECC200);"));
    SelectPage(tool, "Read"); // reads again
    EXPECT_EQ(TextOf(tool, "Code"), "");
    EXPECT_THAT(TextOf(tool, "Message"), HasSubstr("Could not"));
    EXPECT_EQ(MessageColour(tool), wxColour(255, 0, 0));
    EXPECT_FALSE(document.GetMatrixCodeMode());

    SelectPage(tool, "Learn");
    Click(tool, "ECC200");
    SelectPage(tool, "Read");
    EXPECT_EQ(TextOf(tool, "Code"), "Ambrix 16");
    // A step taken since the last recorded read has the read recorded again, after it.
    EXPECT_THAT(NewStatements(),
                ElementsAre("mx.GetSearchParams().AddFamily(EFamily_ECC200);", "mxResult = mx.Read(&Sixteen);"));
    EXPECT_EQ(TextOf(tool, "Message"), "");
    EXPECT_EQ(MessageColour(tool), Find<CColorEdit>(tool, "Message").GetDefaultAttributes().colFg);
}

TEST_F(MatrixCodeToolTest, LearningNarrowsTheSearchAndResetWidensIt)
{
    studio.OpenImage("Sixteen", DataMatrix("learn me", 16));
    studio.OpenImage("Eighteen", DataMatrix("then me", 18));
    PkvMatrixFrame& tool = OpenTool();
    Choose(tool, "Source Image", "Sixteen");
    SelectPage(tool, "Learn");
    EXPECT_EQ(TextOf(tool, "Source Image"), "Sixteen"); // the pages choose together
    Click(tool, "Learn");
    EXPECT_EQ(TextOf(tool, "Errors Corrected"), "0");
    EXPECT_EQ(TextOf(tool, "Code"), "learn me");
    EXPECT_EQ(TextOf(tool, "Logical Sizes"), "16x16");

    studio.WillPick("49 cols x 49 rows");
    Click(tool, "Select");
    EXPECT_THAT(studio.LastMenu(), Contains("16 cols x 16 rows *"));
    EXPECT_EQ(TextOf(tool, "Logical Sizes"), "16x16,49x49");
    SaveScreenshot("matrix-code-learn");

    const std::string narrow = studio.File("narrow.MX2");
    {
        const auto file = ESerializer::CreateFileWriter(narrow);
        tool.Handler().GetReader().Serialize(*file);
        file->Close();
    }

    SelectPage(tool, "Read");
    Choose(tool, "Source Image", "Eighteen");
    EXPECT_EQ(TextOf(tool, "Code"), "");
    SelectPage(tool, "Learn");
    Click(tool, "Reset");
    EXPECT_THAT(TextOf(tool, "Logical Sizes"), testing::StartsWith("9x9,11x11,13x13"));

    studio.WillChooseFiles({narrow});
    Click(tool, "Load");
    EXPECT_EQ(TextOf(tool, "Logical Sizes"), "16x16,49x49");
    EXPECT_EQ(TextOf(tool, "Model"), narrow);
    EXPECT_THAT(studio.FileRequests().back().filter, HasSubstr("*.MX2;*.mx2"));
    Click(tool, "Reset");
    SelectPage(tool, "Read");
    EXPECT_EQ(TextOf(tool, "Code"), "then me");

    const std::string script = studio.Script();
    EXPECT_THAT(script, HasSubstr("mxResult = mx.Learn(&Sixteen);"));
    EXPECT_THAT(script, HasSubstr("mx.GetSearchParams().AddLogicalSize(ELogicalSize_49x49);"));
    EXPECT_THAT(script, HasSubstr("mx.Reset();"));
    EXPECT_THAT(script, HasSubstr("mx.Load("));
    const Replay replay(studio.Script(), "Print(mxResult.GetDecodedString());");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_EQ(replay.Output(), "then me\n");
    EXPECT_TRUE(ParsesAsCSharp(cSharp.GetText()));
}

TEST_F(MatrixCodeToolTest, GradesThePrintQualityOnlyWhenAsked)
{
    studio.OpenImage("Sixteen", DataMatrix("grade me", 16));
    PkvMatrixFrame& tool = OpenTool();
    Choose(tool, "Source Image", "Sixteen");
    SelectPage(tool, "Print Quality");
    EXPECT_EQ(TextOf(tool, "Overall Grade"), ""); // read without grading: no grade F
    EXPECT_FALSE(IsEnabled(tool, "Apply"));

    Click(tool, "Compute Grading");
    Click(tool, "Apply");
    EXPECT_EQ(TextOf(tool, "Symbol Contrast Grade"), "A");
    EXPECT_EQ(TextOf(tool, "Unused Error Correction Grade"), "A");
    SaveScreenshot("matrix-code-quality");
    EXPECT_FALSE(IsEnabled(tool, "Apply"));
    EXPECT_THAT(studio.Script(), HasSubstr("mx.SetComputeGrading(TRUE);"));
}

TEST_F(MatrixCodeToolTest, TheTimeOutIsTypedInMillisecondsAndSaturates)
{
    PkvMatrixFrame& tool = OpenTool();
    SelectPage(tool, "Learn");
    Click(tool, "Reset"); // without an image there is no overlay to take off
    SelectPage(tool, "Advanced");
    EXPECT_EQ(TextOf(tool, "Timeout (ms)"), "5000");
    SaveScreenshot("matrix-code-advanced");
    Enter(tool, "Timeout (ms)", "250");
    EXPECT_EQ(tool.Handler().GetUInt32("TimeOut"), 250000u);
    Enter(tool, "Timeout (ms)", "");
    EXPECT_EQ(tool.Handler().GetUInt32("TimeOut"), 250000u);
    Enter(tool, "Timeout (ms)", "5000000");
    EXPECT_EQ(tool.Handler().GetUInt32("TimeOut"), 4294967295u);
}

} // namespace

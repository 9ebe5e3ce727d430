#include "studio/tools/matching/SearchToolFixture.h"
#include "tools/matching/PkvEFindFrame.h"

#include <fstream>

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::HasSubstr;

namespace
{

constexpr char kTool[] = "EPatternFinder1";
constexpr char kPatternRoi[] = "- PatternRoi (12, 12) (104, 104)";

class FindWindowTest : public SearchToolTest
{
protected:
    void SearchScene(const std::string& image = "Scene")
    {
        SelectPage(frame, "Search");
        Choose(frame, "Searched Image", image);
        Enter(frame, "Max. Instances", "3");
        Enter(frame, "Angle Tolerance", "45");
        Click(frame, "Execute");
    }

    int RowAt(const FigurePose& pose) const
    {
        const std::vector<EFoundPattern>& found = frame.FoundPatterns();
        for (int row = 0; row < std::ssize(found); ++row)
            if (std::hypot(found[row].Center.X - pose.x, found[row].Center.Y - pose.y) < 1.5 &&
                std::abs(found[row].Angle - pose.degrees) < 1.5)
                return row;
        return -1;
    }

    PkvImgDoc& pattern = OpenPattern();
    PkvImgDoc& scene = OpenScene();
    PkvEFindFrame& frame = studio.Open<PkvEFindFrame>(WindowKind::Find);
};

TEST_F(FindWindowTest, FindsThreeTurnedCopiesOutlinesThemAndTheScriptFindsThemToo)
{
    EXPECT_THAT(studio.Script(), HasSubstr("EPatternFinder1.SetInterpolate(true);"));
    EXPECT_FALSE(IsEnabled(frame, "Execute"));
    EXPECT_FALSE(IsEnabled(frame, "Save..."));
    Choose(frame, "Pattern Image", kPatternRoi);
    Click(frame, "Learn");
    SetCheck(frame, "Show Model");
    MoveAside(frame, {});
    EXPECT_TRUE(pattern.GetFindModelMode());
    EXPECT_GT(PixelsNear(pattern, At(kPatternPose), 0, 255, 0), 40) << "the model in green";
    SaveScreenshot("find-learn");

    SearchScene();
    ASSERT_EQ(RowCount(kTool), 3);
    EXPECT_EQ(FromWx(studio.Frame().GetStatusBar()->GetStatusText()),
              "EPatternFinder (EPatternFinder1) 3 Instance(s) Found");
    MoveAside(frame, kTool);
    EXPECT_EQ(ResultList(kTool).GetItemText(0, 4), wxString::Format("%.2f", frame.FoundPatterns()[0].Scale * 100));
    for (const FigurePose& pose : kPoses)
    {
        EXPECT_GE(RowAt(pose), 0) << pose.x << ", " << pose.y;
        EXPECT_GT(PixelsNear(scene, At(pose), 255, 0, 0), 40);
    }
    SelectRow(kTool, RowAt(kPoses[2]));
    EXPECT_GT(PixelsNear(scene, At(kPoses[2]), 0, 0, 255), 40);
    EXPECT_EQ(PixelsNear(scene, At(kPoses[0]), 0, 0, 255), 0);
    SaveScreenshot("find-results");

    std::string statements = "Print(EPatternFinder1FoundPatterns.size());";
    for (int row = 0; row < 3; ++row)
    {
        const std::string found = "EPatternFinder1FoundPatterns[" + std::to_string(row) + "]";
        statements.append("Print(").append(found).append(".Center.X, ").append(found).append(".Center.Y, ");
        statements.append(found).append(".Angle);");
    }
    const Replay replay(studio.Script(), statements);
    ASSERT_TRUE(replay.Succeeded());
    std::vector<double> expected = {3};
    for (const EFoundPattern& found : frame.FoundPatterns())
        expected.insert(expected.end(), {found.Center.X, found.Center.Y, found.Angle});
    EXPECT_EQ(replay.Numbers(), expected);
    EXPECT_TRUE(ParsesAsCSharp(cSharp.GetText()));
}

TEST_F(FindWindowTest, ClutterUnderADontCareEllipseOfThePatternNoLongerLowersTheScore)
{
    // A bright block in the empty corner of the figure, on a pattern of its own.
    EImageBW8 cluttered = RenderFigures(kPatternSize, kPatternSize, {kPatternPose});
    for (int y = 42; y < 60; ++y)
        for (int x = 54; x < 62; ++x)
            cluttered.SetPixel(EBW8(230), x, y);
    PkvImgDoc& clutteredPattern = studio.OpenImage("Cluttered", cluttered);

    const auto score = [this] {
        Click(frame, "Learn");
        SearchScene();
        SelectPage(frame, "Learn");
        return frame.FoundPatterns().at(RowAt(kPoses[0])).Score;
    };
    Choose(frame, "Pattern Image", "Cluttered");
    const float withClutter = score();

    Choose(frame, "Don't Care Area", "Ellipse");
    Drag(PkvImgView::Of(clutteredPattern)->Window(), {50, 38}, {66, 64});
    const float withoutClutter = score();
    EXPECT_THAT(studio.Script(), HasSubstr("EPatternFinder1.Learn(&Cluttered, &dontCareImage);"));
    EXPECT_GT(withoutClutter - withClutter, 0.05) << withClutter << " " << withoutClutter;
}

TEST_F(FindWindowTest, AModelFileOfTheLibraryFindsTheSamePosesAndTheWindowSavesOne)
{
    EPatternFinder library;
    const EImageBW8 patternImage = RenderFigures(kPatternSize, kPatternSize, {kPatternPose});
    const EROIBW8 patternRoi(const_cast<EImageBW8*>(&patternImage), 12, 12, 104, 104);
    library.SetMaxInstances(3);
    library.SetAngleTolerance(45);
    library.Learn(&patternRoi);
    const std::string path = studio.File("figure.FND");
    library.Save(path);
    const std::vector<EFoundPattern> expected = library.Find(dynamic_cast<EROIBW8*>(scene.GetImage()));

    studio.WillChooseFiles({path});
    Click(frame, "Load...");
    SelectPage(frame, "Search");
    EXPECT_EQ(TextOf(frame, "Max. Instances"), "3");
    Choose(frame, "Searched Image", "Scene");
    Click(frame, "Execute");
    ASSERT_EQ(frame.FoundPatterns().size(), 3u);
    for (size_t index = 0; index < 3; ++index)
    {
        EXPECT_EQ(frame.FoundPatterns()[index].Center, expected[index].Center);
        EXPECT_EQ(frame.FoundPatterns()[index].Angle, expected[index].Angle);
        EXPECT_EQ(frame.FoundPatterns()[index].Score, expected[index].Score);
    }

    const std::string saved = studio.File("saved.FND");
    studio.WillChooseFiles({saved});
    SelectPage(frame, "Learn");
    Click(frame, "Save...");
    EPatternFinder reloaded;
    reloaded.Load(saved);
    EXPECT_EQ(reloaded.Find(dynamic_cast<EROIBW8*>(scene.GetImage())).at(0).Center, expected[0].Center);

    const std::string damaged = studio.File("damaged.FND");
    std::ofstream(damaged, std::ios::binary) << "not a model";
    studio.WillChooseFiles({damaged});
    Click(frame, "Load...");
    EXPECT_EQ(studio.TakeMessageTexts(), std::vector<std::string>{"Error while performing Load !"});
    EXPECT_TRUE(frame.Finder().LearningDone());
}

TEST_F(FindWindowTest, AFailedLearningLeavesNothingLearntAndAClosedImageIsNoLongerChosen)
{
    PkvImgDoc& flat = studio.NewImage("Flat", 64, 64);
    Choose(frame, "Pattern Image", "Flat");
    Click(frame, "Learn");
    EXPECT_EQ(studio.TakeMessageTexts(), std::vector<std::string>{GetErrorText(EError_UnsuitableForConsistentEdges)});
    EXPECT_FALSE(IsEnabled(frame, "Execute"));
    EXPECT_TRUE(flat.GetFindDontCareMode());
    theApp().Documents().Close(flat);
    EXPECT_EQ(frame.PatternDocument(), nullptr);
    EXPECT_EQ(TextOf(frame, "Pattern Image"), "");
}

TEST_F(FindWindowTest, ResultsGoWithTheImageThatWasSearched)
{
    Choose(frame, "Pattern Image", kPatternRoi);
    Click(frame, "Learn");
    SearchScene();
    ASSERT_NE(FindTopLevel("EPatternFinder1 Results"), nullptr);
    theApp().Documents().Close(scene);
    Pump();
    EXPECT_EQ(FindTopLevel("EPatternFinder1 Results"), nullptr);
    EXPECT_EQ(TextOf(frame, "Searched Image"), "");
}

TEST_F(FindWindowTest, AnglesFollowTheUnitAndClosingTakesTheOverlaysAlong)
{
    Choose(frame, "Pattern Image", kPatternRoi);
    Click(frame, "Learn");
    SearchScene();
    EXPECT_TRUE(scene.GetFindResultsMode());
    Zarn::SetAngleUnit(EAngleUnit_Radians);
    theApp().NotifyOptionsChanged();
    EXPECT_EQ(TextOf(frame, "Angle Tolerance"), "0.785398");
    EXPECT_TRUE(TryFind(frame, "(Rad)"));
    Zarn::SetAngleUnit(EAngleUnit_Degrees);

    Click(frame, "Close");
    EXPECT_FALSE(scene.GetFindResultsMode() || pattern.GetFindDontCareMode());
    EXPECT_EQ(FindTopLevel("EPatternFinder1 Results"), nullptr);
    EXPECT_EQ(theApp().Windows().Find(WindowKind::Find), nullptr);
}

TEST_F(FindWindowTest, TheScriptSetsTheLocalSearchAsTheWindowHasIt)
{
    // The script sets properties in the order of their names, and the mode stands between the extents.
    Choose(frame, "Pattern Image", kPatternRoi);
    Click(frame, "Learn");
    SelectPage(frame, "Search");
    Choose(frame, "Searched Image", "Scene");
    const auto recorded = [this] {
        const std::string before = studio.Script();
        Click(frame, "Execute");
        const std::string after = studio.Script();
        return after.substr(std::ranges::mismatch(before, after).in2 - after.begin());
    };

    Enter(frame, "X Search Extent", "4");
    EXPECT_EQ(studio.TakeMessageTexts(), std::vector<std::string>{GetErrorText(EError_Parameter1OutOfRange)});
    EXPECT_EQ(TextOf(frame, "X Search Extent"), "3");
    Enter(frame, "X Search Extent", "5");
    Choose(frame, "Local Search Mode", "More");
    std::string script = recorded();
    EXPECT_THAT(script, HasSubstr("EPatternFinder1.SetLocalSearchMode(LocalSearchMode_ExtendedMore);"));
    EXPECT_EQ(script.find("SearchExtent("), std::string::npos);

    Enter(frame, "Y Search Extent", "5");
    EXPECT_EQ(TextOf(frame, "Local Search Mode"), "Custom");
    script = recorded();
    EXPECT_EQ(script.find("SetLocalSearchMode"), std::string::npos);
    for (const char* call :
         {"SetXSearchExtent(9);", "SetYSearchExtent(5);", "SetScaleSearchExtent(7);", "SetAngleSearchExtent(7);"})
        EXPECT_THAT(script, HasSubstr(call));
}

} // namespace

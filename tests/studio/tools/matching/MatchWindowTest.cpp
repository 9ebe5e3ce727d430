#include "studio/tools/matching/SearchToolFixture.h"
#include "tools/matching/PkvEMatchFrame.h"

#include <fstream>

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::HasSubstr;

namespace
{

constexpr char kTool[] = "EMatcher1";
constexpr char kPatternRoi[] = "- PatternRoi (12, 12) (104, 104)";

class MatchWindowTest : public SearchToolTest
{
protected:
    void LearnPattern()
    {
        Choose(frame, "Pattern Image", kPatternRoi);
        Click(frame, "Learn");
    }

    /// Searches the scene for three copies turned by up to 45 degrees.
    void SearchScene()
    {
        SelectPage(frame, "Search");
        Choose(frame, "Searched Image", "Scene");
        Enter(frame, "Max. Positions", "3");
        Enter(frame, "Min. Angle", "-45");
        Enter(frame, "Max. Angle", "45");
        Click(frame, "Execute");
    }

    std::vector<EMatchPosition> Positions() const
    {
        std::vector<EMatchPosition> positions;
        for (uint32_t index = 0; index < frame.Matcher().GetNumPositions(); ++index)
            positions.push_back(frame.Matcher().GetPosition(index));
        return positions;
    }

    /// The row of the position found at a pose, or -1.
    int RowAt(const FigurePose& pose) const
    {
        const std::vector<EMatchPosition> positions = Positions();
        for (int row = 0; row < std::ssize(positions); ++row)
            if (std::hypot(positions[row].CenterX - pose.x, positions[row].CenterY - pose.y) < 1.5 &&
                std::abs(positions[row].Angle - pose.degrees) < 1.5)
                return row;
        return -1;
    }

    PkvImgDoc& pattern = OpenPattern();
    PkvImgDoc& scene = OpenScene();
    PkvEMatchFrame& frame = studio.Open<PkvEMatchFrame>(WindowKind::Match);
};

TEST_F(MatchWindowTest, FindsThreeTurnedCopiesOutlinesThemAndTheScriptFindsThemToo)
{
    EXPECT_FALSE(IsEnabled(frame, "Execute"));
    LearnPattern();
    EXPECT_TRUE(IsEnabled(frame, "Execute"));
    SearchScene();
    EXPECT_EQ(studio.TimedOperation(), "EMatcher::Match");

    ASSERT_EQ(RowCount(kTool), 3);
    MoveAside(frame, kTool);
    for (const FigurePose& pose : kPoses)
    {
        EXPECT_GE(RowAt(pose), 0) << pose.x << ", " << pose.y;
        EXPECT_GT(PixelsNear(scene, At(pose), 255, 0, 0), 40) << "an outline in red";
    }
    const int selected = RowAt(kPoses[1]);
    SelectRow(kTool, selected);
    EXPECT_GT(PixelsNear(scene, At(kPoses[1]), 0, 0, 255), 40);
    EXPECT_EQ(PixelsNear(scene, At(kPoses[0]), 0, 0, 255), 0);
    EXPECT_EQ(PixelsNear(scene, At(kPoses[1]), 255, 0, 0), 0);
    SaveScreenshot("match-results");

    // The script sets what the user changed, once and before the call that uses it.
    const std::string script = studio.Script();
    EXPECT_THAT(script, HasSubstr("EMatcher1.LearnPattern(&PatternRoi);"));
    const size_t setAngle = script.find("EMatcher1.SetMinAngle(-45"), match = script.find("EMatcher1.Match(&Scene);");
    EXPECT_LT(setAngle, match);
    Click(frame, "Execute");
    EXPECT_EQ(studio.Script().find("SetMinAngle", match), std::string::npos);

    std::string statements = "Print(EMatcher1.GetNumPositions());";
    for (int row = 0; row < 3; ++row)
        statements += "Print(EMatcher1.GetPosition(" + std::to_string(row) + ").CenterX, EMatcher1.GetPosition(" +
                      std::to_string(row) + ").CenterY, EMatcher1.GetPosition(" + std::to_string(row) + ").Angle);";
    const Replay replay(studio.Script(), statements);
    ASSERT_TRUE(replay.Succeeded());
    std::vector<double> expected = {3};
    for (const EMatchPosition& position : Positions())
        expected.insert(expected.end(), {position.CenterX, position.CenterY, position.Angle});
    EXPECT_EQ(replay.Numbers(), expected);
    EXPECT_TRUE(ParsesAsCSharp(cSharp.GetText()));
}

TEST_F(MatchWindowTest, ClutterUnderADontCareEllipseNoLongerLowersTheScore)
{
    // A bright block in the empty corner of the figure, in a scene of one upright copy.
    const FigurePose pose = {90, 90};
    EImageBW8 cluttered = RenderFigures(200, 200, {pose});
    for (int y = 68; y < 86; ++y)
        for (int x = 80; x < 88; ++x)
            cluttered.SetPixel(EBW8(230), x, y);
    OpenScene("Cluttered", cluttered);

    const auto score = [this] {
        Click(frame, "Learn");
        SelectPage(frame, "Search");
        Choose(frame, "Searched Image", "Cluttered");
        Click(frame, "Execute");
        SelectPage(frame, "Learn");
        return frame.Matcher().GetPosition(0).Score;
    };
    Choose(frame, "Pattern Image", kPatternRoi);
    const float withClutter = score();

    // Around the block, where it lies in the pattern's image: x from 54 to 61, y from 42 to 59.
    Choose(frame, "Don't Care Area", "Ellipse");
    Drag(PkvImgView::Of(pattern)->Window(), {50, 38}, {66, 64});
    ASSERT_EQ(frame.GetDontCareAreas().size(), 1u);
    MoveAside(frame, kTool);
    SaveScreenshot("match-dontcare");
    const float withoutClutter = score();
    EXPECT_THAT(studio.Script(), HasSubstr("EMatcher1.SetDontCareThreshold(1);"));
    EXPECT_THAT(studio.Script(), HasSubstr("EMatcher1.LearnPattern(&EMatcher1Pattern);"));

    EXPECT_GT(withoutClutter, 0.98);
    EXPECT_GT(withoutClutter - withClutter, 0.05);

    Click(frame, "Clear Areas");
    EXPECT_TRUE(frame.GetDontCareAreas().empty());
}

TEST_F(MatchWindowTest, ATemplateFileOfTheLibraryFindsTheSamePosesAndADamagedOneChangesNothing)
{
    EMatcher library;
    const EImageBW8 patternImage = RenderFigures(kPatternSize, kPatternSize, {kPatternPose});
    const EROIBW8 patternRoi(const_cast<EImageBW8*>(&patternImage), 12, 12, 104, 104);
    library.LearnPattern(&patternRoi);
    library.SetMaxPositions(3);
    library.SetMinAngle(-45);
    library.SetMaxAngle(45);
    const std::string path = studio.File("figure.MCH");
    library.Save(path);
    library.Match(dynamic_cast<EROIBW8*>(scene.GetImage()));

    studio.WillChooseFiles({path});
    Click(frame, "Load...");
    EXPECT_TRUE(IsEnabled(frame, "Execute"));
    SelectPage(frame, "Search");
    EXPECT_EQ(TextOf(frame, "Max. Positions"), "3");
    Choose(frame, "Searched Image", "Scene");
    Click(frame, "Execute");
    ASSERT_EQ(frame.Matcher().GetNumPositions(), 3u);
    for (uint32_t index = 0; index < 3; ++index)
        EXPECT_EQ(frame.Matcher().GetPosition(index), library.GetPosition(index));

    const std::string damaged = studio.File("damaged.MCH");
    std::ofstream(damaged, std::ios::binary) << "not a template";
    studio.WillChooseFiles({damaged});
    SelectPage(frame, "Learn");
    Click(frame, "Load...");
    EXPECT_EQ(studio.TakeMessageTexts(), std::vector<std::string>{"Error while performing Load !"});
    SelectPage(frame, "Search");
    Click(frame, "Execute");
    EXPECT_EQ(frame.Matcher().GetPosition(0), library.GetPosition(0));
}

TEST_F(MatchWindowTest, RefusalsShowTheLibrarysTextAndAClosedImageIsNoLongerChosen)
{
    // A pattern too small for the pyramid's least area.
    pattern.AddRoi(*pattern.GetImage(), 0, 0, 4, 4, "Tiny");
    Pump();
    Enter(frame, "Min. Reduced Area", "64");
    Choose(frame, "Pattern Image", "- Tiny (0, 0) (4, 4)");
    Click(frame, "Learn");
    const std::vector<std::string> messages = studio.TakeMessageTexts();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Pattern too small - Use a larger one");
    EXPECT_FALSE(IsEnabled(frame, "Execute"));

    Enter(frame, "Don't Care Threshold", "256");
    EXPECT_EQ(studio.TakeMessages().size(), 0u) << "the field keeps to the range";
    EXPECT_EQ(TextOf(frame, "Don't Care Threshold"), "255");
    Enter(frame, "Don't Care Threshold", "0");

    LearnPattern();
    Choose(frame, "Filtering Mode", "Low Pass");
    EXPECT_FALSE(IsEnabled(frame, "Execute")) << "a new filtering asks for a new learning";
    LearnPattern();
    SearchScene();
    EXPECT_TRUE(scene.GetMatchResultsMode() && frame.HasResults());
    theApp().Documents().Close(scene);
    EXPECT_EQ(frame.SearchDocument(), nullptr);
    EXPECT_FALSE(frame.HasResults());

    SelectPage(frame, "Learn");
    EXPECT_TRUE(pattern.GetMatchDontCareMode());
    for (EBaseROI* roi : pattern.GetImage()->GetChildren(false))
        if (roi->GetTitle() == "PatternRoi")
            pattern.RemoveRoi(roi);
    EXPECT_EQ(frame.PatternDocument(), nullptr);
    EXPECT_FALSE(pattern.GetMatchDontCareMode());

    // Asked before the studio closes, the window withdraws and lets it close.
    EXPECT_TRUE(theApp().Windows().QueryCloseAll());
    EXPECT_FALSE(frame.IsShown());
    EXPECT_EQ(theApp().Windows().Find(WindowKind::Match), &frame);
}

TEST_F(MatchWindowTest, ARangeOfScalesForEachAxisIsRecordedAsTheStudioHasIt)
{
    LearnPattern();
    SelectPage(frame, "Search");
    Enter(frame, "Max. Scale", "1.1");
    Choose(frame, "Scale Range", "Anisotropic");
    EXPECT_FALSE(IsEnabled(frame, "Max. Scale"));
    SaveScreenshot("match-search");
    SelectPage(frame, "Learn");
    SaveScreenshot("match-learn");
    SelectPage(frame, "Search");
    Enter(frame, "Min. Scale Y", "0.9");
    Choose(frame, "Searched Image", "Scene");
    Click(frame, "Execute");
    const std::string script = studio.Script();
    EXPECT_EQ(script.find("SetMaxScale("), std::string::npos);
    EXPECT_THAT(script, HasSubstr("EMatcher1.SetMaxScaleX(1.1"));
    EXPECT_THAT(script, HasSubstr("EMatcher1.SetMinScaleY(0.9"));
    EXPECT_FALSE(frame.Matcher().GetIsotropicScale());
}

TEST_F(MatchWindowTest, LearnsAColourPatternAndRefusesAGreyImageWithTheLibrarysText)
{
    const auto tinted = [](const EImageBW8& grey) {
        return MakeImage<EC24>(grey.GetWidth(), grey.GetHeight(), [&](int x, int y) {
            const int level = grey.GetPixel(x, y).Value;
            return EC24(level, level / 2, 255 - level);
        });
    };
    studio.OpenImage("ColourPattern", tinted(RenderFigures(kPatternSize, kPatternSize, {kPatternPose})));
    studio.OpenImage("ColourScene", tinted(RenderFigures(340, 320, {std::begin(kPoses), std::end(kPoses)})));
    Choose(frame, "Pattern Image", "ColourPattern");
    Click(frame, "Learn");
    SelectPage(frame, "Search");
    Choose(frame, "Searched Image", "ColourScene");
    Click(frame, "Execute");
    ASSERT_EQ(frame.Matcher().GetNumPositions(), 1u);
    EXPECT_NEAR(frame.Matcher().GetPosition(0).CenterX, kPoses[0].x, 0.5);
    EXPECT_NEAR(frame.Matcher().GetPosition(0).CenterY, kPoses[0].y, 0.5);

    Choose(frame, "Searched Image", "Scene");
    Click(frame, "Execute");
    EXPECT_EQ(studio.TakeMessageTexts(), std::vector<std::string>{GetErrorText(EError_GrayLevelImageExpected)});
    EXPECT_FALSE(frame.HasResults());
    EXPECT_TRUE(IsEnabled(frame, "Execute"));
}

} // namespace

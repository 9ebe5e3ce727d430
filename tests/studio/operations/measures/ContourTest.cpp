#include "documents/PkvVectorDoc.h"
#include "studio/operations/OperationFixture.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

/// A bright square of 10 x 10 pixels at (130, 70) on a dark ground.
EImageBW8 SquareImage(int width = 640, int height = 480)
{
    return MakeImage<EBW8>(width, height, [](int x, int y) {
        const bool inside = x >= 130 && x < 140 && y >= 70 && y < 80;
        return EBW8(inside ? 200 : 20);
    });
}

class ContourTest : public OperationTest
{
protected:
    ContourTest() { Choose(dialog, "Source Image", "Image1"); }

    EBW8PathVector& Path() const { return *path.GetVector<EBW8PathVector>(); }

    PkvImgDoc& image = studio.OpenImage("Image1", SquareImage());
    PkvVectorDoc& path = studio.NewVector("Path1", VectorType_BW8Path);
    wxWindow& dialog = studio.Open(WindowKind::Contour);
};

TEST_F(ContourTest, AClickInARoiSourceTracesTheSquareFromThatPoint)
{
    image.AddRoi(*image.GetImage(), 100, 50, 200, 150, "Roi");
    Pump();
    Choose(dialog, "Source Image", "- Roi (100, 50) (200, 150)");
    Choose(dialog, "Destination Vector", "Path1");
    ClickAt(image.GetFirstView()->Window(), {130, 70});

    EXPECT_EQ(TextOf(dialog, "X"), "30");
    EXPECT_EQ(TextOf(dialog, "Y"), "20");
    EXPECT_EQ(TextOf(dialog, "Threshold"), "200");
    ASSERT_EQ(Path().GetNumElements(), 36);
    EXPECT_TRUE(Path().GetClosed());
    for (int index = 0; index < 36; ++index)
    {
        const EBW8Path point = Path().GetElement(index);
        EXPECT_TRUE(point.X == 30 || point.X == 39 || point.Y == 20 || point.Y == 29) << index;
        EXPECT_EQ(point.Pixel.Value, 200);
    }
    EXPECT_TRUE(image.GetContourShown());
    EXPECT_THAT(path.GetTitle(), HasSubstr("(36 elements)"));
    SaveScreenshot("contour");

    // Outside the ROI the previous point stands, and is traced from again.
    ClickAt(image.GetFirstView()->Window(), {20, 20});
    EXPECT_EQ(TextOf(dialog, "X"), "30");
    EXPECT_EQ(Path().GetNumElements(), 36);
    EXPECT_TRUE(studio.TakeMessageTexts().empty());
}

TEST_F(ContourTest, ExecuteRecordsTheLibrarysEnumeratorsAndReplays)
{
    const OtherScripts scripts;
    Choose(dialog, "Destination Vector", "Path1");
    Type(dialog, "X", "135");
    Type(dialog, "Y", "70");
    EXPECT_EQ(TextOf(dialog, "Threshold"), "200");
    Click(dialog, "Anticlockwise");
    Click(dialog, "Clockwise");
    SetCheck(dialog, "Freeman Codes");
    Click(dialog, "8");
    EXPECT_THAT(Recorded(dialog),
                ElementsAre("ZarnImage::Contour(&Image1, EContourMode_ClockwiseContinueIfBorder, 135, 70, "
                            "EContourThreshold_Above, 200, EContourConnexity__8, &Path1, true);"));
    EXPECT_EQ(studio.TimedOperation(), "ZarnImage::Contour");
    EXPECT_THAT(scripts.basic.GetText(), HasSubstr("ZarnImageInstance.ContourFreeman Image1"));
    EXPECT_THAT(scripts.cSharp.GetText(), HasSubstr("EContourConnexity._8"));
    for (int index = 0; index < Path().GetNumElements(); ++index)
        EXPECT_LE(Path().GetElement(index).Pixel.Value, 7);

    std::string print;
    for (int index = 0; index < Path().GetNumElements(); ++index)
    {
        const EBW8Path point = Path().GetElement(index);
        print +=
            std::to_string(point.X) + "," + std::to_string(point.Y) + "," + std::to_string(point.Pixel.Value) + ",";
    }
    const Replay replay(studio.Script(), "for (int i = 0; i < Path1.GetNumElements(); ++i) Print(Path1.GetElement(i).X,"
                                         " Path1.GetElement(i).Y, Path1.GetElement(i).Pixel.Value);");
    ASSERT_TRUE(replay.Succeeded());
    std::string replayed;
    for (double number : replay.Numbers())
        replayed += std::to_string(static_cast<int>(number)) + ",";
    EXPECT_EQ(replayed, print);
}

TEST_F(ContourTest, TypedAndExecutedPointsAreChecked)
{
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("You must select a destination vector !!!"));
    Choose(dialog, "Destination Vector", "Path1");

    // The third digit would leave the image: the edit goes back to the point before.
    Type(dialog, "X", "7");
    Type(dialog, "X", "70");
    Type(dialog, "X", "700");
    EXPECT_EQ(TextOf(dialog, "X"), "70");
    Type(dialog, "Threshold", "300");
    EXPECT_EQ(TextOf(dialog, "Threshold"), "255");

    Type(dialog, "Y", "");
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("You must Enter a Start X and a Start Y !!!"));

    // A start in the background is refused by the library, under the operation's caption.
    Type(dialog, "Y", "10");
    Type(dialog, "Threshold", "100");
    Click(dialog, "Execute");
    const std::vector<Message> messages = studio.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Error while performing ZarnImage::Contour");
    EXPECT_EQ(messages[0].text, GetErrorText(EError_PixelOutsidePerimeter));
    EXPECT_TRUE(image.GetContourStartPickMode());

    // Hidden, it takes no clicks, whatever closes meanwhile.
    Click(dialog, "Close");
    EXPECT_FALSE(image.GetContourStartPickMode());
    theApp().Documents().Close(studio.NewImage("Other", 8, 8));
    EXPECT_FALSE(image.GetContourStartPickMode());
}

TEST_F(ContourTest, AtTheBorderStandardStopsAndAlwaysClosedCloses)
{
    PkvImgDoc& corner = studio.OpenImage(
        "Corner", MakeImage<EBW8>(20, 20, [](int x, int y) { return EBW8(x < 5 && y < 5 ? 255 : 0); }));
    Choose(dialog, "Source Image", "Corner");
    Choose(dialog, "Destination Vector", "Path1");
    Type(dialog, "X", "4");
    Type(dialog, "Y", "2");
    Choose(dialog, "Contour Following Mode", "Standard");
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(GetErrorText(EError_ImageLimitsReached)));
    EXPECT_FALSE(Path().GetClosed());
    EXPECT_GT(Path().GetNumElements(), 0);

    Choose(dialog, "Contour Following Mode", "Always closed");
    Click(dialog, "Execute");
    EXPECT_TRUE(studio.TakeMessageTexts().empty());
    EXPECT_TRUE(Path().GetClosed());

    // A smaller source starts again from its corner, so a later pick cannot trace from beyond it.
    Choose(dialog, "Source Image", "Image1");
    Type(dialog, "X", "600");
    Choose(dialog, "Source Image", "Corner");
    EXPECT_EQ(TextOf(dialog, "X"), "0");
    EXPECT_FALSE(image.GetContourStartPickMode());
    EXPECT_TRUE(corner.GetContourStartPickMode());

    theApp().Documents().Close(path);
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("You must select a destination vector !!!"));
}

} // namespace

#include "studio/operations/OperationFixture.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

/// 60 on the left half, 180 on the right.
EImageBW8 TwoLevels()
{
    return MakeImage<EBW8>(64, 48, [](int x, int) { return EBW8(x < 32 ? 60 : 180); });
}

class ThresholdTest : public OperationTest
{
protected:
    int Level() { return std::stoi(TextOf(frame, "Absolute threshold value")); }

    PkvImgDoc& image = studio.OpenImage("Image1", TwoLevels());
    PkvImgDoc& result = studio.NewImage("Result", 16, 16);
    wxWindow& frame = studio.Open(WindowKind::Threshold);
};

TEST_F(ThresholdTest, ASourceOpensOnMinimumResidueAndAClickTakesItsLevel)
{
    ChooseImages(frame, "Image1", "Result");
    EXPECT_TRUE(Find<wxRadioButton>(frame, "Minimum residue").GetValue());
    EXPECT_GT(Level(), 60);
    EXPECT_LE(Level(), 180);
    EXPECT_TRUE(image.GetThresholdDisplay());

    ClickAt(image.GetFirstView()->Window(), {40, 10});
    EXPECT_TRUE(Find<wxRadioButton>(frame, "Absolute").GetValue());
    EXPECT_EQ(Level(), 180);
    EXPECT_EQ(theApp().State().threshold.level, 180);

    // What Execute writes is what the source's view shows.
    const wxImage shown = Screenshot(image.GetFirstView()->Window());
    EXPECT_THAT(Recorded(frame),
                ElementsAre("Result.SetSize(&Image1);", "ZarnImage::Threshold(&Image1, &Result, 180);"));
    const EImageBW8& written = *result.GetImageBW8();
    for (const wxPoint pixel : {wxPoint(10, 10), wxPoint(31, 40), wxPoint(32, 5), wxPoint(60, 40)})
        EXPECT_EQ(written.GetPixel(pixel.x, pixel.y).Value, shown.GetRed(pixel.x, pixel.y)) << pixel.x;
    EXPECT_EQ(written.GetPixel(40, 10).Value, 255);
    EXPECT_TRUE(result.IsModified());
    SaveScreenshot("threshold");

    Type(frame, "Absolute threshold value", "300");
    EXPECT_EQ(TextOf(frame, "Absolute threshold value"), "255");
    Click(frame, "Maximum entropy");
    EXPECT_THAT(Recorded(frame), ElementsAre("ZarnImage::Threshold(&Image1, &Result,  EThresholdMode_MaxEntropy);"));
    EXPECT_TRUE(Replays({&result}));
}

TEST_F(ThresholdTest, ARelativeLevelRecordsItsFractionAndAnotherSourceReturnsToMinimumResidue)
{
    const OtherScripts scripts;
    ChooseImages(frame, "Image1", "Result");
    Click(frame, "Relative");
    Type(frame, "Relative threshold value", "150");
    EXPECT_EQ(TextOf(frame, "Relative threshold value"), "100");
    Type(frame, "Relative threshold value", "25");
    EXPECT_EQ(Level(), 60);
    EXPECT_THAT(Recorded(frame), ElementsAre("Result.SetSize(&Image1);",
                                             "ZarnImage::Threshold(&Image1, &Result,  EThresholdMode_Relative,  0,  "
                                             "255, 0.25f);"));
    EXPECT_THAT(scripts.basic.GetText(), HasSubstr("ThresholdBW8LowHigh Image1, Result,"));
    EXPECT_TRUE(Replays({&result}));

    studio.OpenImage("Image2", Uniform(EBW8(100)));
    Choose(frame, "Source Image", "Image2");
    EXPECT_TRUE(Find<wxRadioButton>(frame, "Minimum residue").GetValue());
    EXPECT_FALSE(image.GetThresholdDisplay());

    // Closing ends the preview, and the next window starts afresh.
    Click(frame, "Close");
    Pump();
    EXPECT_FALSE(theApp().State().threshold.windowPreview);
    wxWindow& second = studio.Open(WindowKind::Threshold);
    EXPECT_EQ(TextOf(second, "Relative threshold value"), "50");
    EXPECT_TRUE(theApp().State().threshold.windowPreview);
}

// An image of no pixels has no automatic level. The picker falls back on it while the source's document closes, and
// an error there had ended the program.
TEST_F(ThresholdTest, ASourceWithoutPixelsKeepsTheLevel)
{
    studio.NewImage("Empty", 0, 12);
    ChooseImages(frame, "Image1", "Result");
    const int level = Level();
    theApp().Documents().Close(result);
    theApp().Documents().Close(image);
    Pump();
    EXPECT_EQ(TextOf(frame, "Source Image"), "Empty");
    EXPECT_EQ(Level(), level);
    EXPECT_THAT(studio.TakeMessageTexts(), testing::IsEmpty());
}

TEST_F(ThresholdTest, TheDoubleThresholdMapsThreeRanges)
{
    PkvImgDoc& levels = studio.OpenImage("Levels", MakeImage<EBW8>(4, 1, [](int x, int) {
                                             return EBW8(std::array{99, 100, 200, 201}[x]);
                                         }));
    SelectPage(frame, "Double Threshold");
    Choose(frame, "Double Threshold > Source Image", "Levels");
    Choose(frame, "Double Threshold > Destination Image", "Result");
    Type(frame, "Threshold low value", "100");
    Type(frame, "Threshold high value", "200");
    Type(frame, "Pixels between value", "128");
    Type(frame, "Pixels high value", "300");
    EXPECT_EQ(TextOf(frame, "Pixels high value"), "255");
    EXPECT_THAT(Recorded(frame, "Double Threshold > Execute"),
                ElementsAre("Result.SetSize(&Levels);",
                            "ZarnImage::DoubleThreshold(&Levels, &Result, 100, 200, 0, 128, 255);"));
    std::vector<int> mapped;
    mapped.reserve(4);
    for (int x = 0; x < 4; ++x)
        mapped.push_back(result.GetImageBW8()->GetPixel(x, 0).Value);
    EXPECT_THAT(mapped, ElementsAre(0, 128, 128, 255));
    EXPECT_TRUE(Replays({&result}));
    EXPECT_FALSE(levels.GetThresholdDisplay());
}

} // namespace

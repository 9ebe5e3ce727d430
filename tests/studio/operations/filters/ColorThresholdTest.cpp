#include "imaging/point/Thresholds.h"
#include "operations/color/PkvEColorLookUpFrame.h"
#include "platform/StudioApp.h"
#include "studio/operations/OperationFixture.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

/// Red on the left, grey on the right.
EImageC24 Patches()
{
    return MakeImage<EC24>(80, 60, [](int x, int) { return x < 40 ? EC24(200, 30, 20) : EC24(128, 128, 128); });
}

class ColorThresholdTest : public OperationTest
{
protected:
    PkvImgDoc& colour = studio.OpenImage("Colour", Patches());
    PkvImgDoc& mask = studio.NewImage("Mask", 32, 32);
    wxWindow& dialog = studio.Open(WindowKind::ColorThreshold);
    OtherScripts other;

    void ChooseBoth()
    {
        Choose(dialog, "Source Image (Color)", "Colour");
        Choose(dialog, "Destination Image (Gray Scale)", "Mask");
    }
};

TEST_F(ColorThresholdTest, AClickTakesTheColourAndOnlyExecuteWritesTheDestination)
{
    ChooseBoth();
    EXPECT_TRUE(colour.GetColorThresholdMode());

    ClickAt(colour.GetFirstView()->Window(), {5, 5});
    EXPECT_EQ(TextOf(dialog, "Value 0") + " " + TextOf(dialog, "Value 1") + " " + TextOf(dialog, "Value 2"),
              "200 30 20");
    EImageBW8 expected(80, 60);
    ZarnImage::Threshold(colour.GetImageC24(), &expected, EC24(190, 20, 10), EC24(210, 40, 30));
    ASSERT_TRUE(mask.GetPreviewImage());
    EXPECT_TRUE(SamePixels(*mask.GetPreviewImage(), expected));
    EXPECT_EQ(mask.GetImageWidth(), 32);
    EXPECT_EQ(mask.GetImageBW8()->GetPixel(0, 0), EBW8(0));

    SaveScreenshot("color-threshold");
    Click(dialog, "Execute");
    EXPECT_TRUE(SamePixels(*mask.GetImage(), expected));
    EXPECT_TRUE(Replays({&mask}));

    Click(dialog, "Close");
    EXPECT_FALSE(colour.GetColorThresholdMode() || colour.GetPreviewImage() || mask.GetPreviewImage());
}

TEST_F(ColorThresholdTest, RecordsTheDefaultBoundsAndRefusesLabWithoutALookup)
{
    ChooseBoth();
    EXPECT_THAT(Recorded(dialog),
                ElementsAre("Mask.SetSize(&Colour);",
                            "ZarnImage::Threshold(&Colour, &Mask, EC24(118,118,118), EC24(138,138,138));"));
    EXPECT_THAT(other.basic.GetText(), HasSubstr(".ThresholdC24 Colour, Mask, minC24, maxC24"));
    EXPECT_EQ(mask.GetImageBW8()->GetPixel(60, 5), EBW8(255));
    EXPECT_EQ(mask.GetImageBW8()->GetPixel(5, 5), EBW8(0));

    Choose(dialog, "Color System", "LAB");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("With this color system, you must select a color lookup !"));
    EXPECT_EQ(TextOf(dialog, "Color System"), "RGB");
}

TEST_F(ColorThresholdTest, ALabLookupIsFilledForThePreviewAndRecordedBeforeTheThreshold)
{
    studio.WillName("Lookup");
    Click(dialog, "Create a new Color Lookup");
    Choose(dialog, "Color System", "LAB");
    EXPECT_TRUE(studio.TakeMessageTexts().empty());
    ChooseBoth();
    auto* lookup = theApp().Windows().Find<PkvEColorLookUpFrame>(WindowKind::ColorLookup);
    ASSERT_TRUE(lookup);
    EXPECT_EQ(lookup->Lookup().GetColorSystemOut(), EColorSystem_Lab);

    const std::vector<std::string> recorded = Recorded(dialog);
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[0], "Lookup.ConvertFromRgb(EColorSystem_Lab);");
    EXPECT_EQ(recorded[1], "Mask.SetSize(&Colour);");
    EXPECT_THAT(recorded[2], HasSubstr("&Mask, EC24(118,118,118), EC24(138,138,138), &Lookup);"));
    EXPECT_THAT(other.basic.GetText(), HasSubstr(".ThresholdC24Lookup Colour, Mask"));
    EXPECT_THAT(other.cSharp.GetText(), HasSubstr("Lookup.ConvertFromRgb(EColorSystem.Lab);"));
    EXPECT_TRUE(Replays({&mask}));
}

TEST_F(ColorThresholdTest, ARoiSourceShowsTheWholeImageWithOnlyItsAreaThresholded)
{
    colour.AddRoi(*colour.GetImage(), 30, 10, 20, 20, "Roi");
    Pump(); // the lists take up new ROIs when idle
    Choose(dialog, "Source Image (Color)", "- Roi (30, 10) (20, 20)");
    for (int index = 0; index < 3; ++index)
        Slide(dialog, "Threshold tolerance for Component " + std::to_string(index), 255);
    const auto* preview = dynamic_cast<const EImageC24*>(colour.GetPreviewImage());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->GetWidth(), 80);
    EXPECT_EQ(preview->GetPixel(5, 5), EC24(200, 30, 20));     // outside the ROI, as it is
    EXPECT_EQ(preview->GetPixel(45, 15), EC24(128, 128, 128)); // inside, kept

    Slide(dialog, "Threshold tolerance for Component 1", 0);
    preview = dynamic_cast<const EImageC24*>(colour.GetPreviewImage());
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->GetPixel(35, 15), EC24(0, 0, 0)); // red fails a green of 128
    EXPECT_EQ(preview->GetPixel(45, 15), EC24(128, 128, 128));
    EXPECT_EQ(preview->GetPixel(5, 5), EC24(200, 30, 20));
}

} // namespace

#include "documents/PkvImgDoc.h"
#include "operations/Operations.h"
#include "support/Images.h"
#include "support/replay/Replay.h"
#include "support/studio/Studio.h"

#include <wx/slider.h>

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

EImageBW8 Halves(uint8_t left, uint8_t right)
{
    return MakeImage(640, 480, [=](int x, int) { return x < 320 ? left : right; });
}

class GainOffsetTest : public testing::Test
{
protected:
    Studio studio{{RegisterOperations}};
    PkvImgDoc& image1 = studio.OpenImage("Image1", Halves(100, 200));
    PkvImgDoc& image2 = studio.NewImage("Image2", 512, 512);
    wxWindow& dialog = studio.Open(WindowKind::GainOffset);
};

TEST_F(GainOffsetTest, RunsFromTheMenuToAScriptThatGivesTheSameImage)
{
    Choose(dialog, "Source Image", "Image1");
    Choose(dialog, "Destination Image", "Image2");
    Type(dialog, "Gain", "1.5");
    Type(dialog, "Offset", "10");
    ASSERT_TRUE(image1.GetPreviewImage());
    EXPECT_TRUE(SamePixels(*image1.GetPreviewImage(), Halves(160, 255)));
    EXPECT_TRUE(SamePixels(*image1.GetImage(), Halves(100, 200)));
    image1.ActivateViewFrame();
    EXPECT_EQ(Screenshot(image1.GetFirstView()->Window()).GetRed(5, 5), 160);

    Click(dialog, "Execute");
    SaveScreenshot("gain-offset");
    EXPECT_TRUE(SamePixels(*image2.GetImage(), Halves(160, 255)));
    EXPECT_TRUE(image2.IsModified() && !image1.IsModified());
    EXPECT_EQ(studio.TimedOperation(), "ZarnImage::GainOffset");
    EXPECT_THAT(studio.Script(), HasSubstr("Image2.SetSize(&Image1);"));
    EXPECT_THAT(studio.Script(), HasSubstr("ZarnImage::GainOffset(&Image1, &Image2, 1.50f, 10.00f);"));

    const Replay replay(studio.Script(), "Keep(Image2);");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_TRUE(replay.KeptImageIs(0, *image2.GetImage()));
}

TEST_F(GainOffsetTest, EditsAndSlidersFollowEachOtherAndExecuteUsesTheText)
{
    const auto typed = [&](const char* field, const char* text) {
        Type(dialog, field, text);
        return TextOf(dialog, field) + " at " + std::to_string(Find<wxSlider>(dialog, field).GetValue());
    };
    EXPECT_EQ(TextOf(dialog, "Gain") + " " + TextOf(dialog, "Offset"), "1.000 0.0");
    EXPECT_EQ(typed("Gain", "5"), "3.000 at 3000");
    EXPECT_EQ(typed("Offset", "-300"), "-255.0 at -255000");
    EXPECT_EQ(typed("Gain", "1.5"), "1.5 at 1500");
    EXPECT_EQ(typed("Gain", "-"), "- at 1500");

    Slide(dialog, "Offset", 12345);
    EXPECT_EQ(Find<wxSlider>(dialog, "Offset").GetValue(), 12345);
    Choose(dialog, "Source Image", "Image1");
    Choose(dialog, "Destination Image", "Image2");
    Click(dialog, "Execute");
    EXPECT_THAT(studio.Script(), HasSubstr("&Image2, 1.50f, 12.30f);"));
}

TEST_F(GainOffsetTest, SameAsSourceWritesOnlyTheCurrentSourceAndEndsThePreview)
{
    Choose(dialog, "Source Image", "Image1");
    SetCheck(dialog, "Same as source image");
    Choose(dialog, "Source Image", "Image2");
    Type(dialog, "Offset", "7");
    Click(dialog, "Execute");

    EXPECT_EQ(image2.GetImageBW8()->GetPixel(5, 5), EBW8(7));
    EXPECT_TRUE(SamePixels(*image1.GetImage(), Halves(100, 200)));
    EXPECT_FALSE(image1.GetPreviewImage() || image2.GetPreviewImage());
    EXPECT_FALSE(Find<wxCheckBox>(dialog, "Preview").IsChecked());
}

TEST_F(GainOffsetTest, PreviewFollowsARoiAndGoesWithTheDialog)
{
    EBaseROI& roi = *image1.AddRoi(*image1.GetImage(), 0, 0, 10, 10, "Roi");
    Type(dialog, "Offset", "-50");
    Choose(dialog, "Source Image", "- Roi (0, 0) (10, 10)");
    roi.SetPlacement(320, 0, 320, 480);
    Type(dialog, "Offset", "-60");
    ASSERT_TRUE(image1.GetPreviewImage());
    EXPECT_TRUE(SamePixels(*image1.GetPreviewImage(), Halves(100, 140)));

    roi.SetPlacement(600, 0, 320, 480); // beyond the image: no preview, and no complaint
    Type(dialog, "Offset", "-70");
    EXPECT_FALSE(image1.GetPreviewImage());

    image1.RemoveRoi(&roi);
    ASSERT_TRUE(image1.GetPreviewImage());
    EXPECT_TRUE(SamePixels(*image1.GetPreviewImage(), Halves(30, 130)));

    Click(dialog, "Close");
    theApp().NotifyImageChanged(&image1);
    EXPECT_FALSE(image1.GetPreviewImage() || dialog.IsShown());
    EXPECT_EQ(&studio.Open(WindowKind::GainOffset), &dialog);
    EXPECT_EQ(TextOf(dialog, "Source Image") + TextOf(dialog, "Offset"), "Image1-70");
}

TEST_F(GainOffsetTest, RefusalsAndFailuresChangeAndRecordNothing)
{
    image1.AddRoi(*image1.GetImage(), 0, 0, 10, 10, "Roi");
    image2.AddRoi(*image2.GetImage(), 0, 0, 10, 10, "Outside")->SetPlacement(510, 0, 10, 10);
    const std::string script = studio.Script();

    Click(dialog, "Execute");
    Choose(dialog, "Source Image", "- Roi (0, 0) (10, 10)");
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(),
                ElementsAre("You must select Source Image 0 !!!", "You must select a Destination Image !!!"));

    // Sizing the first of these to the ROI would wipe the source.
    for (const auto& [destination, error] :
         {std::pair{"Image1", EError_ImageSizeMismatch}, {"- Outside (510, 0) (10, 10)", EError_RoiOutsideImage}})
    {
        Choose(dialog, "Destination Image", destination);
        Click(dialog, "Execute");
        const std::vector<Message> messages = studio.TakeMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, GetErrorText(error));
        EXPECT_EQ(messages[0].caption, "Error while performing ZarnImage::GainOffset !");
    }
    EXPECT_TRUE(SamePixels(*image1.GetImage(), Halves(100, 200)));
    EXPECT_EQ(studio.Script(), script);
    EXPECT_EQ(studio.TimedOperation(), "No Operation");
}

} // namespace

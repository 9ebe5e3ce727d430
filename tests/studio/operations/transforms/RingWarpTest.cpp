#include "core/Zarn.h"
#include "studio/operations/OperationFixture.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::SizeIs;

namespace
{

class RingWarpTest : public OperationTest
{
protected:
    RingWarpTest() { ChooseImages(dialog, "Image1", "Image2"); }

    std::string Ring()
    {
        std::string text;
        for (const char* name : {"Center X", "Center Y", "Min Radius", "Max Radius", "Min Angle", "Max Angle"})
            text += TextOf(dialog, name) + " ";
        return text;
    }

    PkvImgDoc& image1 = studio.OpenImage("Image1", RandomImage(640, 480));
    PkvImgDoc& image2 = studio.NewImage("Image2", 64, 64);
    wxWindow& dialog = studio.Open(WindowKind::RingWarp);
};

TEST_F(RingWarpTest, RecordsTheTablesOnlyWhenTheScriptLacksThem)
{
    EXPECT_EQ(Ring(), "320.0 240.0 60.0 120.0 0.0 180.0 ");
    const std::string warp = "ZarnImage::Warp(&Image1, &Image2, &WarpX, &WarpY);";
    EXPECT_THAT(
        Recorded(dialog),
        ElementsAre(
            "WarpX.SetSize(&Image2);", "WarpY.SetSize(&Image2);",
            "ZarnImage::SetCircleWarp(320.00f, 240.00f, 64, 60.00f, 120.00f, 64, 0.00f, 180.00f, &WarpX, &WarpY);",
            warp));
    EXPECT_TRUE(image2.IsModified());
    EXPECT_THAT(Recorded(dialog), ElementsAre(warp));
    EXPECT_EQ(studio.TimedOperation(), "ZarnImage::Warp");

    EXPECT_EQ(Recorded(dialog, "Resize").at(0), "Image2.SetSize(282, 60);");
    SetCheck(dialog, "Full Circle");
    EXPECT_EQ(Recorded(dialog, "Resize").at(0), "Image2.SetSize(565, 60);");
    Type(dialog, "Center X", "300.25");
    EXPECT_THAT(Recorded(dialog), SizeIs(4));
    EXPECT_EQ(studio.TimedOperation(), "ZarnImage::SetCircleWarp + ZarnImage::Warp");

    const PkvImgDoc& image3 = studio.NewImage("Image3", 100, 20);
    Choose(dialog, "Destination Image", "Image3");
    EXPECT_THAT(Recorded(dialog), SizeIs(4));
    EXPECT_TRUE(Replays({&image2, &image3}));

    studio.Run(Command::ScriptWindowCpp);
    studio.Run(Command::ScriptClear);
    EXPECT_THAT(Recorded(dialog), SizeIs(4));
}

TEST_F(RingWarpTest, TheRingIsDraggedInTheSourceAndFollowsTheAngleUnit)
{
    Drag(image1.GetFirstView()->Window(), {320, 240}, {200, 150});
    EXPECT_EQ(Ring(), "200.0 150.0 60.0 120.0 0.0 180.0 ");
    Zarn::SetAngleUnit(EAngleUnit_Radians);
    theApp().NotifyOptionsChanged();
    EXPECT_EQ(Ring(), "200.0 150.0 60.0 120.0 0.0 3.14 ");
    EXPECT_TRUE(TryFind(dialog, "(Rad)"));

    studio.WillName("Unrolled");
    Click(dialog, "Destination Image new");
    EXPECT_EQ(ImageDocuments().back()->GetImageWidth(), 282);
    image1.ActivateViewFrame();
    SaveScreenshot("ring-warp");

    Choose(dialog, "Source Image", "Unrolled");
    Click(dialog, "Resize"); // would wipe the source
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(GetErrorText(EError_ImageSizeMismatch)));
    Click(dialog, "Close");
    theApp().NotifyImageChanged(&image1);
    EXPECT_FALSE(image1.GetRingWarpMode() || ImageDocuments().back()->GetRingWarpMode());
}

} // namespace

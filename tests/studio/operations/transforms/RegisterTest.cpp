#include "studio/operations/OperationFixture.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;

namespace
{

class RegisterTest : public OperationTest
{
protected:
    RegisterTest() { ChooseImages(dialog, "Image1", "Image2"); }

    std::string Pivots(const std::string& side)
    {
        std::string text;
        for (const char* name : {"X0", "Y0", "X1", "Y1", "X2", "Y2"})
            text += TextOf(dialog, side + " Pivots > " + name) + " ";
        return text;
    }

    EImageBW8 Shifted(int dx, int dy) const
    {
        return MakeImage(640, 480,
                         [&](int x, int y) { return x < dx || y < dy ? EBW8(0) : picture.GetPixel(x - dx, y - dy); });
    }

    EImageBW8 picture = RandomImage(640, 480);
    PkvImgDoc& image1 = studio.OpenImage("Image1", picture);
    PkvImgDoc& image2 = studio.NewImage("Image2", 640, 480);
    wxWindow& dialog = studio.Open(WindowKind::Register);
};

TEST_F(RegisterTest, TypedPivotsShiftTheImageAndReplay)
{
    EXPECT_EQ(Pivots("Source"), "320.0 240.0 560.0 240.0 320.0 60.0 ");
    Type(dialog, "Source Pivots > Y2", "240"); // on one line: no preview, and no complaint
    Click(dialog, "Reset Pivots");
    for (const auto& [name, text] :
         {std::pair{"X0", "330"}, {"Y0", "245"}, {"X1", "570"}, {"Y1", "245"}, {"X2", "330"}, {"Y2", "65"}})
        Type(dialog, std::string("Destination Pivots > ") + name, text);
    EXPECT_TRUE(SamePixels(*image2.GetPreviewImage(), Shifted(10, 5)));
    Click(dialog, "Execute");
    EXPECT_TRUE(SamePixels(*image2.GetImage(), Shifted(10, 5)));
    SaveScreenshot("register");

    Click(dialog, "Two Pivots");
    SetCheck(dialog, "Allow Scaling");
    Choose(dialog, "Interpolation bits", "8");
    Type(dialog, "Destination Pivots > X1", "500.3");
    EXPECT_THAT(Recorded(dialog), ElementsAre(testing::EndsWith("330.00f, 245.00f, 500.30f, 245.00f, 8, true);")));
    EXPECT_TRUE(Replays({&image2}));
}

TEST_F(RegisterTest, DraggedPivotsUpdateTheEditsAndThePreview)
{
    Drag(image2.GetFirstView()->Window(), {324, 56}, {300, 50});
    EXPECT_EQ(Pivots("Destination"), "320.0 240.0 560.0 240.0 300.5 50.5 ");
    EXPECT_FALSE(SamePixels(*image2.GetPreviewImage(), picture));
    Drag(image1.GetFirstView()->Window(), {325, 60}, {10, 10}); // out of reach
    Drag(image1.GetFirstView()->Window(), {320, 60}, {300, 50});
    EXPECT_TRUE(SamePixels(*image2.GetPreviewImage(), picture));

    image1.AddRoi(*image1.GetImage(), 100, 20, 101, 51, "Roi");
    Pump();
    Choose(dialog, "Source Image", "- Roi (100, 20) (101, 51)");
    Click(dialog, "Reset Pivots");
    Drag(image1.GetFirstView()->Window(), {150, 45}, {110, 30});
    EXPECT_EQ(Pivots("Source"), "10.5 10.5 87.5 25.0 50.0 6.2 ");
}

TEST_F(RegisterTest, PairsOnlyTwoDocumentsOfOneTypeAndCleansUpBehindItself)
{
    studio.NewImage("Color1", 8, 8, ImageType::Color);
    PkvImgDoc& image3 = studio.NewImage("Image3", 8, 8);
    PkvImgDoc& image4 = studio.NewImage("Image4", 8, 8);
    for (const char* refused : {"Image2", "Color1"})
        Choose(dialog, "Source Image", refused);
    EXPECT_EQ(TextOf(dialog, "Source Image"), "Image1");

    theApp().Documents().Close(image1);
    EXPECT_EQ(TextOf(dialog, "Source Image"), "Image3");
    Choose(dialog, "Destination Image", "Image4");
    EXPECT_TRUE(image3.GetRegisterPointsMode() && image4.GetRegisterPreview() && !image2.GetPreviewImage());

    Click(dialog, "Close");
    theApp().Documents().Close(image4);
    EXPECT_FALSE(image3.GetRegisterPointsMode() || image2.GetPreviewImage());
    studio.Open(WindowKind::Register);
    EXPECT_TRUE(image3.GetRegisterPointsMode() && image2.GetPreviewImage());

    studio.WillRunDialog([](wxDialog& naming) {
        Click(naming, "Color");
        Click(naming, "OK");
    });
    Click(dialog, "Source Image new");
    EXPECT_EQ(TextOf(dialog, "Destination Image"), "");
    EXPECT_FALSE(image2.GetPreviewImage());
}

} // namespace

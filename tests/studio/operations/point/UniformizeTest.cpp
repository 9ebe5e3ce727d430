#include "documents/PkvVectorDoc.h"
#include "studio/operations/OperationFixture.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;

namespace
{

class UniformizeTest : public OperationTest
{
protected:
    int Result()
    {
        Click(dialog, "Execute");
        return result.GetImageBW8()->GetPixel(39, 29).Value;
    }

    PkvImgDoc& source = studio.OpenImage("Source", Uniform(EBW8(100)));
    PkvImgDoc& light = studio.OpenImage("Light1", Uniform(EBW8(200)));
    PkvImgDoc& dark = studio.OpenImage("Dark1", Uniform(EBW8(20)));
    PkvImgDoc& result = studio.NewImage("Result", 16, 16);
    wxWindow& dialog = studio.Open(WindowKind::Uniformize);
};

TEST_F(UniformizeTest, OneOrTwoReferenceImagesReplay)
{
    const OtherScripts scripts;
    ChooseImages(dialog, "Source", "Result");
    Choose(dialog, "Light Reference", "Light1");
    EXPECT_EQ(Result(), 127);
    SetCheck(dialog, "Multiplicative", false);
    EXPECT_EQ(Result(), 155);
    EXPECT_THAT(studio.Script(), testing::HasSubstr("(&Source, EBW8(255), &Light1, &Result, false);"));
    SetCheck(dialog, "Two Reference Images");
    Choose(dialog, "Dark Reference", "Dark1");
    EXPECT_EQ(Result(), 113);
    EXPECT_TRUE(Replays({&result}));
    EXPECT_THAT(scripts.basic.GetText(), testing::ContainsRegex("UniformizeTwoLevels2D.*lightBW8.*darkBW8"));
    SaveScreenshot("uniformize");

    Type(dialog, "Dark > Gray Scale", "");
    EXPECT_FALSE(IsEnabled(dialog, "Execute"));
}

TEST_F(UniformizeTest, AColourVectorServesUntilItCloses)
{
    PkvImgDoc& color = studio.OpenImage("Color1", Uniform(EC24(100, 100, 100)));
    ChooseImages(dialog, "Color1", "Color1");
    ClickWithPointer(Find(dialog, "Light Vector"));
    ASSERT_TRUE(WaitUntil([&] { return IsEnabled(dialog, "Light Vector"); }));
    studio.WillName("Profile");
    Click(dialog, "Light Vector new");
    PkvVectorDoc& vector = *VectorDocuments().at(0);
    for (int x = 0; x < 40; ++x)
        vector.GetVector<EC24Vector>()->AddElement(EC24(255, 205, 155));
    SetCheck(dialog, "Multiplicative", false);
    EXPECT_THAT(Recorded(dialog),
                ElementsAre("ZarnImage::Uniformize(&Color1, EC24(255,255,255), &Profile, &Color1, false);"));
    EXPECT_TRUE(SamePixels(*color.GetImage(), Uniform(EC24(100, 150, 200))));

    studio.NewVector("Path", VectorType_Path);
    EXPECT_THAT(ItemsOf(dialog, "Light Vector"), ElementsAre("Profile"));
    theApp().Documents().Close(vector);
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("Image and vector must be of same pixel type!!!"));
}

TEST_F(UniformizeTest, RefusalsComeInOrderAndBeforeAnyResizing)
{
    studio.NewImage("Color1", 40, 30, ImageType::Color);
    const auto refusal = [this] {
        Click(dialog, "Execute");
        return studio.TakeMessageTexts().at(0);
    };
    Choose(dialog, "Source Image", "Source");
    EXPECT_EQ(refusal(), "You must select Source Image 1 !!!");
    Choose(dialog, "Destination Image", "Result");
    Choose(dialog, "Light Reference", "Result");
    EXPECT_EQ(refusal(), GetErrorText(EError_ImageSizeMismatch));
    SetCheck(dialog, "Two Reference Images");
    EXPECT_EQ(refusal(), "You must select Source Image 2 !!!");
    Choose(dialog, "Dark Reference", "Color1");
    EXPECT_EQ(refusal(), "All the image must be of same type !");
    Click(dialog, "Dark Reference > Vector");
    EXPECT_EQ(refusal(), "You must select references of the same type !!!");
    Click(dialog, "Light Reference > Vector");
    EXPECT_EQ(refusal(), "You must select a vector for the Light Reference !!!");
    EXPECT_EQ(result.GetImageWidth(), 16);
}

} // namespace

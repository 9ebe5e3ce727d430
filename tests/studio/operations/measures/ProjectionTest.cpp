#include "documents/PkvVectorDoc.h"
#include "studio/operations/OperationFixture.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

class ProjectionTest : public OperationTest
{
protected:
    ProjectionTest() { Choose(dialog, "Source Image", "Image1"); }

    const EImageBW8 picture = RandomImage(640, 480);
    PkvImgDoc& image = studio.OpenImage("Image1", picture);
    wxWindow& dialog = studio.Open(WindowKind::Projection);
};

TEST_F(ProjectionTest, ARowProjectionSumsEachColumn)
{
    PkvVectorDoc& sums = studio.NewVector("Sums", VectorType_BW32);
    Choose(dialog, "Destination Vector", "Sums");
    const OtherScripts scripts;
    EXPECT_THAT(Recorded(dialog), ElementsAre("ZarnImage::ProjectOnARow(&Image1, &Sums);"));
    EXPECT_THAT(scripts.basic.GetText(), HasSubstr("ProjectOnARowBW8ToBW32"));
    EXPECT_EQ(studio.TimedOperation(), "ZarnImage::ProjectOnARow");

    const EBW32Vector& result = *sums.GetVector<EBW32Vector>();
    ASSERT_EQ(result.GetNumElements(), 640);
    for (int x = 0; x < 640; ++x)
    {
        uint32_t sum = 0;
        for (int y = 0; y < 480; ++y)
            sum += picture.GetPixel(x, y).Value;
        ASSERT_EQ(result.GetElement(x).Value, sum) << x;
    }
    EXPECT_TRUE(image.GetProjectionMode());
    EXPECT_THAT(sums.GetTitle(), HasSubstr("(640 elements)"));
    SaveScreenshot("projection");

    const Replay replay(studio.Script(), "Print(Sums.GetNumElements(), Sums.GetElement(17).Value);");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_THAT(replay.Numbers(), ElementsAre(640, result.GetElement(17).Value));

    Click(dialog, "column");
    EXPECT_THAT(Recorded(dialog), ElementsAre("ZarnImage::ProjectOnAColumn(&Image1, &Sums);"));
    EXPECT_EQ(result.GetNumElements(), 480);
}

TEST_F(ProjectionTest, TheVectorTypeMustSuitTheSource)
{
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("You must select a destination vector !!!"));
    PkvVectorDoc& colors = studio.NewVector("Colors", VectorType_C24);
    Choose(dialog, "Destination Vector", "Colors");
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("You must select a vector of type EBW8 or EBW32 !!!"));
    EXPECT_FALSE(image.GetProjectionMode());

    PkvImgDoc& color = studio.OpenImage("Color1", Uniform(EC24(10, 20, 30)));
    studio.NewVector("Levels", VectorType_BW8);
    Choose(dialog, "Source Image", "Color1");
    Choose(dialog, "Destination Vector", "Levels");
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("You must select a vector of type EC24 !!!"));
    Choose(dialog, "Destination Vector", "Colors");
    Click(dialog, "Execute");
    EXPECT_EQ(colors.GetVector<EC24Vector>()->GetElement(39), EC24(10, 20, 30));

    // A closed source gives way to a grey image, and a closed vector to the newest one left.
    theApp().Documents().Close(color);
    EXPECT_EQ(TextOf(dialog, "Source Image"), "Image1");
    theApp().Documents().Close(colors);
    EXPECT_EQ(TextOf(dialog, "Destination Vector"), "Levels");
}

} // namespace

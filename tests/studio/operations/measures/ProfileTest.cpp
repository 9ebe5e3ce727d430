#include "documents/PkvVectorDoc.h"
#include "studio/operations/OperationFixture.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

class ProfileTest : public OperationTest
{
protected:
    std::string Segment()
    {
        std::string text;
        for (const char* name : {"Start X", "Start Y", "End X", "End Y"})
            text += TextOf(dialog, name) + " ";
        return text;
    }

    /// Whether the vector holds the levels of the row from x = first to last.
    testing::AssertionResult HoldsRow(int first, int last, int y) const
    {
        const EBW8Vector& levels = *vector.GetVector<EBW8Vector>();
        if (levels.GetNumElements() != last - first + 1)
            return testing::AssertionFailure() << levels.GetNumElements() << " elements";
        for (int x = first; x <= last; ++x)
            if (levels.GetElement(x - first) != picture.GetPixel(x, y))
                return testing::AssertionFailure() << "at x = " << x;
        return testing::AssertionSuccess();
    }

    const EImageBW8 picture = RandomImage(640, 480);
    PkvImgDoc& image = studio.OpenImage("Image1", picture);
    PkvVectorDoc& vector = studio.NewVector("Levels", VectorType_BW8);
    wxWindow& dialog = studio.Open(WindowKind::Profile);
};

TEST_F(ProfileTest, TheSegmentSpansTheMiddleRowAndFollowsADraggedEnd)
{
    Choose(dialog, "Destination Vector", "Levels");
    Choose(dialog, "Source Image", "Image1");
    EXPECT_EQ(Segment(), "160 240 480 240 ");
    EXPECT_TRUE(HoldsRow(160, 480, 240));
    EXPECT_THAT(vector.GetTitle(), HasSubstr("(321 elements)"));
    EXPECT_TRUE(image.GetProfileMode());
    SaveScreenshot("profile");

    Drag(image.GetFirstView()->Window(), {480, 240}, {600, 240});
    EXPECT_EQ(Segment(), "160 240 600 240 ");
    EXPECT_TRUE(HoldsRow(160, 600, 240));

    // A typed X beyond the source becomes its last column.
    Type(dialog, "Start X", "700");
    EXPECT_EQ(TextOf(dialog, "Start X"), "639");
    EXPECT_EQ(vector.GetVector<EBW8Vector>()->GetNumElements(), 40);

    const OtherScripts scripts;
    Type(dialog, "Start X", "0");
    EXPECT_THAT(Recorded(dialog), ElementsAre("ZarnImage::ImageToLineSegment(&Image1, &Levels, 0, 240, 600, 240);"));
    EXPECT_THAT(scripts.basic.GetText(), HasSubstr("ImageToLineSegmentBW8"));
    const Replay replay(studio.Script(),
                        "for (int i = 0; i < Levels.GetNumElements(); ++i) Print(Levels.GetElement(i).Value);");
    ASSERT_TRUE(replay.Succeeded());
    std::vector<double> row;
    for (int x = 0; x <= 600; ++x)
        row.push_back(picture.GetPixel(x, 240).Value);
    EXPECT_EQ(replay.Numbers(), row);

    Click(dialog, "Close");
    EXPECT_FALSE(image.GetProfileMode());
    theApp().Documents().Close(studio.NewImage("Other", 8, 8));
    EXPECT_FALSE(image.GetProfileMode());
}

// The view shows the whole image, and the operation reads the ROI.
TEST_F(ProfileTest, ARoiSourceTakesItsOwnCoordinates)
{
    image.AddRoi(*image.GetImage(), 100, 50, 11, 5, "Roi");
    Pump();
    Choose(dialog, "Destination Vector", "Levels");
    Choose(dialog, "Source Image", "- Roi (100, 50) (11, 5)");
    EXPECT_EQ(Segment(), "2 2 6 2 ");
    EXPECT_TRUE(HoldsRow(102, 106, 52));

    Drag(image.GetFirstView()->Window(), {106, 52}, {300, 300});
    EXPECT_EQ(Segment(), "2 2 10 4 ");
    EXPECT_EQ(vector.GetVector<EBW8Vector>()->GetNumElements(), 9);
}

TEST_F(ProfileTest, TheVectorMustHaveThePixelTypeOfTheSource)
{
    Choose(dialog, "Source Image", "Image1");
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("You must select a destination vector !!!"));

    studio.OpenImage("Color1", Uniform(EC24(10, 20, 30)));
    Choose(dialog, "Source Image", "Color1");
    Choose(dialog, "Destination Vector", "Levels");
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("Image and vector must be of same pixel type!!!"));
    EXPECT_EQ(vector.GetVector<EBW8Vector>()->GetNumElements(), 0);

    studio.WillName("Colors");
    Click(dialog, "Destination Vector new");
    PkvVectorDoc& colors = *VectorDocuments().back();
    EXPECT_EQ(colors.GetVectorType(), VectorType_C24);
    EXPECT_EQ(colors.GetVector<EC24Vector>()->GetNumElements(), 21);
    EXPECT_EQ(colors.GetVector<EC24Vector>()->GetElement(0), EC24(10, 20, 30));

    theApp().Documents().Close(colors);
    EXPECT_THAT(ItemsOf(dialog, "Destination Vector"), ElementsAre("Levels"));
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("Image and vector must be of same pixel type!!!"));
}

} // namespace

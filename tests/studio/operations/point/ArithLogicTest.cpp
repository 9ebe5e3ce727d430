#include "operations/point/ArithLogicTable.h"
#include "studio/operations/OperationFixture.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

TEST(ArithLogicTable, TheLibraryRunsEveryAcceptedCombination)
{
    EImageBW8 grey = RandomImage(8, 8), greyResult(8, 8);
    EImageC24 color = RandomImage<EC24>(8, 8), colorResult(8, 8);
    const std::vector<ArithLogicOperand> sources{{}, EBW8(3), EC24(1, 2, 3), &grey, &color};
    const std::vector<ArithLogicOperand> destinations{&greyResult, &colorResult};
    int accepted = 0;
    for (const ArithLogicOperation& operation : ArithLogicOperations())
        for (const auto& first : sources)
            for (const auto& second : sources)
                for (const auto& destination : destinations)
                    if (const ArithLogicCall call{operation, first, second, destination}; call.IsAccepted())
                    {
                        ++accepted;
                        EXPECT_EQ(ErrorOf([&] { call.Run(); }), EError_Ok)
                            << operation.label << " as " << call.BasicName();
                    }
    // Copy, Invert, the shifts, the logical ones, the two Set, the 21 arithmetic ones, Overlay
    EXPECT_EQ(accepted, 5 + 3 + 2 * 2 + 3 * 4 + 2 * 3 + 21 * 8 + 4);
}

class ArithLogicTest : public OperationTest
{
protected:
    void Pick(const char* operation, const char* source0, const char* destination)
    {
        Choose(dialog, "Operation", operation);
        Choose(dialog, "Source Image 0", source0);
        Choose(dialog, "Destination Image", destination);
    }

    PkvImgDoc& image1 = studio.OpenImage("Image1", Uniform(EBW8(100)));
    PkvImgDoc& image2 = studio.OpenImage("Image2", Uniform(EBW8(9), 16, 16));
    PkvImgDoc& color = studio.OpenImage("Color1", Uniform(EC24(1, 2, 3)));
    wxWindow& dialog = studio.Open(WindowKind::ArithLogic);
};

TEST_F(ArithLogicTest, ConstantsAndAnOverlayInPlaceReplay)
{
    const OtherScripts scripts;
    Pick("Subtract", "Image1", "Image2");
    ClickAt(Find<wxTextCtrl>(dialog, "Source 1 > Gray threshold value"), {5, 5});
    Type(dialog, "Source 1 > Gray threshold value", "30");
    EXPECT_THAT(Recorded(dialog),
                ElementsAre("Image2.SetSize(&Image1);",
                            "ZarnImage::Oper(EArithmeticLogicOperation_Subtract, &Image1, EBW8(30), &Image2);"));
    EXPECT_TRUE(SamePixels(*image2.GetImage(), Uniform(EBW8(70))));
    SaveScreenshot("arithmetic");

    Choose(dialog, "Operation", "Overlay");
    SetCheck(dialog, "0");
    Choose(dialog, "Source Image 0", "Color1");
    Choose(dialog, "Source Image 1", "Image2");
    EXPECT_THAT(Recorded(dialog), ElementsAre("ZarnImage::Oper(EArithmeticLogicOperation_Overlay, &Image2, &Color1);"));

    Choose(dialog, "Operation", "Add");
    Click(dialog, "Source 0 > Constant");
    Click(dialog, "Source 0 > Color");
    Type(dialog, "Source 0 > Red Threshold value", "300");
    Choose(dialog, "Source Image 1", "Color1");
    Click(dialog, "Execute");
    EXPECT_TRUE(SamePixels(*color.GetImage(), Uniform(EC24(255, 70, 70))));
    EXPECT_TRUE(Replays({&image2, &color}));
    EXPECT_THAT(scripts.basic.GetText(), testing::ContainsRegex("OperImagePixel.*OperImage[ (].*OperPixelImage"));
}

TEST_F(ArithLogicTest, RefusalsLeaveTheDestinationAlone)
{
    Pick("Invert", "Color1", "Image2");
    EXPECT_THAT(Recorded(dialog), IsEmpty());

    Pick("Add", "Image1", "Image2");
    Click(dialog, "Execute");
    Choose(dialog, "Source Image 1", "Image2"); // which the resizing would wipe
    Click(dialog, "Execute");

    Click(dialog, "Source 0 > Constant");
    Type(dialog, "Source 0 > Gray threshold value", "");
    Choose(dialog, "Operation", "Invert");
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(),
                ElementsAre("The color type of operands and/or result are not compatible.",
                            "You must select Source Image 1 !!!", GetErrorText(EError_ImageSizeMismatch),
                            "You must give a Src1 gray Const value!\n"));
    EXPECT_TRUE(SamePixels(*image2.GetImage(), Uniform(EBW8(9), 16, 16)));
}

TEST_F(ArithLogicTest, SetZeroBlackensOnlyAResizedDestination)
{
    Pick("Set Zero", "Image1", "Image2");
    Click(dialog, "Source 1 > Constant");
    EXPECT_THAT(Recorded(dialog),
                testing::Contains("ZarnImage::Oper(EArithmeticLogicOperation_Copy, EBW8(0), &Image2);"));
    EXPECT_TRUE(SamePixels(*image2.GetImage(), Uniform(EBW8(0))));
    EXPECT_EQ(Recorded(dialog).size(), 1u);
}

TEST_F(ArithLogicTest, ControlsFollowTheOperation)
{
    EXPECT_FALSE(IsEnabled(dialog, "1") || IsEnabled(dialog, "Source 1 > Constant"));
    Choose(dialog, "Operation", "Shift Left");
    EXPECT_TRUE(Find<wxRadioButton>(dialog, "Source 1 > Constant").GetValue());

    Choose(dialog, "Operation", "Add");
    SetCheck(dialog, "0");
    Click(dialog, "Source 0 > Constant");
    EXPECT_FALSE(Find<wxCheckBox>(dialog, "0").IsChecked());
    EXPECT_TRUE(IsEnabled(dialog, "Destination Image new"));

    studio.WillName("Made");
    ClickWithPointer(Find(dialog, "Source Image 1 new"));
    ASSERT_TRUE(WaitUntil([&] { return Find<wxChoice>(dialog, "Source Image 1").GetStringSelection() == "Made"; }));
    EXPECT_TRUE(Find<wxRadioButton>(dialog, "Source Image 1").GetValue());

    for (const char* control : {"Execute", "Source 1 > Blue Threshold value"})
    {
        Find(dialog, control).SetFocus();
        ASSERT_TRUE(WaitUntil([&] { return static_cast<wxDialog&>(dialog).IsActive(); }));
    }
    EXPECT_TRUE(WaitUntil([&] { return Find<wxRadioButton>(dialog, "Source 1 > Color").GetValue(); }));
}

} // namespace

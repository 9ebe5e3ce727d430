#include "core/Zarn.h"
#include "documents/PkvKrnlDoc.h"
#include "imaging/filters/Convolution.h"
#include "imaging/point/GreyLevels.h"
#include "imaging/transforms/Resampling.h"
#include "operations/filters/PkvEImgScaleRotateDlg.h"
#include "platform/StudioApp.h"
#include "studio/operations/OperationFixture.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

EImageBW8 Gradient(int width = 640, int height = 480)
{
    return MakeImage(width, height, [](int x, int y) { return static_cast<uint8_t>((x * 7 + y * 3) % 256); });
}

class ConvolutionTest : public OperationTest
{
protected:
    PkvImgDoc& image1 = studio.OpenImage("Image1", Gradient());
    PkvImgDoc& image2 = studio.NewImage("Image2", 512, 512);
    wxWindow& dialog = studio.Open(WindowKind::Convolution);
};

TEST_F(ConvolutionTest, ResizesTheDestinationAndRecordsTheHalfSizes)
{
    ChooseImages(dialog, "Image1", "Image2");
    EXPECT_EQ(TextOf(dialog, "Predefined kernels list"), "Uniform3x3");
    EXPECT_EQ(TextOf(dialog, "Half Width"), "");
    EXPECT_THAT(Recorded(dialog),
                ElementsAre("Image2.SetSize(&Image1);", "ZarnImage::ConvolUniform(&Image1, &Image2, 1);"));
    EImageBW8 expected(640, 480);
    ZarnImage::ConvolUniform(image1.GetImageBW8(), &expected, 1);
    EXPECT_TRUE(SamePixels(*image2.GetImage(), expected));

    Choose(dialog, "Predefined kernels list", "Uniform");
    EXPECT_EQ(TextOf(dialog, "Half Width"), "1");
    Click(dialog, "Rectangle");
    Type(dialog, "Half Width", "2");
    Type(dialog, "Half Height", "3");
    EXPECT_THAT(Recorded(dialog), ElementsAre("ZarnImage::ConvolUniform(&Image1, &Image2, 2, 3);"));
    ZarnImage::ConvolUniform(image1.GetImageBW8(), &expected, 2, 3);
    EXPECT_TRUE(SamePixels(*image2.GetImage(), expected));

    Choose(dialog, "Predefined kernels list", "Roberts");
    EXPECT_FALSE(IsEnabled(dialog, "View"));
    EXPECT_THAT(Recorded(dialog), ElementsAre("ZarnImage::ConvolRoberts(&Image1, &Image2);"));
    SaveScreenshot("convolution");
    EXPECT_TRUE(Replays({&image2}));
}

TEST_F(ConvolutionTest, APredefinedKernelOnShowHoldsTheDialogUntilItsWindowCloses)
{
    Choose(dialog, "Predefined kernels list", "SobelX");
    Click(dialog, "View");
    const std::vector<PkvKrnlDoc*> shown = theApp().Documents().List<PkvKrnlDoc>(TemplateKind::Kernel);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->GetName(), "SobelX");
    EXPECT_TRUE(shown[0]->IsPredefined());
    EXPECT_FALSE(IsEnabled(dialog, "Execute") || IsEnabled(dialog, "View"));

    theApp().Documents().Close(*shown[0]);
    EXPECT_TRUE(IsEnabled(dialog, "Execute") && IsEnabled(dialog, "View"));

    // Closing the dialog closes such windows.
    Click(dialog, "View");
    Click(dialog, "Close");
    EXPECT_TRUE(theApp().Documents().List<PkvKrnlDoc>(TemplateKind::Kernel).empty());

    // One left open when the studio closes outlives the dialog.
    studio.Open(WindowKind::Convolution);
    Click(dialog, "View");
    theApp().Windows().DestroyAll();
    theApp().Documents().CloseAll();
}

TEST_F(ConvolutionTest, AUserKernelIsAppliedAsItsWindowSaysAndFollowsTheKernelList)
{
    ChooseImages(dialog, "Image1", "Image2");
    studio.WillName("Kernel1");
    Click(dialog, "New user kernel");
    studio.WillName("Kernel2");
    Click(dialog, "New user kernel");
    EXPECT_EQ(TextOf(dialog, "User defined kernels list"), "Kernel2");
    ASSERT_EQ(KernelDocuments().size(), 2u);
    PkvKrnlDoc& second = *KernelDocuments()[1];
    wxWindow& form = second.GetFirstView()->Window();
    Type(form, "Row 1, column 1", "0.5");
    SetCheck(form, "Symmetric");
    Click(form, "Apply");

    EXPECT_THAT(Recorded(dialog), ElementsAre("Image2.SetSize(&Image1);",
                                              "ZarnImage::ConvolSymmetricKernel(&Image1, &Image2, &Kernel2);"));
    EImageBW8 expected(640, 480);
    ZarnImage::ConvolKernel(image1.GetImageBW8(), &expected, &second.GetKernel());
    EXPECT_TRUE(SamePixels(*image2.GetImage(), expected));
    EXPECT_TRUE(Replays({&image2}));

    theApp().Documents().Close(second);
    EXPECT_EQ(TextOf(dialog, "User defined kernels list"), "Kernel1");
    theApp().Documents().Close(*KernelDocuments()[0]);
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("You must select a kernel for convolution !!!"));
}

TEST_F(ConvolutionTest, AKernelMadeFromTheMenuIsOfferedAtOnce)
{
    ChooseImages(dialog, "Image1", "Image1");
    studio.WillName("Kernel1");
    ASSERT_NE(theApp().NewKernel(), nullptr);
    Choose(dialog, "User defined kernels list", "Kernel1");
    EXPECT_THAT(Recorded(dialog), ElementsAre("ZarnImage::ConvolKernel(&Image1, &Image1, &Kernel1);"));
}

TEST_F(ConvolutionTest, RefusesMixedTypesAndAMissingKernelBeforeItResizes)
{
    studio.NewImage("Colour", 64, 64, ImageType::Color);
    ChooseImages(dialog, "Image1", "Colour");
    Click(dialog, "Execute");
    Choose(dialog, "Destination Image", "Image2");
    Click(dialog, "User defined kernels");
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("Source and destination image must be of same type !",
                                                       "You must select a kernel for convolution !!!"));
    EXPECT_EQ(image2.GetImageWidth(), 512);
    EXPECT_THAT(studio.Script(), testing::Not(HasSubstr("SetSize(&")));
}

class MorphologyTest : public OperationTest
{
protected:
    PkvImgDoc& dot = studio.OpenImage("Dot", MakeImage(9, 5, [](int x, int y) { return x == 4 && y == 2 ? 255 : 0; }));
    PkvImgDoc& result = studio.NewImage("Result", 9, 5);
    wxWindow& dialog = studio.Open(WindowKind::Morphology);
};

TEST_F(MorphologyTest, BoxesAndDisksTakeTheirSizesAndRecordThem)
{
    ChooseImages(dialog, "Dot", "Result");
    EXPECT_EQ(TextOf(dialog, "Half Width") + "|" + TextOf(dialog, "Half Height"), "1|");
    Click(dialog, "Rectangle");
    Type(dialog, "Half Width", "2");
    Type(dialog, "Half Height", "0");
    EXPECT_THAT(Recorded(dialog), ElementsAre("ZarnImage::DilateBox(&Dot, &Result, 2, 0);"));
    EXPECT_TRUE(SamePixels(*result.GetImage(),
                           MakeImage(9, 5, [](int x, int y) { return y == 2 && x >= 2 && x <= 6 ? 255 : 0; })));

    Click(dialog, "Circle");
    Click(dialog, "Erode");
    EXPECT_THAT(Recorded(dialog), ElementsAre("ZarnImage::ErodeDisk(&Dot, &Result, 2);"));

    // The median locks the sizes, and the next operation gets them back.
    Click(dialog, "Median 3x3");
    EXPECT_EQ(TextOf(dialog, "Half Width"), "");
    EXPECT_FALSE(IsEnabled(dialog, "Circle"));
    EXPECT_THAT(Recorded(dialog), ElementsAre("ZarnImage::Median(&Dot, &Result);"));
    Click(dialog, "Open");
    SaveScreenshot("morphology");
    EXPECT_EQ(TextOf(dialog, "Half Width"), "2");
    EXPECT_THAT(Recorded(dialog), ElementsAre("ZarnImage::OpenBox(&Dot, &Result, 2);"));
    EXPECT_TRUE(Replays({&result}));
}

TEST_F(MorphologyTest, SameAsSourceFollowsTheSourceAndATopHatMovesTheDestinationOff)
{
    PkvImgDoc& other = studio.OpenImage("Other", MakeImage(9, 5, [](int x, int) { return x * 20; }));
    Choose(dialog, "Source Image", "Dot");
    SetCheck(dialog, "Same as source image");
    Choose(dialog, "Source Image", "Other");
    Click(dialog, "Execute");
    EXPECT_EQ(other.GetImageBW8()->GetPixel(0, 0), EBW8(20)); // dilated in place
    EXPECT_EQ(dot.GetImageBW8()->GetPixel(4, 2), EBW8(255));
    EXPECT_EQ(dot.GetImageBW8()->GetPixel(3, 2), EBW8(0));

    Click(dialog, "White Top Hat");
    EXPECT_FALSE(Find<wxCheckBox>(dialog, "Same as source image").IsChecked());
    EXPECT_FALSE(IsEnabled(dialog, "Same as source image"));
    EXPECT_NE(TextOf(dialog, "Destination Image"), "Other");
    Click(dialog, "Dilate");
    EXPECT_TRUE(IsEnabled(dialog, "Same as source image"));
}

TEST_F(MorphologyTest, ATopHatInPlaceReportsTheLibrarysRefusal)
{
    theApp().Documents().Close(result);
    Choose(dialog, "Source Image", "Dot");
    SetCheck(dialog, "Same as source image");
    Click(dialog, "Black Top Hat");
    EXPECT_EQ(TextOf(dialog, "Destination Image"), "Dot"); // no other grey image to move to
    Click(dialog, "Execute");
    const std::vector<Message> messages = studio.TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Not a valid image - Check image contents");
    EXPECT_EQ(messages[0].caption, "Error while performing ZarnImage::BlackTopHatBox !");
    EXPECT_EQ(dot.GetImageBW8()->GetPixel(4, 2), EBW8(255));
}

TEST_F(MorphologyTest, EqualizeSpreadsTwoLevels)
{
    PkvImgDoc& halves = studio.OpenImage("Halves", MakeImage(64, 16, [](int x, int) { return x < 32 ? 10 : 200; }));
    wxWindow& equalize = studio.Open(WindowKind::Equalize);
    Click(equalize, "Execute");
    ChooseImages(equalize, "Halves", "Result");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("You must select Source Image 0 !!!"));
    EXPECT_THAT(Recorded(equalize), ElementsAre("Result.SetSize(&Halves);", "ZarnImage::Equalize(&Halves, &Result);"));
    EXPECT_TRUE(SamePixels(*result.GetImage(), MakeImage(64, 16, [](int x, int) { return x < 32 ? 0 : 127; })));
    SaveScreenshot("equalize");
    EXPECT_TRUE(Replays({&result, &halves}));
}

class ScaleRotateTest : public OperationTest
{
protected:
    PkvImgDoc& image1 = studio.OpenImage("Image1", Gradient());
    PkvImgDoc& image2 = studio.NewImage("Image2", 320, 240);
    PkvEImgScaleRotateDlg& dialog = studio.Open<PkvEImgScaleRotateDlg>(WindowKind::ScaleRotate);

    std::string Values()
    {
        std::string values;
        for (const char* field : {"Source pivot X", "Source pivot Y", "Destination pivot X", "Destination pivot Y",
                                  "Scale X", "Scale Y", "Angle"})
            values += TextOf(dialog, field) + " ";
        return values;
    }
};

TEST_F(ScaleRotateTest, PreviewsDragsAndExecutesWithoutResizing)
{
    ChooseImages(dialog, "Image1", "Image2");
    EXPECT_EQ(Values(), "320.0 240.0 160.0 120.0 1.000 1.000 0.000 ");
    ASSERT_TRUE(image2.GetPreviewImage());
    EXPECT_TRUE(image1.GetScaleRotateMode());

    // At 1:1 the view's client points are the destination's pixels.
    Click(dialog, "Rotate");
    image2.ActivateViewFrame();
    Drag(image2.GetFirstView()->Window(), {260, 120}, {160, 20});
    EXPECT_EQ(TextOf(dialog, "Angle"), "90.000");
    EXPECT_EQ(TextOf(dialog, "Scale X"), "1.000");

    // A press on the pivot gives no direction: the values stay.
    Click(dialog, "Scale and rotate");
    dialog.BeginDrag();
    dialog.Drag(160, 120, 200, 120);
    EXPECT_EQ(Values(), "320.0 240.0 160.0 120.0 1.000 1.000 90.000 ");

    // The source pivot moves by the drag in the source's view.
    Click(dialog, "Move source pivot");
    image1.ActivateViewFrame();
    Drag(image1.GetFirstView()->Window(), {100, 100}, {110, 95});
    EXPECT_EQ(TextOf(dialog, "Source pivot X") + " " + TextOf(dialog, "Source pivot Y"), "330.0 235.0");
    Click(dialog, "Reset values");
    EXPECT_EQ(Values(), "320.0 240.0 160.0 120.0 1.000 1.000 0.000 ");
    Click(dialog, "Rotate");
    Type(dialog, "Angle", "90");

    Click(dialog, "Scale");
    Type(dialog, "Scale X", "2");
    EXPECT_EQ(TextOf(dialog, "Scale Y"), "2.000");

    EImageBW8 preview(320, 240);
    ZarnImage::ScaleRotate(image1.GetImageBW8(), 320, 240, 160, 120, 2, 2, 90, &preview);
    EXPECT_TRUE(SamePixels(*image2.GetPreviewImage(), preview));
    SaveScreenshot("scale-rotate");
    const std::vector<std::string> recorded = Recorded(dialog);
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_THAT(recorded[0], HasSubstr("ZarnImage::ScaleRotate(&Image1, 320.00f, 240.00f, 160.00f, 120.00f"));
    EXPECT_EQ(image2.GetImageWidth(), 320);
    EXPECT_TRUE(SamePixels(*image2.GetImage(), preview));
    EXPECT_TRUE(Replays({&image2}));

    Click(dialog, "Close");
    EXPECT_FALSE(image2.GetPreviewImage() || image1.GetScaleRotateMode());
}

TEST_F(ScaleRotateTest, RefusesItsSourceAsDestinationAndFollowsTheAngleUnit)
{
    // A pivot in a ROI is drawn at its place in the whole image.
    image1.AddRoi(*image1.GetImage(), 40, 30, 20, 20, "Roi");
    Pump();
    Choose(dialog, "Source Image", "- Roi (40, 30) (20, 20)");
    Choose(dialog, "Destination Image", "Image2");
    EXPECT_EQ(TextOf(dialog, "Source pivot X") + " " + TextOf(dialog, "Source pivot Y"), "10.0 10.0");
    image1.ActivateViewFrame();
    const wxImage view = Screenshot(image1.GetFirstView()->Window());
    EXPECT_EQ(view.GetRed(50, 40) + view.GetGreen(50, 40) * 256, 255);

    Choose(dialog, "Source Image", "Image1");
    Choose(dialog, "Destination Image", "Image1");
    EXPECT_EQ(TextOf(dialog, "Destination Image"), "Image2");

    Zarn::SetAngleUnit(EAngleUnit_Radians);
    theApp().NotifyOptionsChanged();
    Zarn::SetAngleUnit(EAngleUnit_Degrees);
    EXPECT_TRUE(TryFind<wxWindow>(dialog, "Angle (Rad)"));
}

} // namespace

#include "shell/kit/ZarnDialog.h"

#include "shell/kit/Thumbnail.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using testing::ElementsAre;

namespace
{

/// Takes grey or colour images, and a grey reference.
struct ProbeDialog : ZarnDialog
{
    explicit ProbeDialog(const WindowSite& site) : ZarnDialog(site, "Probe failed")
    {
        AddSource({.fileButtons = true, .opensSeveral = true});
        AddDestination();
        SetContents(Ui::Row({m_source->InGroup(), reference->InGroup(), m_destination->InGroup({SameAsSourceBox()})}));
    }

    void Execute() override
    {
        Run("Probe", [] {}, {SourceArgument()});
    }

    using ZarnDialog::m_destination;
    using ZarnDialog::m_source;
    ImagePicker* reference = AddOperand("Reference", {.type = ImageType::Gray, .withRois = false});
};

class ImagePickerTest : public testing::Test
{
protected:
    std::string Chosen()
    {
        return TextOf(dialog, "Source Image") + "," + TextOf(dialog, "Reference") + "," +
               TextOf(dialog, "Destination Image");
    }

    Studio studio{{[](WindowTable& table) { table.Add<ProbeDialog>(WindowKind::Uniformize); }}};
    ProbeDialog& dialog = studio.Open<ProbeDialog>(WindowKind::Uniformize);
    PkvImgDoc& a = studio.NewImage("A", 100, 80);
    PkvImgDoc& color = studio.NewImage("Color", 100, 80, ImageType::Color);
    PkvImgDoc& b = studio.NewImage("B", 60, 40);
};

TEST_F(ImagePickerTest, ListsFollowDocumentsAndRoisAsTheyComeAndGo)
{
    EBaseROI* outer = b.AddRoi(*b.GetImage(), 10, 20, 30, 15, "Roi1");
    b.AddRoi(*outer, 5, 5, 10, 10, "Roi2");
    Pump();
    EXPECT_THAT(Find<wxChoice>(dialog, "Source Image").GetStrings(),
                ElementsAre("A", "Color", "B", "  - Roi1 (10, 20) (30, 15)", "   - Roi2 (5, 5) (10, 10)"));
    EXPECT_THAT(ItemsOf(dialog, "Reference"), ElementsAre("A", "B"));

    Choose(dialog, "Source Image", "- Roi2 (5, 5) (10, 10)");
    Choose(dialog, "Reference", "A");
    SetCheck(dialog, "Same as source image");
    EXPECT_FALSE(IsEnabled(dialog, "Destination Image new"));
    std::vector<PkvImgDoc*> left;
    dialog.m_source->OnChange([&](PkvImgDoc* previous) { left.push_back(previous); });

    b.RemoveRoi(outer);
    EXPECT_EQ(Chosen(), "B,A,B");
    theApp().Documents().Close(a);
    EXPECT_EQ(Chosen(), "B,B,B");
    theApp().Documents().Close(b);
    EXPECT_EQ(Chosen(), "Color,,Color");
    EXPECT_THAT(left, ElementsAre(&b, nullptr));
}

TEST_F(ImagePickerTest, ButtonsTakeOnlyAnImageOfTheRightTypeAndStepThroughFiles)
{
    Choose(dialog, "Reference", "A");
    studio.WillCancelDialog();
    Click(dialog, "Reference new");
    EImageC24(4, 4).Save(studio.File("color.bmp"));
    studio.WillChooseFiles({studio.File("color.bmp")});
    studio.WillName();
    Click(dialog, "Reference open");
    studio.WillName("Fresh");
    Click(dialog, "Destination Image new");
    EXPECT_EQ(Chosen(), ",A,Fresh");
    EXPECT_EQ(dialog.m_destination->Image<EROIBW8>()->GetWidth(), 512);

    EImageBW8(3, 3).Save(studio.File("1.bmp"));
    EImageBW8(5, 5).Save(studio.File("2.bmp"));
    studio.WillChooseFiles({studio.File("1.bmp"), studio.File("2.bmp")});
    studio.WillName();
    Click(dialog, "Source Image open");
    EXPECT_FALSE(IsEnabled(dialog, "Load Previous File"));
    EXPECT_THAT(Find(dialog, "Source Image next").GetToolTipText().utf8_string(), testing::EndsWith("2.bmp)"));
    Click(dialog, "Source Image next");
    EXPECT_EQ(dialog.m_source->Image()->GetWidth(), 5);
    EXPECT_TRUE(IsEnabled(dialog, "Source Image previous") && !IsEnabled(dialog, "Source Image next"));
}

TEST_F(ImagePickerTest, StepsOverColourDocumentsAndUndoesARefusedPick)
{
    ImagePicker& source = *dialog.m_source;
    EXPECT_FALSE(source.SelectActiveImage(ImageType::Color));
    EXPECT_TRUE(source.SelectActiveImage(ImageType::Any) && source.Document() == &b);
    EXPECT_FALSE(source.SelectNextGrayDocument());
    EXPECT_TRUE(source.SelectPreviousGrayDocument() && source.Document() == &a);
    EXPECT_TRUE(source.SelectNextGrayDocument() && source.Document() == &b);

    source.SetPickFilter([&](const PkvImgDoc& document) { return &document != &a; });
    Choose(dialog, "Source Image", "A");
    EXPECT_EQ(Chosen(), "B,,");
}

TEST_F(ImagePickerTest, ExecuteNeverResizesARefusedDestinationOrOneThatItReads)
{
    Choose(dialog, "Source Image", "B");
    Choose(dialog, "Destination Image", "Color");
    Click(dialog, "Execute");
    Choose(dialog, "Reference", "A");
    Choose(dialog, "Destination Image", "A");
    Click(dialog, "Execute");
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("Source and destination image must be of same type !",
                                                       GetErrorText(EError_ImageSizeMismatch)));
    EXPECT_EQ(a.GetImageWidth() + color.GetImageWidth(), 200);

    dialog.reference->Disable();
    Click(dialog, "Execute");
    EXPECT_EQ(a.GetImageWidth(), 60);
}

TEST(Thumbnail, ShowsTheWholeImageCentredWithTheRoiOutline)
{
    StartToolkit();
    const auto drawn = [](const EBaseROI* image) {
        wxBitmap bitmap;
        bitmap.Create(104, 83, 24);
        {
            wxMemoryDC dc(bitmap);
            DrawImagePreview(dc, bitmap.GetSize(), image);
        }
        return [picture = bitmap.ConvertToImage()](int x, int y) {
            return EC24(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
        };
    };
    const EC24 orange(250, 120, 0), cyan(0, 255, 255), empty = drawn(nullptr)(50, 40);
    EImageC24 image = MakeImage<EC24>(512, 512, [&](int, int) { return orange; });
    const EROIC24 roi(&image, 66, 130, 130, 66);

    const auto at = drawn(&roi);
    EXPECT_THAT((std::vector{at(11, 40), at(12, 2), at(91, 81), at(92, 40)}),
                ElementsAre(empty, orange, orange, empty));
    EXPECT_THAT((std::vector{at(22, 27), at(42, 27), at(30, 32), at(30, 27)}), ElementsAre(cyan, cyan, cyan, orange));

    const EImageBW8 none;
    EXPECT_EQ(drawn(&none)(50, 40), empty);
}

} // namespace

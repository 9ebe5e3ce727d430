#include "DocumentFixture.h"

#include "documents/dialogs/PkvRoiManageDlg.h"
#include "support/DecimalComma.h"
#include "support/replay/Replay.h"

#include <wx/dialog.h>

namespace Veltrane::Testing
{
namespace
{

using Resize = DocumentTest;

TEST_F(Resize, HalvingGivesTheTruncatedMeanOfEachBlock)
{
    const EImageBW8 source = RandomImage(640, 480);
    PkvImgDoc& document = Open(source);
    TakeSteps();
    studio.WillRunDialog([](wxDialog& dialog) {
        Type(dialog, "New Image Width", "320");
        SaveScreenshot("image-resizing");
        Click(dialog, "OK");
    });
    studio.Run(Command::ResizeImage);

    const auto at = [&](int x, int y) { return source.GetPixel(x, y).Value; };
    EXPECT_TRUE(SamePixels(*document.GetImage(), MakeImage(320, 240, [&](int x, int y) {
        return (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) / 4;
    })));
    EXPECT_TRUE(document.IsModified());
    EXPECT_THAT(TakeSteps(), ElementsAre("tempBW8Image.SetSize(320, 240);", "ZarnImage::Shrink(&Image, &tempBW8Image);",
                                         "Image.SetSize(320, 240);",
                                         "ZarnImage::Oper(EArithmeticLogicOperation_Copy, &tempBW8Image, &Image);"));
}

TEST_F(Resize, KeepsTheRatioAndRefusesAMissingOrEmptySize)
{
    PkvImgDoc& document = Open(Ramp(800, 600));
    TakeSteps();
    studio.WillRunDialog([this](wxDialog& dialog) {
        const auto sizeAfter = [&](const std::string& field, const std::string& text) {
            Type(dialog, field, text);
            return TextOf(dialog, "New Image Width") + " x " + TextOf(dialog, "New Image Height");
        };
        EXPECT_EQ(TextOf(dialog, "Aspect Ratio"), "1.33");
        EXPECT_EQ(sizeAfter("New Image Width", "400"), "400 x 300");
        EXPECT_EQ(sizeAfter("New Image Height", "83"), "110 x 83");
        EXPECT_EQ(sizeAfter("Aspect Ratio", "0"), "110 x 83");
        EXPECT_EQ(sizeAfter("Aspect Ratio", "1.1"), "110 x 100");
        EXPECT_EQ(sizeAfter("New Image Width", "1"), "1 x 1"); // a side stays a pixel at least
        SetCheck(dialog, "Maintain Aspect Ratio", false);
        EXPECT_EQ(sizeAfter("New Image Width", "0"), "0 x 1");
        Type(dialog, "New Image Height", "100");

        Type(dialog, "New Image Height", "");
        Click(dialog, "OK");
        EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("You must enter an image height before closing !"));
        EXPECT_EQ(TextOf(dialog, "New Image Height"), "100");

        // Sizes that no image can have, and texts that are no size, are said so, not resampled to another size that
        // the user did not type.
        for (const char* width : {"0", "99999999999", "-1", "1e9", "12x", "12.5", "1e", " 1 2"})
        {
            Type(dialog, "New Image Width", width);
            Click(dialog, "OK");
            EXPECT_THAT(studio.TakeMessageTexts(),
                        ElementsAre("The image width must be a whole number from 1 to 32767."))
                << width;
            EXPECT_EQ(TextOf(dialog, "New Image Width"), width);
        }
        Type(dialog, "New Image Width", "300");
        Type(dialog, "Aspect Ratio", "-2");
        Click(dialog, "OK");
        EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre("The aspect ratio must be a number above 0, up to 32767."));
        Click(dialog, "Cancel");
    });
    studio.Run(Command::ResizeImage);

    EXPECT_FALSE(theApp().State().keepAspectRatio);
    EXPECT_THAT(studio.TakeMessages(), IsEmpty());
    EXPECT_TRUE(SamePixels(*document.GetImage(), Ramp(800, 600)));
    EXPECT_FALSE(document.IsModified());
    EXPECT_THAT(TakeSteps(), IsEmpty());

    // The ratio of an image 500 times higher than wide reads "0.00", which is no ratio, but the user did not type it.
    PkvImgDoc& narrow = Open(Ramp(2, 1000), "Narrow");
    studio.WillRunDialog([](wxDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "Aspect Ratio"), "0.00");
        Type(dialog, "New Image Height", "500");
        Click(dialog, "OK");
    });
    studio.Run(Command::ResizeImage);
    EXPECT_EQ(narrow.GetImage()->GetHeight(), 500);
}

// Keys typed through the display, as a user types them: none is dropped, so that no other size is taken for the text.
TEST_F(Resize, TypedTextThatIsNoSizeIsRefusedAndChangesNothing)
{
    PkvImgDoc& document = Open(Ramp(800, 600));
    TakeSteps();
    const std::pair<const char*, const char*> refused[] = {
        {"minus 1", "-1"}, {"1 e 9", "1e9"}, {"1 2 x", "12x"}, {"0", "0"}, {"1 2 period 5", "12.5"}};
    studio.WillRunDialog([&](wxDialog& dialog) {
        const auto typed = [&](const std::string& keys, const std::string& text) {
            TypeThroughDisplay(dialog, "ctrl+a BackSpace " + keys);
            return WaitUntil([&] { return TextOf(dialog, "New Image Width") == text; }, 5000);
        };
        for (const auto& [keys, text] : refused)
        {
            ASSERT_TRUE(typed(keys, text)) << text << " shows as " << TextOf(dialog, "New Image Width");
            Click(dialog, "OK");
            ASSERT_TRUE(dialog.IsShown()) << text;
            EXPECT_THAT(studio.TakeMessageTexts(),
                        ElementsAre("The image width must be a whole number from 1 to 32767."))
                << text;
        }
        ASSERT_TRUE(typed("plus 4 0 0", "+400"));
        EXPECT_EQ(TextOf(dialog, "New Image Height"), "300");
        Click(dialog, "OK");
    });
    studio.Run(Command::ResizeImage);
    EXPECT_THAT(studio.TakeMessages(), IsEmpty());
    EXPECT_EQ(document.GetImage()->GetWidth(), 400);
    EXPECT_EQ(document.GetImage()->GetHeight(), 300);
}

using RecordedScript = DocumentTest;

TEST_F(RecordedScript, ReplaysToThePixelsThatTheStudioShowed)
{
    const DecimalComma locale;
    RecordProperty("decimalComma", locale.IsInForce());
    PkvImgDoc& grey = studio.OpenFiles("Image", {Save(RandomImage(640, 480), "a \"quoted\\ name.png")});
    studio.WillName();
    studio.Run(Command::NewRoi);
    Type(*grey.GetRoiDialog(), "OrgX", "17");

    studio.WillName();
    wxWindow& form = theApp().NewKernel()->GetFirstView()->Window();
    Type(form, "Row 0, column 2", "0.125");
    Choose(form, "Rectifier", "Rectify absolute");
    Click(form, "Apply");

    grey.Resize(500, 400);
    grey.Resize(427, 600);
    const std::string saved = studio.File("\"result\\.png");
    ASSERT_TRUE(grey.OnSaveDocument(saved));
    std::filesystem::remove(saved);

    PkvImgDoc& color = Open(RandomImage<EC24>(30, 20), "Color");
    color.Resize(45, 13);
    const PkvImgDoc& blank = *theApp().CreateImageDocument("EBW8Image1", 512, 512, ImageType::Gray);

    const Replay replay(studio.Script(), "Keep(Image); Keep(ImageRoi1); Keep(Color); Keep(EBW8Image1);"
                                         "Print(EKernel1.GetKernelData(2, 0), EKernel1.GetRectifier());");
    ASSERT_TRUE(replay.Succeeded());
    EXPECT_TRUE(replay.KeptImageIs(0, *grey.GetImage()));
    EXPECT_TRUE(replay.KeptImageIs(1, *grey.GetImage()->GetFirstChild()));
    EXPECT_TRUE(replay.KeptImageIs(2, *color.GetImage()));
    EXPECT_TRUE(replay.KeptImageIs(3, *blank.GetImage()));
    EXPECT_THAT(replay.Numbers(), ElementsAre(0.125, 3));

    EImageBW8 written;
    written.Load(saved);
    EXPECT_TRUE(SamePixels(written, *grey.GetImage()));
}

} // namespace
} // namespace Veltrane::Testing

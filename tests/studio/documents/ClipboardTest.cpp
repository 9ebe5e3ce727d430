#include "DocumentFixture.h"

#include "documents/ImageClipboard.h"

#include <wx/clipbrd.h>

namespace Veltrane::Testing
{
namespace
{

using Bytes = std::vector<uint8_t>;
using Clipboard = DocumentTest;

Bytes BytesOf(const EBaseROI& image)
{
    const Dib dib(image);
    return {dib.GetBytes().begin(), dib.GetBytes().end()};
}

TEST(Dib, StoresPaddedRowsFromTheLastAndRefusesWhatDoesNotFitItsBytes)
{
    const Bytes good = BytesOf(Ramp(3, 2));
    EXPECT_THAT(Bytes(good.begin() + 1060, good.end()), ElementsAre(255, 255, 255, 0, 3, 4, 5, 0, 0, 1, 2, 0));
    EXPECT_EQ(BytesOf(EImageC24(5, 1)).size(), 40u + 16);
    EXPECT_TRUE(Dib::Parse(good));
    EXPECT_FALSE(Dib::Parse({good.begin(), good.end() - 1}));
    EXPECT_FALSE(Dib::Parse({good.begin(), good.begin() + 20}));

    const struct
    {
        const char* fault;
        size_t offset;
        uint8_t byte;
    } damages[] = {
        {"long header", 3, 0xff},      {"no width", 4, 0},  {"huge width", 7, 0x7f}, {"third row", 8, 3},
        {"negative height", 11, 0xff}, {"32 bits", 14, 32}, {"compressed", 16, 1},   {"long palette", 33, 2}};
    for (const auto& damage : damages)
    {
        Bytes bytes = good;
        bytes[damage.offset] = damage.byte;
        EXPECT_FALSE(Dib::Parse(bytes)) << damage.fault;
    }
}

TEST_F(Clipboard, PasteAsNewImageReproducesTheCopy)
{
    const EImageBW8 grey = RandomImage(3, 2);
    const EImageC24 color = RandomImage<EC24>(5, 1), colorless(2, 2);
    int number = 0;
    for (const EBaseROI* image : std::initializer_list<const EBaseROI*>{&grey, &color, &colorless})
    {
        const PkvImgDoc& source = Open(*image, "Source" + std::to_string(++number));
        studio.Run(Command::Copy);
        studio.WillName();
        studio.Run(Command::PasteAsNewImage);
        ASSERT_NE(ImageDocuments().back(), &source);
        EXPECT_TRUE(SamePixels(*ImageDocuments().back()->GetImage(), *image));
    }
}

TEST_F(Clipboard, PasteResizesAndModifiesAnImageOfTheSameTypeOnly)
{
    PkvImgDoc& document = Open(Ramp());
    TakeSteps();
    CopyToClipboard(Dib(RandomImage<EC24>(5, 1)));
    studio.Run(Command::Paste);
    EXPECT_THAT(studio.TakeMessageTexts(),
                ElementsAre("Type mismatch: The clipboard format is EC24, and this image is EBW8!"));
    EXPECT_FALSE(document.IsModified());

    CopyToClipboard(Dib(RandomImage(100, 50)));
    studio.Run(Command::Paste);
    EXPECT_TRUE(SamePixels(*document.GetImage(), RandomImage(100, 50)));
    EXPECT_TRUE(document.IsModified());
    EXPECT_THAT(TakeSteps(), ElementsAre("Image.SetSize(100, 50);"));
}

TEST_F(Clipboard, ExchangesBitmapsWithOtherPrograms)
{
    CopyToClipboard(Dib(MakeImage<EC24>(2, 1, [](int x, int) { return x == 0 ? EC24(9, 9, 9) : EC24(200, 100, 50); })));
    wxBitmapDataObject offered;
    {
        const wxClipboardLocker open;
        ASSERT_TRUE(wxTheClipboard->GetData(offered));
    }
    const wxImage picture = offered.GetBitmap().ConvertToImage();
    EXPECT_EQ(picture.GetRed(1, 0), 200);

    const auto pasted = [](const wxImage& foreign) {
        {
            const wxClipboardLocker open;
            wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(foreign)));
        }
        const Dib dib = ReadClipboardImage().value();
        return Bytes(dib.GetRow(0).begin(), dib.GetRow(0).end());
    };
    EXPECT_THAT(pasted(picture), ElementsAre(9, 9, 9, 50, 100, 200));
    EXPECT_THAT(pasted(picture.GetSubImage({0, 0, 1, 1})), ElementsAre(9));
}

} // namespace
} // namespace Veltrane::Testing

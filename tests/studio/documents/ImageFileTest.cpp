#include "DocumentFixture.h"

#include "documents/lists/ImageListManager.h"
#include "platform/ChildFrame.h"

#include <fstream>

namespace Veltrane::Testing
{
namespace
{

using AbxVeraZizovi::EventCode;
using AbxVeraZizovi::ImageListManager;
using ImageFile = DocumentTest;

EImageBW8 Loaded(const std::string& path)
{
    EImageBW8 image;
    image.Load(path);
    return image;
}

TEST_F(ImageFile, SavesInTheFormatOfTheExtensionAndTakesThatFile)
{
    // The naming dialog takes no dot, but code may create an image under such a name: the proposed file drops the part
    // from the last dot.
    const EImageBW8 ramp = Ramp();
    PkvImgDoc& document = studio.NewImage("scan.old", ramp.GetWidth(), ramp.GetHeight());
    for (int y = 0; y < ramp.GetHeight(); ++y)
        for (int x = 0; x < ramp.GetWidth(); ++x)
            document.GetImageBW8()->SetPixel(ramp.GetPixel(x, y), x, y);
    document.SetShowFullPath(false);
    for (const std::string name : {"out.png", "out.bmp", "out.tif"})
    {
        document.SetModified();
        studio.WillChooseFiles({studio.File(name)});
        studio.Run(Command::SaveAs);
        EXPECT_TRUE(SamePixels(Loaded(studio.File(name)), Ramp()));
        EXPECT_EQ(document.GetTitle(), "scan.old (" + name + ")");
        EXPECT_EQ(theApp().GetRecentFiles().front(), studio.File(name));
        EXPECT_FALSE(document.IsModified());
    }
    EXPECT_EQ(studio.FileRequests().back().fileName, "scan");
}

TEST_F(ImageFile, TitleAndSaveFollowTheLastFileThatLoaded)
{
    const std::string a = Save(Ramp(8, 6), "a.png"), b = Save(RandomImage(300, 200), "b.png"),
                      bad = studio.File("bad.png");
    std::ofstream(bad) << "no picture";
    PkvImgDoc& document = studio.OpenFiles("Image", {a, bad, b});
    EXPECT_FALSE(studio.CanRun(Command::LoadPrevious));

    studio.Run(Command::LoadNext);
    EXPECT_THAT(studio.TakeMessageTexts(), ElementsAre(StartsWith("Unable to load image!")));
    EXPECT_EQ(document.GetTitle(), "Image (" + a + ")");
    EXPECT_TRUE(SamePixels(*document.GetImage(), Ramp(8, 6)));

    studio.Run(Command::LoadNext);
    EXPECT_EQ(document.GetTitle(), "Image (" + b + ")");
    EXPECT_NEAR(document.GetFirstView()->GetFrame().GetViewSize().x, 300, 10);
    EXPECT_FALSE(studio.CanRun(Command::LoadNext));

    document.GetImageBW8()->SetPixel(7, 0, 0);
    studio.Run(Command::Save);
    EXPECT_TRUE(SamePixels(Loaded(a), Ramp(8, 6)));
    EXPECT_TRUE(SamePixels(Loaded(b), *document.GetImage()));

    std::filesystem::remove(b);
    studio.WillChooseFiles({});
    studio.Run(Command::Save);
}

TEST_F(ImageFile, AModifiedImageClosesOnlyWhenSavedOrGivenUp)
{
    PkvImgDoc& document = *theApp().CreateImageDocument("Blank", 4, 4, ImageType::Gray);
    EXPECT_FALSE(studio.CanRun(Command::Save));
    document.SetModified();
    document.GetImageGroup()->Notify(EventCode::ImageReplaced);

    studio.WillChooseFiles({studio.File("missing/a.png")});
    studio.Run(Command::SaveAs);
    EXPECT_EQ(studio.TakeMessages().at(0).caption, "Error while saving image !");

    studio.WillAnswer(Answer::Cancel);
    EXPECT_FALSE(theApp().Documents().RequestClose(document));
    EXPECT_EQ(studio.Questions().back().text, "Save file Blank ?");

    studio.WillAnswer(Answer::Yes);
    studio.WillChooseFiles({});
    ASSERT_FALSE(theApp().Documents().RequestClose(document));

    studio.WillAnswer(Answer::Yes);
    studio.WillChooseFiles({studio.File("kept.png")});
    EXPECT_TRUE(theApp().Documents().RequestClose(document));
    EXPECT_EQ(Loaded(studio.File("kept.png")).GetWidth(), 4);
    EXPECT_FALSE(ImageListManager::Contains("Blank"));
}

TEST_F(ImageFile, InformationAndThe3DViewFollowALoad)
{
    PkvImgDoc& document = studio.OpenFiles("Image", {Save(Ramp(), "a.bmp"), Save(Ramp(64, 10), "b.bmp")});
    studio.Run(Command::ImageInformation);
    wxWindow& information = TopLevel("Image Information");
    EXPECT_EQ(TextOf(information, "Size"), "307200 bytes");
    EXPECT_EQ(TextOf(information, "Type"), "Gray Scale");
    SaveScreenshot("image-information");

    EXPECT_TRUE(document.GetWorkImageBW8().IsEmpty());
    studio.Run(Command::Rendering3D);
    EXPECT_EQ(document.Views().size(), 2u);

    studio.Run(Command::LoadNext);
    EXPECT_EQ(TextOf(information, "Width"), "64 pixels");
    EXPECT_TRUE(document.GetWorkImageBW8().HasSameSize(document.GetImage()));

    studio.Run(Command::Rendering3D);
    EXPECT_EQ(document.Views().size(), 1u);
    EXPECT_TRUE(document.GetWorkImageBW8().IsEmpty());
}

} // namespace
} // namespace Veltrane::Testing

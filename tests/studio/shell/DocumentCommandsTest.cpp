#include "documents/ImageClipboard.h"
#include "documents/PkvImgDoc.h"
#include "documents/PkvVectorDoc.h"
#include "platform/ChildFrame.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

#include <wx/dialog.h>

namespace Veltrane::TalvekStudio
{
namespace
{

using namespace Testing;
using namespace testing;

class DocumentCommands : public Test
{
protected:
    /// Three grey files, 10, 20 and 30 pixels wide.
    std::vector<std::string> SaveThreeFiles() const
    {
        std::vector<std::string> paths;
        for (const int width : {10, 20, 30})
            RandomImage(width, 8).Save(paths.emplace_back(m_studio.File(std::to_string(width) + ".png")));
        return paths;
    }

    Studio m_studio;
};

TEST_F(DocumentCommands, ThreeOpenedFilesAreOneDocumentAndAreRememberedAfterARestart)
{
    const std::vector<std::string> paths = SaveThreeFiles();
    m_studio.WillChooseFiles(paths);
    m_studio.WillName();
    m_studio.ChooseMenu("Image", "Open...");
    ASSERT_THAT(ImageDocuments(), SizeIs(1));
    EXPECT_EQ(ImageDocuments()[0]->GetTitle(), "EBW8Image1 (" + paths[0] + ")");
    m_studio.Run(Command::LoadNext);
    m_studio.Run(Command::LoadNext);
    EXPECT_TRUE(SamePixels(*ImageDocuments()[0]->GetImage(), RandomImage(30, 8)));

    m_studio.Restart();
    EXPECT_THAT(theApp().GetRecentFiles(), ElementsAre(paths[2], paths[1], paths[0]));
    m_studio.WillChooseFiles({});
    m_studio.Run(Command::OpenImages);
    EXPECT_EQ(m_studio.FileRequests().back().folder, m_studio.File(""));

    m_studio.WillName();
    m_studio.ChooseMenu("Image", "Recent File > 2 " + paths[1]);
    EXPECT_EQ(ImageDocuments().at(0)->GetImageWidth(), 20);
}

TEST_F(DocumentCommands, EachDroppedFileIsADocumentAndABadOneDoesNotStopTheRest)
{
    std::vector<std::string> paths = SaveThreeFiles();
    RandomImage<Ambrix::EC24>(5, 5).Save(paths[2]);
    WriteFile(m_studio.File("noise.png"), "no image");
    WriteFile(m_studio.File("cut.png"), ReadFile(paths[0]).substr(0, 60));
    paths.insert(paths.begin() + 1, {m_studio.File("noise.png"), m_studio.File("cut.png")});

    for (int count = 0; count < 3; ++count)
        m_studio.WillName();
    theApp().MainFrame().OnDropFiles(paths);
    EXPECT_THAT(m_studio.TakeMessageTexts(), AllOf(SizeIs(2), Each(StartsWith("Unable to open image!\n\nDetails:\n"))));
    EXPECT_THAT(ImageDocuments(),
                ElementsAre(Property(&PkvImgDoc::GetName, "EBW8Image1"), Property(&PkvImgDoc::GetName, "EBW8Image2"),
                            Property(&PkvImgDoc::GetName, "EC24Image3")));
}

TEST_F(DocumentCommands, AnImageThatCannotBeMadeLeavesItsNameFree)
{
    m_studio.WillRunDialog([](wxDialog& dialog) {
        Type(dialog, "Width", "2000000000");
        Type(dialog, "Height", "2000000000");
        Click(dialog, "OK");
    });
    m_studio.Run(Command::NewImage);
    EXPECT_THAT(m_studio.TakeMessageTexts(), ElementsAre(StartsWith("Unable to create image\n")));
    EXPECT_TRUE(theApp().State().namingCancelled);

    m_studio.WillName("EBW8Image1");
    m_studio.Run(Command::NewImage);
    EXPECT_EQ(theApp().CreateImageDocument("EBW8Image1", 4, 4, ImageType::Color), nullptr);
    EXPECT_THAT(m_studio.TakeMessageTexts(), ElementsAre("Unable to create document! Please choose another name."));
    EXPECT_THAT(ImageDocuments(), ElementsAre(Property(&PkvImgDoc::GetImageWidth, 512)));
}

TEST_F(DocumentCommands, LoadWithoutADocumentFirstMakesOneUnlessThatIsCancelled)
{
    const std::vector<std::string> paths = SaveThreeFiles();
    m_studio.WillChooseFiles(paths);
    m_studio.WillCancelDialog();
    m_studio.Run(Command::LoadImages);
    EXPECT_THAT(ImageDocuments(), IsEmpty());

    m_studio.WillChooseFiles(paths);
    m_studio.WillName();
    m_studio.Run(Command::LoadImages);
    EXPECT_THAT(ImageDocuments(), ElementsAre(Property(&PkvImgDoc::GetImageWidth, 10)));
}

TEST_F(DocumentCommands, PasteAsNewImageKeepsTypeAndPixels)
{
    const auto picture = RandomImage<Ambrix::EC24>(5, 3);
    CopyToClipboard(Dib(picture));
    m_studio.WillName();
    m_studio.ChooseMenu("Image", "Paste As New Image...");
    ASSERT_THAT(ImageDocuments(), ElementsAre(Property(&PkvImgDoc::GetName, "EC24Image1")));
    EXPECT_TRUE(SamePixels(*ImageDocuments()[0]->GetImage(), picture));
}

TEST_F(DocumentCommands, ACancelledVectorOrKernelLeavesNoRestrictionBehind)
{
    m_studio.WillCancelDialog();
    EXPECT_EQ(theApp().NewVectorOfType(VectorType_C24), nullptr);
    m_studio.WillRunDialog([](wxDialog& dialog) {
        Click(dialog, "Peaks");
        Click(dialog, "OK");
    });
    m_studio.Run(Command::NewVector);
    EXPECT_THAT(VectorDocuments(), ElementsAre(Property(&PkvVectorDoc::GetVectorType, VectorType_Peaks)));

    theApp().State().newDocument.kernel.width = 7;
    m_studio.WillCancelDialog();
    m_studio.Run(Command::NewKernel);
    m_studio.WillRunDialog([](wxDialog& dialog) {
        EXPECT_EQ(TextOf(dialog, "Width"), "3");
        Click(dialog, "OK");
    });
    m_studio.Run(Command::NewKernel);
    EXPECT_THAT(theApp().Documents().List(TemplateKind::Kernel), SizeIs(1));
}

TEST_F(DocumentCommands, TheMenuBarFollowsTheActiveView)
{
    const auto hasImageMenus = [&] { return Value(m_studio.Menu("Image"), Contains("Resize...")); };
    EXPECT_FALSE(hasImageMenus());
    m_studio.NewImage("first", 200, 100);
    m_studio.NewImage("second", 300, 200);
    EXPECT_TRUE(hasImageMenus());

    m_studio.ChooseMenu("View", "Script Window > C#");
    EXPECT_FALSE(hasImageMenus());
    m_studio.Run(Command::Tile);
    SaveScreenshot("shell-tiled");

    theApp().Documents().GetActiveView(TemplateKind::Script)->GetFrame().CloseFrame();
    EXPECT_TRUE(hasImageMenus());
    theApp().Documents().Close(*ImageDocuments()[1]);
    theApp().Documents().Close(*ImageDocuments()[0]);
    EXPECT_FALSE(hasImageMenus());
}

TEST_F(DocumentCommands, ACancelAtEitherExitQuestionKeepsEverythingWorking)
{
    PkvImgDoc& document = m_studio.NewImage("image", 20, 10);
    document.SetModified();
    for (const Answer answer : {Answer::Cancel, Answer::Yes, Answer::Cancel})
        m_studio.WillAnswer(answer);
    m_studio.Run(Command::Exit);
    m_studio.Run(Command::Exit);
    EXPECT_THAT(m_studio.Questions(), ElementsAre(Field(&Message::caption, "Exiting Ambrix Studio"), _,
                                                  Field(&Message::text, "Save file image ?")));
    ASSERT_FALSE(m_studio.HasClosed());
    EXPECT_FALSE(theApp().State().closing || theApp().State().discardChanges);
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(m_studio.CanRun(Command::SaveAs));
}

} // namespace
} // namespace Veltrane::TalvekStudio

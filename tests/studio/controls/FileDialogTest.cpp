#include "controls/ZarnFileDialog.h"

#include "settings/Settings.h"
#include "support/studio/Studio.h"

using namespace Veltrane::AbxVeraZizovi;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
using Mode = ZarnFileDialog::Mode;

namespace
{

const char kFilter[] = "Images|*.png;*.TIF| All Files (*.*) |*.*||";

TEST(FileDialog, OpenRemembersTheFolderAndOffersTheSamples)
{
    Studio studio;
    const std::string folder = studio.File("a.bmp.d/"), samples = studio.File("samples");
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory(samples);
    WriteFile(studio.MachineSettingsFile(), "[Veltrane/Ambrix Dava 1.2]\nImages=" + samples + "\n");

    ZarnFileDialog dialog(Mode::Open, "TIF", "*.png", kFilter);
    studio.WillChooseFiles({folder + "a.bmp"});
    EXPECT_TRUE(dialog.DoModal());
    studio.WillChooseFiles({});
    EXPECT_FALSE(dialog.DoModal());
    const FileRequest request = studio.FileRequests().back();
    EXPECT_EQ(request.folder, folder);
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(request.filter, "Images|*.png;*.PNG;*.tif;*.TIF|All Files (*.*)|*;*");
    EXPECT_THAT(request.shortcuts, testing::ElementsAre(samples));

    dialog.UseSampleImagesFolder();
    studio.WillChooseFiles({});
    dialog.DoModal();
    EXPECT_EQ(studio.FileRequests().back().folder, samples);
}

TEST(FileDialog, SaveAddsTheExtensionBeforeItAsksAboutOverwriting)
{
    Studio studio;
    WriteFile(studio.File("scan.png"), "old");
    ZarnFileDialog dialog(Mode::Save, "*.MX2", "scan", kFilter);

    studio.WillChooseFiles({studio.File("scan")}, 0);
    studio.WillAnswer(Answer::No);
    studio.WillChooseFiles({studio.File("scan")}, 1);
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(dialog.GetPathName(), studio.File("scan.MX2"));

    studio.WillChooseFiles({studio.File("scan.png")});
    studio.WillAnswer(Answer::Yes);
    ASSERT_TRUE(dialog.DoModal());
    EXPECT_EQ(dialog.GetPathName(), studio.File("scan.png"));
    std::string stored;
    ReadOption("LastSavePath", stored);
    EXPECT_EQ(stored, studio.File(""));
}

} // namespace

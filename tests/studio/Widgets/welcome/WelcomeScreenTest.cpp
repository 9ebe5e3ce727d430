#include "Widgets/welcome/WelcomeScreenDialog.h"
#include "documents/lists/ImageListManager.h"
#include "settings/Folders.h"
#include "settings/Settings.h"
#include "support/Images.h"
#include "support/studio/Studio.h"

#include <wx/listctrl.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

namespace
{

using namespace Testing;
using TalvekStudio::Command;

constexpr char kRecent[] = "Load a recently\nopened image";

wxWindow* Screen()
{
    return FindTopLevel("Welcome to Ambrix Dava");
}

std::string Section(std::string keyPath)
{
    std::ranges::replace(keyPath, '\\', '/');
    return "[" + keyPath + "]\n";
}

class WelcomeScreen : public testing::Test
{
protected:
    Studio studio{{RegisterWelcomeScreen}, Section(GetSettingsKeyPath()) + "ShowWelcomeScreen=YES\n"};
};

TEST_F(WelcomeScreen, ComesAtStartUpUntilItIsTurnedOff)
{
    ASSERT_TRUE(Screen());
    SaveScreenshot("welcome");
    Click(*Screen(), "Do not show at startup");
    studio.Restart();
    EXPECT_FALSE(Screen());

    studio.Run(Command::WelcomeScreen);
    studio.Run(Command::WelcomeScreen);
    EXPECT_TRUE(Find<wxCheckBox>(*Screen()).IsChecked());
    Click(*Screen(), "Do not show at startup");
    Click(*Screen(), "Close");
    EXPECT_FALSE(Screen());
    studio.Restart();
    EXPECT_TRUE(Screen());
}

TEST_F(WelcomeScreen, LinksWorkWhileThereIsSomethingToOpen)
{
    EXPECT_FALSE(IsEnabled(*Screen(), kRecent) || IsEnabled(*Screen(), "Getting Started with Ambrix Dava"));
    WriteFile(studio.File("Ambrix_Eval_Getting_Started.chm"), "");
    WriteFile(studio.MachineSettingsFile(), Section(GetEvalInstallKeyPath()) + "Dava=" + studio.File("") + "\n");
    Pump();
    EXPECT_TRUE(IsEnabled(*Screen(), "Getting Started with Ambrix Dava"));
    EXPECT_FALSE(IsEnabled(*Screen(), "Ambrix Quick Start Tutorials"));

    std::string samples;
    ASSERT_TRUE(GetSampleImagesFolder(samples));
    for (const std::string name : {"a", "b", "c"})
    {
        RandomImage(8, 8).Save(studio.File(name + ".png"));
        studio.WillChooseFiles({studio.File(name + ".png")});
        studio.WillName(name);
        Click(*Screen(), name == "b" ? "Load a sample image\n" : "Load an image\n");
    }
    EXPECT_EQ(studio.FileRequests().at(1).folder, samples);

    studio.WillRunDialog([](wxDialog& dialog) {
        auto& list = Find<wxListView>(dialog);
        EXPECT_EQ(list.GetItemText(0), "c.png");
        list.Select(2);
        list.Select(0);
        dialog.SetSize(dialog.GetSize() + dialog.FromDIP(wxSize(300, 0))); // the folders take the room
        EXPECT_TRUE(
            WaitUntil([&] { return list.GetColumnWidth(0) + list.GetColumnWidth(1) == list.GetClientSize().x; }));
        SaveScreenshot("recent-files");
        Click(dialog, "OK");
    });
    studio.WillName("both");
    Click(*Screen(), kRecent);
    const ImageGroup& group = *ImageListManager::GetGroup("both");
    EXPECT_EQ(group.GetImagePath(), studio.File("c.png"));
    EXPECT_EQ(*group.GetNextFileName(), studio.File("a.png"));
}

} // namespace

} // namespace Veltrane::AbxVeraZizovi::Widgets

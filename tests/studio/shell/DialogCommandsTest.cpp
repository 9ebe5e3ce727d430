#include "core/Zarn.h"
#include "settings/Settings.h"
#include "shell/SplashWindow.h"
#include "support/studio/Studio.h"

using namespace Veltrane::AbxVeraZizovi;
using namespace Veltrane::Ambrix;
using namespace Veltrane::TalvekStudio;
using namespace Veltrane::Testing;
namespace fs = std::filesystem;

namespace
{

TEST(Options, OkAppliesRecordsAndStoresOnlyWhatChanged)
{
    Studio studio({}, "[Veltrane/Ambrix 1.2/Ambrix Dava]\nJPGRatio=60\n");
    const std::string untouched = ReadFile(studio.UserSettingsFile()), header = studio.Script();
    const auto edit = [&](const std::string& button, bool change) {
        studio.WillRunDialog([=](wxDialog& dialog) {
            if (change)
            {
                Choose(dialog, "Angles units", "Radians (0 to 2 Pi Rad)");
                Type(dialog, "JPEG Quality", "250");
                Type(dialog, "JPEG 2000 Quality", "0");
                EXPECT_EQ(TextOf(dialog, "JPEG Quality"), "100");
                SaveScreenshot("options");
            }
            Click(dialog, button);
        });
        studio.Run(Command::Options);
    };

    edit("OK", false);
    edit("Cancel", true);
    EXPECT_EQ(ReadFile(studio.UserSettingsFile()), untouched);
    EXPECT_EQ(studio.Script(), header);

    const std::string line = "Zarn::SetAngleUnit(EAngleUnit_Radians);";
    edit("OK", true);
    edit("OK", true);
    EXPECT_THAT(studio.Script(), testing::HasSubstr(line));
    EXPECT_EQ(studio.Script().find(line), studio.Script().rfind(line));

    studio.Restart();
    EXPECT_EQ(Zarn::GetAngleUnit(), EAngleUnit_Radians);
    EXPECT_EQ(ReadIntOption("JPGRatio", 0), 100);
    EXPECT_EQ(ReadIntOption("JPEG2000Quality", 0), 1);
}

TEST(Help, OffersTheDocumentsThatAreInstalledAndTheVersion)
{
    Studio studio;
    const auto offered = [&] {
        return std::vector{studio.CanRun(Command::GettingStarted), studio.CanRun(Command::QuickStartTutorials),
                           studio.CanRun(Command::FunctionalGuide)};
    };
    WriteFile(studio.File("Ambrix_Eval_Quick_Start_Tutorials.chm"), "help");
    fs::create_directory(studio.File("Ambrix_Functional_Guide.chm"));
    EXPECT_EQ(offered(), (std::vector{false, false, false}));
    WriteFile(studio.MachineSettingsFile(), "[Veltrane/Ambrix Dava 1.2]\nDava=" + studio.File("") + "\n");
    EXPECT_EQ(offered(), (std::vector{false, true, false}));

    studio.WillRunDialog([](wxDialog& dialog) {
        EXPECT_TRUE(TryFind(dialog, "Ambrix Dava 1.2.2.8269"));
        SaveScreenshot("about");
        Click(dialog, "OK");
    });
    studio.Run(Command::About);
}

TEST(Splash, GoesAtAKeyOrByItself)
{
    const auto showing = [] {
        return std::any_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                           [](wxWindow* window) { return dynamic_cast<CSplashWindow*>(window) && window->IsShown(); });
    };
    Studio studio;
    CSplashWindow::Enable();
    CSplashWindow::ShowAtStartup(&studio.Frame());
    ASSERT_TRUE(showing());
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    studio.Frame().HandleWindowEvent(key);
    EXPECT_FALSE(showing());

    CSplashWindow::Enable();
    CSplashWindow::ShowAtStartup(&studio.Frame());
    SaveScreenshot("splash");
    EXPECT_TRUE(WaitUntil(std::not_fn(showing)));
}

} // namespace

#include "settings/Settings.h"

#include "settings/Folders.h"
#include "settings/OptionManager.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <wx/init.h>

using namespace Veltrane::AbxVeraZizovi;
using namespace Veltrane::Testing;
using testing::ElementsAre;
namespace fs = std::filesystem;

namespace
{

class SettingsTest : public testing::Test
{
protected:
    SettingsTest()
    {
        setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
        setenv("VELTRANE_PRODUCTS_FILE", m_folder.File("products.ini").c_str(), 1);
    }

    ~SettingsTest() override
    {
        OptionManager::Release();
        fs::current_path(m_startFolder);
    }

    std::string UserFile() const { return m_folder.File("veltrane/settings.ini"); }

    /// The program's folder, among the places that file dialogs start in, is known once the toolkit runs.
    wxInitializer m_toolkit;

    /// What the six first-run settings read as after a start with this user file.
    std::vector<std::string> StartWith(std::string_view contents)
    {
        OptionManager::Release();
        fs::create_directories(m_folder.Path() / "veltrane");
        WriteFile(UserFile(), contents);
        InitializeOptions();
        return FirstRunValues();
    }

    static std::vector<std::string> FirstRunValues()
    {
        std::vector<std::string> values;
        for (auto key :
             {"ShowWelcomeScreen", "JPGRatio", "JPEG2000Quality", "AngleUnit", "LastOpenPath", "LastSavePath"})
            values.push_back(Read(key));
        return values;
    }

    static std::string Read(const std::string& key)
    {
        std::string value = "absent";
        const bool found = ReadOption(key, value);
        EXPECT_EQ(found, value != "absent") << key;
        return value;
    }

    TemporaryFolder m_folder;
    fs::path m_startFolder = fs::current_path();
};

const auto kDefaults = ElementsAre("YES", "75", "16", "EAngleUnit_Degrees", "", "");

TEST_F(SettingsTest, FirstRunWritesExactlyTheSixDefaults)
{
    Read("AngleUnit"); // an earlier read must not pass for an earlier run
    InitializeOptions();
    EXPECT_EQ(std::ranges::count(ReadFile(UserFile()), '='), 6);
    OptionManager::Release();
    EXPECT_THAT(FirstRunValues(), kDefaults);
}

TEST_F(SettingsTest, FirstRunCarriesOverTheNewestEarlierProduct)
{
    const std::string older = "[Veltrane/Pictrel]\nJPGRatio=40\nAngleUnit=EAngleUnit_Grades\nJPEG2000Quality=3\n";
    const std::string newer = "[veltrane/ambrix dava]\nangleunit=E_ANGLE_UNIT_RADIANS\nLastOpenPath=/data/\n";
    EXPECT_THAT(StartWith(older), ElementsAre("YES", "40", "16", "EAngleUnit_Degrees", "", ""));
    EXPECT_THAT(StartWith(older + newer), ElementsAre("YES", "75", "16", "EAngleUnit_Radians", "/data/", ""));
    EXPECT_THAT(StartWith(newer + "[Veltrane/Ambrix 1.2/Ambrix Dava]\n"), testing::Each("absent"));
}

TEST_F(SettingsTest, DamagedOrUnwritableFileGivesTheDefaults)
{
    EXPECT_THAT(StartWith(std::string_view("\xff\x01[[=\0\n=x\n[Veltrane\nbroken", 25)), kDefaults);

    OptionManager::Release();
    fs::remove_all(m_folder.Path() / "veltrane");
    WriteFile(m_folder.File("veltrane"), "a file where the folder should be");
    InitializeOptions();
    EXPECT_THAT(FirstRunValues(), kDefaults);
}

TEST_F(SettingsTest, ValuesSurviveARestartAndOnlyPercentNamesExpand)
{
    setenv("AMBRIX_PLACE", "/mnt/%HOME%", 1);
    WriteOption("A\\B\\C", " \"Größe\" \\n $HOME;#= ");
    WriteOption("Path", "100% of %AMBRIX_PLACE%/%AMBRIX_UNSET%");
    WriteOption("Number", "-12 px");
    OptionManager::Release();

    EXPECT_EQ(Read("a\\b\\c"), " \"Größe\" \\n $HOME;#= ");
    EXPECT_EQ(Read("C"), "absent");
    EXPECT_EQ(Read("Path"), "100% of /mnt/%HOME%/%AMBRIX_UNSET%");
    EXPECT_THAT((std::vector{ReadIntOption("Number", 5), ReadIntOption("Path2", 5), ReadIntOption("A\\B\\C", 5)}),
                ElementsAre(-12, 5, 0));
}

TEST_F(SettingsTest, InstallValuesComeFromTheirOwnKeys)
{
    WriteFile(m_folder.File("products.ini"), "[Veltrane/Ambrix Dava 1.2]\nDava=/opt/dava\nInclude=wrong\n"
                                             "[Veltrane/Ambrix 1.2/Development Tools]\nImages=wrong\nInclude=/opt/h\n");
    std::string dava, include, images = "kept";
    EXPECT_TRUE(GetInstallPath("Dava", dava) && GetInstallPath("Include", include));
    EXPECT_FALSE(GetInstallPath("Images", images));
    EXPECT_THAT((std::vector{dava, include, images}), ElementsAre("/opt/dava", "/opt/h", "kept"));
}

TEST_F(SettingsTest, FileDialogsStartInTheLastFolderThenTheSamplesThenTheProgramFolder)
{
    const std::string last = m_folder.File("last/"), samples = m_folder.File("samples");
    fs::create_directory(last);
    fs::create_directory(samples);
    WriteFile(m_folder.File("products.ini"), "[Veltrane/Ambrix Dava 1.2]\nImages=" + samples + "\n");
    SetLastOpenFolder(last);

    std::string folder;
    EXPECT_TRUE(GetLastOpenFolder(folder) && folder == last) << folder;
    EXPECT_TRUE(GetLastSaveFolder(folder) && folder == samples) << folder;

    fs::remove(last);
    fs::remove(samples);
    WriteFile(samples, "no folder");
    EXPECT_FALSE(SampleImagesFolderExists());
    EXPECT_TRUE(GetLastOpenFolder(folder) && FileExists(folder + "/settings_tests")) << folder;
}

} // namespace

#pragma once

#include "platform/StudioApp.h"
#include "support/TemporaryFolder.h"
#include "support/studio/ScriptedPrompts.h"
#include "support/studio/Windows.h"

#include <gmock/gmock.h>
#include <wx/frame.h>

#include <memory>

namespace Veltrane::Ambrix
{
class EBaseROI;
}

namespace Veltrane::TalvekStudio
{
class PkvVectorDoc;
}

namespace Veltrane::Testing
{

/// The real application, running in the test's process with settings files of its own:
///
///     Studio studio({RegisterGainOffset});
///     wxWindow& dialog = studio.Open(WindowKind::GainOffset);
///     Type(dialog, "Gain", "2");
///     Click(dialog, "Execute");
///     EXPECT_THAT(studio.Script(), HasSubstr("ZarnImage::GainOffset("));
class Studio : public ScriptedPrompts
{
public:
    using Registration = std::function<void(TalvekStudio::WindowTable&)>;

    /// The documents and their views are always registered. `userSettings` is the text of the user's settings file at
    /// the start. The welcome screen comes up by itself only if that text has its setting.
    explicit Studio(const std::vector<Registration>& registrations = {}, const std::string& userSettings = {});
    ~Studio() override;

    /// Ends the application without a question and starts it again on the same settings files.
    void Restart();

    /// Whether the user has closed the main frame.
    bool HasClosed() const { return m_closed; }

    wxFrame& Frame() const { return TalvekStudio::theApp().MainFrame().Window(); }

    /// A path in a folder that goes with the test; and the two settings files, which lie there too.
    std::string File(std::string_view name) const { return m_folder.File(name); }
    std::string UserSettingsFile() const { return File("veltrane/settings.ini"); }
    std::string MachineSettingsFile() const { return File("products.ini"); }

    /// Gives a command as a menu does. Throws when it is disabled.
    void Run(TalvekStudio::Command command);
    bool CanRun(TalvekStudio::Command command) const { return TalvekStudio::theApp().QueryCommand(command).enabled; }

    /// Opens a menu of the bar by its title ("Window") and returns its entries as DescribeMenu gives them.
    std::vector<std::string> Menu(const std::string& title) const;
    void ChooseMenu(const std::string& title, const std::string& entry);

    /// Runs the command of a kind of window and returns the window. A tool gets this name, or the proposed one.
    template <class WindowType = wxWindow>
    WindowType& Open(TalvekStudio::WindowKind kind, const std::string& name = {})
    {
        return dynamic_cast<WindowType&>(OpenWindow(kind, name));
    }

    /// Opens a BW8 or C24 image as a user would, from the file File(name + ".png"): the script loads it too.
    TalvekStudio::PkvImgDoc& OpenImage(const std::string& name, const Ambrix::EBaseROI& image);

    /// Opens files as one document, through the Open command.
    TalvekStudio::PkvImgDoc& OpenFiles(const std::string& name, const std::vector<std::string>& paths);

    /// A black image.
    TalvekStudio::PkvImgDoc& NewImage(const std::string& name, int width, int height,
                                      TalvekStudio::ImageType type = TalvekStudio::ImageType::Gray);

    TalvekStudio::PkvVectorDoc& NewVector(const std::string& name, TalvekStudio::VectorTypeFlag type);

    /// The recorded script: declarations, then operations.
    std::string Script() const;

    /// What the execution-time bar names.
    std::string TimedOperation() const { return TextOf(Frame(), "Operation"); }

private:
    void Start();
    wxMenu& OpenMenu(const std::string& title) const;
    void SendMenuEvent(int id);
    wxWindow& OpenWindow(TalvekStudio::WindowKind kind, const std::string& name);

    TemporaryFolder m_folder;
    std::filesystem::path m_startFolder = std::filesystem::current_path();
    TalvekStudio::WindowTable m_table;
    std::unique_ptr<TalvekStudio::StudioApp> m_app;
    bool m_closed = false;
};

} // namespace Veltrane::Testing

#include "support/studio/Studio.h"

#include "core/Zarn.h"
#include "documents/PkvImgDoc.h"
#include "documents/PkvVectorDoc.h"
#include "platform/ScriptDocument.h"
#include "settings/OptionManager.h"
#include "settings/Settings.h"
#include "shell/PictrelApp.h"

#include <wx/menu.h>

namespace Veltrane::Testing
{

using namespace TalvekStudio;

namespace
{

template <class DocumentType>
DocumentType& Opened(Document* document, const std::string& name)
{
    Pump();
    return document ? static_cast<DocumentType&>(*document) : throw std::runtime_error("No document opened: " + name);
}

} // namespace

Studio::Studio(const std::vector<Registration>& registrations, const std::string& userSettings)
{
    setenv("XDG_CONFIG_HOME", m_folder.Path().c_str(), 1);
    setenv("VELTRANE_PRODUCTS_FILE", MachineSettingsFile().c_str(), 1);
    AbxVeraZizovi::OptionManager::Release();
    if (!userSettings.empty())
    {
        std::filesystem::create_directory(File("veltrane"));
        WriteFile(UserSettingsFile(), userSettings);
    }
    for (const Registration& registration : registrations)
        registration(m_table);
    if (m_table.showWelcomeScreen && userSettings.find(AbxVeraZizovi::Option::kShowWelcomeScreen) == std::string::npos)
        m_table.showWelcomeScreen = [show = m_table.showWelcomeScreen](bool atStartUp) {
            if (!atStartUp)
                show(false);
        };
    Start();
}

Studio::~Studio()
{
    Pump();
    m_app.reset();
    Ambrix::Zarn::SetAngleUnit(Ambrix::EAngleUnit_Degrees);
    std::filesystem::current_path(m_startFolder);
}

void Studio::Start()
{
    m_closed = false;
    m_app = std::make_unique<CPictrelApp>(m_table, [this] { m_closed = true; });
    const auto fillsScreen = [this] { return Frame().GetClientSize().x == wxGetDisplaySize().x; };
    EXPECT_TRUE(WaitUntil(fillsScreen)) << "The main frame did not come up maximized";
}

void Studio::Restart()
{
    m_app.reset();
    Ambrix::Zarn::SetAngleUnit(Ambrix::EAngleUnit_Degrees);
    Start();
}

void Studio::SendMenuEvent(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    Frame().HandleWindowEvent(event);
    Pump();
}

void Studio::Run(Command command)
{
    if (!CanRun(command))
        throw std::runtime_error(std::string("The command is disabled: ") + Describe(command).label);
    SendMenuEvent(ToWxId(command));
}

wxMenu& Studio::OpenMenu(const std::string& title) const
{
    Pump();
    const wxMenuBar& bar = *Frame().GetMenuBar();
    const int index = bar.FindMenu(ToWx(title));
    if (index == wxNOT_FOUND)
        throw std::runtime_error("No such menu: " + title);
    wxMenuEvent event(wxEVT_MENU_OPEN, 0, bar.GetMenu(index));
    Frame().HandleWindowEvent(event);
    return *bar.GetMenu(index);
}

std::vector<std::string> Studio::Menu(const std::string& title) const
{
    return DescribeMenu(OpenMenu(title));
}

void Studio::ChooseMenu(const std::string& title, const std::string& entry)
{
    SendMenuEvent(FindMenuEntry(OpenMenu(title), entry));
}

wxWindow& Studio::OpenWindow(WindowKind kind, const std::string& name)
{
    const WindowKindInfo& info = Describe(kind);
    WindowRegistry& windows = theApp().Windows();
    const bool repeatable = info.life == WindowLife::Tool || info.life == WindowLife::Shape;
    const int slot = repeatable ? windows.FindFreeSlot(kind) : 0;
    const StudioWindow* existing = windows.Find(kind, slot);
    if (info.counter && !(existing && existing->Window().IsShown()))
        WillName(name);
    Run(info.command);

    const StudioWindow* window = windows.Find(kind, slot);
    return window ? window->Window() : throw std::runtime_error(std::string("No window opened: ") + info.name);
}

PkvImgDoc& Studio::OpenImage(const std::string& name, const Ambrix::EBaseROI& image)
{
    const std::string path = File(name + ".png");
    image.Save(path);
    return OpenFiles(name, {path});
}

PkvImgDoc& Studio::OpenFiles(const std::string& name, const std::vector<std::string>& paths)
{
    WillChooseFiles(paths);
    WillName(name);
    return Opened<PkvImgDoc>(theApp().OpenImages(), name);
}

PkvImgDoc& Studio::NewImage(const std::string& name, int width, int height, ImageType type)
{
    return Opened<PkvImgDoc>(theApp().CreateImageDocument(name, width, height, type), name);
}

PkvVectorDoc& Studio::NewVector(const std::string& name, VectorTypeFlag type)
{
    WillName(name);
    return Opened<PkvVectorDoc>(theApp().NewVectorOfType(type), name);
}

std::string Studio::Script() const
{
    const ScriptDocument* script = GetScriptDocument();
    return script ? script->GetText() : throw std::runtime_error("There is no script document");
}

} // namespace Veltrane::Testing

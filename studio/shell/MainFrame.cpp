#include "shell/MainFrame.h"

#include "framework/ScriptArgument.h"
#include "platform/ChildFrame.h"
#include "platform/Icons.h"
#include "platform/LongStepGate.h"
#include "platform/Menus.h"
#include "platform/ScriptDocument.h"
#include "platform/Workspace.h"
#include "shell/Bars.h"
#include "shell/PictrelApp.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/scopeguard.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <functional>
#include <utility>

namespace Veltrane::TalvekStudio
{

using AbxVeraZizovi::ScriptLanguage;

namespace
{

constexpr int kWindowIconSide = 64;
const wxSize kMinimumSize(640, 400);

class FileDropTarget : public wxFileDropTarget
{
public:
    explicit FileDropTarget(CMainFrame& frame) : m_frame(frame) {}

    bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override
    {
        std::vector<std::string> paths;
        for (const wxString& file : files)
            paths.push_back(FromWx(file));
        // The source of the drop waits for this call to return, and the files' names are still to be asked.
        m_frame.CallAfter([&frame = m_frame, paths] { frame.OnDropFiles(paths); });
        return true;
    }

private:
    CMainFrame& m_frame;
};

/// Where the main frame lies when it is not maximized.
wxRect RestoredRect()
{
    const wxRect screen = wxDisplay().GetClientArea();
    return screen.Deflate(screen.width / 40, screen.height / 20);
}

CChildFrame& FrameOf(const ScriptDocument& script)
{
    return script.GetFirstView()->GetFrame();
}

} // namespace

namespace
{

/// The window system destroyed the main window itself, as `xdotool windowclose` or the end of a desktop login does:
/// no one is left to answer a question, and nothing of the frame may be touched again. The studio ends as its close
/// would, once a running step is done and the boxes and dialogs that were open have ended with it.
gboolean OnMainFrameDestroyed(GtkWidget* widget, GdkEvent*, gpointer app)
{
    gtk_widget_unrealize(widget); // its controls let go of the windows that are gone
    LongStepGate::WhenNoStepOrDialogRuns([app] { static_cast<CPictrelApp*>(app)->ExitWithoutMainFrame(); });
    return TRUE;
}

} // namespace

CMainFrame::CMainFrame(CPictrelApp& app)
    : wxFrame(nullptr, wxID_ANY, kApplicationTitle, RestoredRect().GetPosition(), RestoredRect().GetSize()), m_app(app)
{
    SetIcon(LoadIcon("studio", kWindowIconSide).GetIconFor(this));
    SetMinSize(FromDIP(kMinimumSize));
    CreateContents();
    g_signal_connect(GetHandle(), "destroy-event", G_CALLBACK(OnMainFrameDestroyed), &m_app);
    SetDropTarget(new FileDropTarget(*this));

    Handle(Command::Exit, [this] { Close(); });
    Handle(Command::Save, [] {}); // stays enabled where no document has anything to save
    Handle(Command::Cascade, [this] { m_workspace->Cascade(); });
    Handle(Command::Tile, [this] { m_workspace->Tile(); });
    HandleBarCommand(Command::MainToolbar, m_toolbar);
    HandleBarCommand(Command::StatusBar, m_statusBar);
    HandleBarCommand(Command::ExecutionTimeBar, m_timeBar);
    HandleBarCommand(Command::ColorBar, m_colorBar);
    HandleScriptCommands();

    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnCommand(event); });
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnKey, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto())
            event.Veto(); // the application deletes the frame when it ends
        // A step may use the tools and the images that an exit deletes: the exit, and its questions, wait for it.
        if (std::exchange(m_exitKept, LongStepGate::IsStepRunning()))
            return;
        LongStepGate::WhenNoStepRuns(
            [this, frame = wxWeakRef<wxFrame>(this)] {
                if (!frame)
                    return;
                m_exitKept = false;
                m_app.RequestExit();
            },
            "The studio closes when it is done.");
    });
    Bind(wxEVT_MENU_OPEN, [](wxMenuEvent& event) {
        event.Skip();
        if (event.GetMenu() && !event.GetMenu()->GetParent() && event.GetMenu()->IsAttached())
            UpdateMenu(*event.GetMenu());
    });
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        UpdateBars();
    });
}

void CMainFrame::CreateContents()
{
    auto* menuBar = new wxMenuBar;
    m_menuContents.Fill(*menuBar);
    SetMenuBar(menuBar);

    m_toolbar = new CMainBar(this);
    m_workspace = new Workspace(this);
    m_workspace->SetChangeHandler([this] { UpdateTitle(); });
    m_timeBar = new CExecTimeDialogBar(this);
    m_colorBar = new CColorBar(this);
    m_statusBar = new StudioStatusBar(this);
    SetToolBar(m_toolbar);
    SetStatusBar(m_statusBar);

    auto* bars = new wxBoxSizer(wxHORIZONTAL);
    bars->Add(m_timeBar, wxSizerFlags().Expand().TripleBorder(wxRIGHT));
    bars->Add(m_colorBar, wxSizerFlags().Expand());
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_workspace, wxSizerFlags(1).Expand());
    column->Add(bars, wxSizerFlags().Expand());
    SetSizer(column);
}

void CMainFrame::ShowMaximized()
{
    // With only its outer size set, the frame would wait to show until the window manager had named its borders.
    SetClientSize(GetClientSize());
    UpdateBars();
    Layout();
    Maximize();
    Show();
}

void CMainFrame::HandleBarCommand(Command command, wxWindow* bar)
{
    Handle(
        command,
        [this, bar] {
            bar->Show(!bar->IsShown());
            SendSizeEvent();
        },
        [bar] { return CommandState{.checked = bar->IsShown()}; });
}

void CMainFrame::HandleScriptCommands()
{
    struct Choice
    {
        ScriptLanguage language;
        std::array<Command, 2> commands;
    };
    constexpr Choice kChoices[] = {
        {ScriptLanguage::Cpp, {Command::ScriptWindowCpp, Command::UseCpp}},
        {ScriptLanguage::CSharp, {Command::ScriptWindowCSharp, Command::UseCSharp}},
        {ScriptLanguage::VisualBasic, {Command::ScriptWindowVisualBasic, Command::UseVisualBasic}}};
    for (const Choice& choice : kChoices)
        for (const Command command : choice.commands)
            Handle(
                command, [this, choice] { ShowScriptWindow(choice.language, true); },
                [choice] {
                    const ScriptDocument* script = GetScriptDocument();
                    return CommandState{script != nullptr, script && FrameOf(*script).IsShown() &&
                                                               script->GetLanguage() == choice.language};
                });
}

void CMainFrame::ShowScriptWindow(ScriptLanguage language, bool show)
{
    ScriptDocument* script = GetScriptDocument();
    if (!script)
        return;
    script->SetLanguage(language);
    CChildFrame& frame = FrameOf(*script);
    if (show)
    {
        frame.Restore();
        frame.ActivateFrame();
    }
    else
        frame.HideFrame();
}

CChildFrame* CMainFrame::GetActiveChild() const
{
    return static_cast<CChildFrame*>(m_workspace->GetActiveFrame());
}

void CMainFrame::UpdateTitle()
{
    const CChildFrame* child = GetActiveChild();
    SetTitle(child ? wxString(kApplicationTitle) + " - " + child->Caption() : wxString(kApplicationTitle));
}

void CMainFrame::UpdateBars()
{
    if (m_app.State().closing)
        return;
    m_toolbar->UpdateButtons();

    // A command may be running from one of the menus, under a dialog of its own.
    if (m_commandsRunning > 0)
        return;
    const CChildFrame* child = GetActiveChild();
    MenuBarContents contents{child && child->Template() == TemplateKind::Image, m_app.GetRecentFiles(),
                             m_app.Windows().Entries().All()};
    if (contents != m_menuContents)
    {
        m_menuContents = std::move(contents);
        m_menuContents.Fill(*GetMenuBar());
    }
}

void CMainFrame::OnCommand(const wxCommandEvent& event)
{
    std::function<void()> action;
    if (const auto command = FromWxId(event.GetId()))
        action = [this, command = *command] { m_app.ExecuteCommand(command); };
    else if (auto path = m_menuContents.RecentFileOf(event.GetId()))
        action = [this, path = std::move(*path)] { m_app.OpenDocumentFile(path); };
    else if (const auto windowId = m_menuContents.WindowIdOf(event.GetId()))
        action = [this, windowId = *windowId] { m_app.Windows().ActivateOperationWindow(windowId); };
    else
        return;
    RunWhenInputIsHandled(*this, [this, action = std::move(action)] {
        ++m_commandsRunning;
        wxON_BLOCK_EXIT_SET(m_commandsRunning, m_commandsRunning - 1);
        action();
    });
}

void CMainFrame::OnKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_CAPITAL || key == WXK_NUMLOCK || key == WXK_SCROLL)
        CallAfter([this] { m_statusBar->UpdateIndicators(); });

    const auto command = FindAccelerator(event.GetModifiers(), key);
    const bool isOwn = wxGetTopLevelParent(dynamic_cast<wxWindow*>(event.GetEventObject())) == this;
    if (!command || !isOwn || !m_app.QueryCommand(*command).enabled)
        return event.Skip();
    RunWhenInputIsHandled(*this, [this, command = *command] { m_app.ExecuteCommand(command); });
}

void CMainFrame::OnDropFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
        m_app.OpenDocumentFile(path);
}

bool CMainFrame::DisablesInMenus(Command command) const
{
    constexpr Command kDisabled[] = {Command::ZoomMode, Command::ShowGrid, Command::ImageInformation,
                                     Command::ScriptGeneration};
    return std::ranges::find(kDisabled, command) != std::end(kDisabled);
}

void CMainFrame::ShowExecutionTime(const std::string& operation, int microseconds)
{
    m_timeBar->ShowTime(ToWx(operation), microseconds);
}

void CMainFrame::SetStatusMessage(const std::string& text)
{
    SetStatusText(ToWx(text));
}

void CMainFrame::CheckZoomButton(bool checked)
{
    m_toolbar->CheckToolbarButton(Command::ZoomMode, checked);
}

bool CMainFrame::IsZoomButtonChecked() const
{
    return m_toolbar->IsChecked(Command::ZoomMode);
}

void CMainFrame::CheckGridButton(bool checked)
{
    m_toolbar->CheckToolbarButton(Command::ShowGrid, checked);
}

void CMainFrame::SetZoomDisplay(const std::string& text)
{
    m_toolbar->SetZoomText(ToWx(text));
}

void CMainFrame::SetPixelPosition(int x, int y)
{
    m_colorBar->SetPixelPosition(x, y);
}

void CMainFrame::SetWorldPosition(float x, float y)
{
    m_colorBar->SetWorldPosition(x, y);
}

void CMainFrame::ClearWorldPosition()
{
    m_colorBar->ClearWorldPosition();
}

void CMainFrame::SetGrayValue(const std::string& text)
{
    m_colorBar->SetValue(false, ToWx(text));
}

void CMainFrame::ClearPixelReadout()
{
    m_colorBar->ClearPixel();
    SetStatusText({});
}

void CMainFrame::SetColorValue(const std::string& text)
{
    m_colorBar->SetValue(true, ToWx(text));
}

void CMainFrame::SetColorSystemValue(const std::string& text)
{
    m_colorBar->SetColorSystemValue(ToWx(text));
}

int CMainFrame::GetColorSystem() const
{
    return m_colorBar->GetColorSystem();
}

} // namespace Veltrane::TalvekStudio

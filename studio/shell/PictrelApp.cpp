#include "shell/PictrelApp.h"

#include "documents/PkvKrnlDoc.h"
#include "documents/kernel/PkvKrnlView.h"
#include "documents/lists/ImageListManager.h"
#include "documents/lists/VectorListManager.h"
#include "documents/vector/PkvVectorView.h"
#include "documents/view/PkvImgRender3DView.h"
#include "documents/view/PkvImgView.h"
#include "framework/ScriptGenerator.h"
#include "framework/TimeLogger.h"
#include "platform/ChildFrame.h"
#include "platform/Icons.h"
#include "platform/Workspace.h"
#include "settings/OptionManager.h"
#include "settings/Settings.h"
#include "shell/DialogCommands.h"
#include "shell/MainFrame.h"
#include "shell/OptionsDialog.h"
#include "shell/SplashWindow.h"
#include "shell/WindowCommands.h"
#include "shell/script/PkvScriptDoc.h"
#include "shell/script/PkvScriptView.h"

#include <wx/toplevel.h>
#include <wx/utils.h>

namespace Veltrane::TalvekStudio
{

using namespace AbxVeraZizovi;

namespace
{

/// Two menu entries carry a number of their own for a command that the other menu bar has too.
Command ResolveAlias(Command command)
{
    switch (command)
    {
    case Command::ImageMenuToolbar: return Command::MainToolbar;
    case Command::NewPointGaugeII: return Command::NewPointGauge;
    default: return command;
    }
}

} // namespace

CPictrelApp::CPictrelApp(WindowTable table, std::function<void()> onClosed)
    : m_table(std::move(table)), m_onClosed(std::move(onClosed))
{
    InitInstance();
}

CPictrelApp::~CPictrelApp()
{
    CloseEverything();
    ExitInstance();
}

WindowManager& CPictrelApp::MainFrame()
{
    return *m_mainFrame;
}

void CPictrelApp::InitInstance()
{
    InitializeOptions();
    m_recentFiles.Load();
    ImageGroup::SetLoadListener([this](const std::string& path) { AddRecentFile(path); });
    LoadCursors();
    ReadAngleUnit(); // before the script's header, which names the unit

    m_mainFrame = new CMainFrame(*this);
    TimeLogger::SetDisplay(std::bind_front(&CPictrelApp::ShowExecutionTime, this));
    m_documents = std::make_unique<DocumentManager>(m_mainFrame->GetWorkspace());
    m_windows = std::make_unique<WindowRegistry>(m_table, State(), m_mainFrame);
    AddDocTemplates();
    HandleOwnCommands();
    HandleDocumentCommands();
    HandleDialogCommands(*this);
    HandleWindowCommands(*this, m_table);
    for (const auto& step : m_table.startUpSteps)
        step();

    m_documents->OpenNewDocument(TemplateKind::Script);
    m_mainFrame->ShowMaximized();
    CSplashWindow::ShowAtStartup(m_mainFrame);
    if (m_table.showWelcomeScreen)
        m_table.showWelcomeScreen(true);
}

void CPictrelApp::ExitInstance()
{
    // What is left may be a child of the main frame, or may wait for its deletion.
    for (wxWindow* window : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()))
        if (wxTopLevelWindows.Member(window) && window != m_mainFrame)
            delete window;
    TimeLogger::SetDisplay({});
    delete m_mainFrame;

    for (auto step = m_table.exitSteps.rbegin(); step != m_table.exitSteps.rend(); ++step)
        (*step)();
    ImageGroup::SetLoadListener({});
    ImageListManager::Release();
    VectorListManager::Release();
    ScriptGenerator::Release();
    OptionManager::Release();
    ReleaseCursors();
}

void CPictrelApp::AddDocTemplates()
{
    m_documents->AddDocTemplate<PkvScriptDoc, PkvScriptView>(TemplateKind::Script);
    m_documents->AddDocTemplate<PkvImgDoc, PkvImgView>(TemplateKind::Image);
    m_documents->AddDocTemplate<PkvVectorDoc, PkvVectorView>(TemplateKind::Vector);
    m_documents->AddDocTemplate<PkvKrnlDoc, PkvKrnlView>(TemplateKind::Kernel);
    m_documents->AddDocTemplate<PkvImgDoc, PkvImgRender3DView>(TemplateKind::Render3D);
}

void CPictrelApp::HandleOwnCommands()
{
    Handle(Command::ScriptGeneration, ScriptGenerator::ToggleEnabled,
           [] { return CommandState{.checked = ScriptGenerator::IsEnabled()}; });
    if (m_table.showWelcomeScreen)
        Handle(Command::WelcomeScreen, [this] { m_table.showWelcomeScreen(false); });
}

CommandTarget* CPictrelApp::FindTarget(Command command)
{
    if (m_closed)
        return nullptr;
    if (CChildFrame* frame = m_mainFrame->GetActiveChild())
        for (CommandTarget* target :
             std::initializer_list<CommandTarget*>{frame->GetActiveView(), &frame->GetDocument(), frame})
            if (target && target->Handles(command))
                return target;
    if (m_mainFrame->Handles(command))
        return m_mainFrame;
    return Handles(command) ? this : nullptr;
}

CommandState CPictrelApp::QueryCommand(Command command)
{
    command = ResolveAlias(command);
    const CommandTarget* target = FindTarget(command);
    return target ? target->StateOf(command) : CommandState{.enabled = false};
}

CommandState CPictrelApp::QueryMenuCommand(Command command)
{
    return m_mainFrame->DisablesInMenus(command) ? CommandState{.enabled = false} : QueryCommand(command);
}

bool CPictrelApp::ExecuteCommand(Command command)
{
    command = ResolveAlias(command);
    CommandTarget* target = FindTarget(command);
    if (!target || !target->StateOf(command).enabled)
        return false;
    target->Perform(command);
    return true;
}

void CPictrelApp::ShowExecutionTime(const std::string& operation, int microseconds)
{
    m_mainFrame->ShowExecutionTime(operation, microseconds);
}

void CPictrelApp::SetWaitCursor()
{
    wxBeginBusyCursor();
}

void CPictrelApp::SetArrowCursor()
{
    if (wxIsBusy())
        wxEndBusyCursor();
}

void CPictrelApp::NotifyRoiChanged(Document* document)
{
    m_documents->SetLastChanged(document);
    m_windows->BroadcastRoiChanged();
    ImageListManager::NotifyAll(EventCode::RoiChanged);
}

void CPictrelApp::RequestExit()
{
    if (ModalDialogPelk::IsAnyOpen())
        ShowWarningMessage(m_mainFrame, "One or more modal dialog boxes are opened.\n\n Please close them before "
                                        "closing the application.");
    else if (!m_closed && CanClose())
    {
        CloseEverything();
        m_onClosed();
    }
}

void CPictrelApp::ExitWithoutMainFrame()
{
    if (m_closed)
        return;
    State().closing = State().discardChanges = true;
    m_mainFrameGone = true;
    CloseEverything();
    m_onClosed();
}

bool CPictrelApp::CanClose()
{
    const auto abandon = [this] { State().closing = State().discardChanges = false; };
    try
    {
        if (AskAboutChanges())
            return true;
    }
    catch (...)
    {
        abandon();
        throw;
    }
    abandon();
    for (wxWindow* window : wxTopLevelWindows)
        window->Refresh(); // views did not draw while the studio was closing
    return false;
}

bool CPictrelApp::AskAboutChanges()
{
    StudioState& state = State();
    if (state.unsavedChanges)
    {
        const Answer answer = ShowMessage({"Do you want to save the changes you made ?", "Exiting Ambrix Studio",
                                           MessageIcon::Question, MessageButtons::YesNoCancel, m_mainFrame});
        if (answer == Answer::Cancel)
            return false;
        state.discardChanges = answer == Answer::No;
    }
    state.closing = true;
    if (state.discardChanges)
        return true;
    return (!state.unsavedChanges || m_windows->QueryCloseAll()) && m_documents->SaveAllModified();
}

void CPictrelApp::CloseEverything()
{
    if (std::exchange(m_closed, true))
        return;
    State().closing = true;
    if (!m_mainFrameGone) // hiding it would realize again what the display destroyed
        m_mainFrame->Hide();
    m_windows->DestroyAll();
    for (const auto& step : m_table.closeSteps)
        step();
    m_documents->CloseAll();
}

} // namespace Veltrane::TalvekStudio

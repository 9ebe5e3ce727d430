#pragma once

#include "platform/CommandTarget.h"
#include "platform/WindowManager.h"
#include "shell/MainMenu.h"

#include <wx/frame.h>

namespace Veltrane::TalvekStudio
{

class CChildFrame;
class CColorBar;
class CExecTimeDialogBar;
class CMainBar;
class CPictrelApp;
class StudioStatusBar;
class Workspace;

/// The studio's main window: menus, toolbar, workspace, execution-time bar, colour bar and status bar.
class CMainFrame final : public wxFrame, public WindowManager, public CommandTarget
{
public:
    explicit CMainFrame(CPictrelApp& app);

    void ShowMaximized();

    Workspace& GetWorkspace() const { return *m_workspace; }
    CChildFrame* GetActiveChild() const;
    void ShowExecutionTime(const std::string& operation, int microseconds);

    /// The image view's tools and the script switch answer to their buttons, while their menu entries stay disabled.
    bool DisablesInMenus(Command command) const;

    wxFrame& Window() override { return *this; }
    void SetStatusMessage(const std::string& text) override;
    void CheckZoomButton(bool checked) override;
    bool IsZoomButtonChecked() const override;
    void CheckGridButton(bool checked) override;
    void SetZoomDisplay(const std::string& text) override;
    void SetPixelPosition(int x, int y) override;
    void SetWorldPosition(float x, float y) override;
    void ClearWorldPosition() override;
    void SetGrayValue(const std::string& text) override;
    void SetColorValue(const std::string& text) override;
    void SetColorSystemValue(const std::string& text) override;
    void ClearPixelReadout() override;
    int GetColorSystem() const override;
    void ShowScriptWindow(AbxVeraZizovi::ScriptLanguage language, bool show) override;
    void OnDropFiles(const std::vector<std::string>& paths) override;

private:
    void CreateContents();
    void HandleBarCommand(Command command, wxWindow* bar);
    void HandleScriptCommands();
    void UpdateTitle();
    void UpdateBars();
    void OnCommand(const wxCommandEvent& event);
    void OnKey(wxKeyEvent& event);

    CPictrelApp& m_app;
    bool m_exitKept = false; ///< An exit waits for a long step to end.
    CMainBar* m_toolbar = nullptr;
    Workspace* m_workspace = nullptr;
    CExecTimeDialogBar* m_timeBar = nullptr;
    CColorBar* m_colorBar = nullptr;
    StudioStatusBar* m_statusBar = nullptr;
    MenuBarContents m_menuContents;
    int m_commandsRunning = 0;
};

} // namespace Veltrane::TalvekStudio

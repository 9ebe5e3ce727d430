#pragma once

#include "platform/StudioApp.h"
#include "shell/RecentFiles.h"

#include <memory>

namespace Veltrane::TalvekStudio
{

class CMainFrame;

/// The running studio: constructing it starts it up, and destroying it ends it without a question.
class CPictrelApp final : public StudioApp
{
public:
    /// `onClosed` is called when the user has closed the main frame, and all windows and documents have gone.
    CPictrelApp(WindowTable table, std::function<void()> onClosed);
    ~CPictrelApp() override;

    DocumentManager& Documents() override { return *m_documents; }
    WindowRegistry& Windows() override { return *m_windows; }
    WindowManager& MainFrame() override;

    CommandState QueryCommand(Command command) override;
    CommandState QueryMenuCommand(Command command) override;
    bool ExecuteCommand(Command command) override;
    void ShowExecutionTime(const std::string& operation, int microseconds) override;
    void SetWaitCursor() override;
    void SetArrowCursor() override;
    void NotifyRoiChanged(Document* document) override;

    PkvImgDoc* NewImage(ImageType type, int width, int height) override;
    PkvImgDoc* CreateImageDocument(const std::string& name, int width, int height, ImageType type) override;
    PkvImgDoc* OpenImages(bool withSamplePlaces) override;
    PkvImgDoc* OpenImageFile() override;
    PkvImgDoc* OpenImageFiles(const std::vector<std::string>& paths) override;
    Document* NewVectorOfType(unsigned typeBits) override;
    Document* NewKernel() override;
    Document* NewKernelFromDialog(const std::string& name, int kind) override;

    const std::vector<std::string>& GetRecentFiles() const override { return m_recentFiles.Paths(); }
    void AddRecentFile(const std::string& path) override { m_recentFiles.Add(path); }

    /// What closing the main frame does: asks what there is to ask and, unless the user cancels, closes everything.
    void RequestExit();

    /// What the display's destroying the main frame does: closes everything as an exit does, but asks nothing, so
    /// saves nothing, and leaves alone the frame that is gone.
    void ExitWithoutMainFrame();

private:
    void InitInstance();
    void ExitInstance();
    void AddDocTemplates();
    void HandleOwnCommands();
    CommandTarget* FindTarget(Command command);
    bool CanClose();
    bool AskAboutChanges();
    void CloseEverything();

    void HandleDocumentCommands();
    void OnLoadImages();
    std::vector<std::string> ChooseImageFiles(FileRequest::Mode mode, bool withSamplePlaces);

    WindowTable m_table;
    std::function<void()> m_onClosed;
    CMainFrame* m_mainFrame = nullptr;
    std::unique_ptr<DocumentManager> m_documents;
    std::unique_ptr<WindowRegistry> m_windows;
    RecentFiles m_recentFiles;
    int m_imageFilterIndex = 0;
    bool m_closed = false;
    bool m_mainFrameGone = false;
};

} // namespace Veltrane::TalvekStudio

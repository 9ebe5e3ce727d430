#pragma once

#include "platform/CommandTarget.h"
#include "platform/DocumentManager.h"
#include "platform/StudioState.h"
#include "platform/WindowManager.h"
#include "platform/WindowRegistry.h"

namespace Veltrane::TalvekStudio
{

class PkvImgDoc;
class ScriptDocument;

/// The application as everything below it sees it. CPictrelApp implements it.
class StudioApp : public CommandTarget
{
public:
    /// There is one at a time.
    StudioApp();
    ~StudioApp() override;

    StudioState& State() { return m_state; }
    virtual DocumentManager& Documents() = 0;
    virtual WindowRegistry& Windows() = 0;
    virtual WindowManager& MainFrame() = 0;

    /// How the routing chain shows a command now.
    virtual CommandState QueryCommand(Command command) = 0;

    /// How a menu shows it: a few commands that the toolbar offers are disabled in every menu.
    virtual CommandState QueryMenuCommand(Command command) = 0;

    /// Runs a command through the routing chain. False when it is disabled.
    virtual bool ExecuteCommand(Command command) = 0;

    virtual void ShowExecutionTime(const std::string& operation, int microseconds) = 0;

    /// The wait cursor over every window during a long operation, and the usual cursors back after it. The calls pair
    /// up and may nest.
    virtual void SetWaitCursor() = 0;
    virtual void SetArrowCursor() = 0;

    /// An image document closed or an ROI was deleted.
    void UpdateImageLists() { Windows().BroadcastImageListChanged(); }

    /// An operation wrote into a document's image or changed its size. It becomes the last changed document.
    void NotifyImageChanged(Document* document);

    /// An ROI of a document was added, moved or resized. The observers of the image list hear of it too.
    virtual void NotifyRoiChanged(Document* document) = 0;

    void NotifyVectorListChanged() { Windows().BroadcastVectorListChanged(); }
    void NotifyKernelListChanged() { Windows().BroadcastKernelListChanged(); }
    void NotifyOptionsChanged() { Windows().BroadcastOptionsChanged(); }

    /// Asks for the name, size and type of a new image, proposing these. Null when nothing was made, as below.
    virtual PkvImgDoc* NewImage(ImageType type, int width, int height) = 0;
    virtual PkvImgDoc* CreateImageDocument(const std::string& name, int width, int height, ImageType type) = 0;

    /// Lets the user choose several files, or one, and opens them as one document.
    virtual PkvImgDoc* OpenImages(bool withSamplePlaces = false) = 0;
    virtual PkvImgDoc* OpenImageFile() = 0;

    /// Asks for a name and opens the files as one document, which shows the first.
    virtual PkvImgDoc* OpenImageFiles(const std::vector<std::string>& paths) = 0;
    PkvImgDoc* OpenDocumentFile(const std::string& path) { return OpenImageFiles({path}); }

    /// Asks for a new vector among a set of VectorTypeFlag bits, and returns its document.
    virtual Document* NewVectorOfType(unsigned typeBits) = 0;

    /// Asks for a new kernel, proposing what the new-document request holds, and returns its document.
    virtual Document* NewKernel() = 0;

    /// Shows one of the library's predefined kernels, read-only.
    virtual Document* NewKernelFromDialog(const std::string& name, int kind) = 0;

    /// The 16 files used last, the latest first.
    virtual const std::vector<std::string>& GetRecentFiles() const = 0;
    bool HasRecentFiles() const { return !GetRecentFiles().empty(); }
    virtual void AddRecentFile(const std::string& path) = 0;

private:
    StudioState m_state;
};

/// The running application. Throws std::logic_error when there is none, and on any thread but the main one.
StudioApp& theApp();

/// Whether there is one: code that also runs without windows asks first.
bool IsStudioRunning();

/// Notes that a document or a tool changed, so that exit asks before it closes them.
void MarkUnsavedChanges();

/// The one script document; null when the table brought no script template.
ScriptDocument* GetScriptDocument();

} // namespace Veltrane::TalvekStudio

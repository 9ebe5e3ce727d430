#pragma once

#include "documents/lists/IDrawable.h"
#include "documents/lists/ImageHandler.h"
#include "framework/Broadcaster.h"

#include <functional>

namespace Veltrane::AbxVeraZizovi
{

/// An entry of the image list: an image, the files that it can step through, and the tool overlays on it.
/// It tells its observers `ImageChanged` when a tool reports a change, `ImageReplaced` for new pixels, and
/// `StateChanged` when an overlay leaves. It dies without telling anyone.
class ImageGroup : public IObserver, public Broadcaster, public ISelectionHandler
{
public:
    /// The image was loaded from the first of the files, if there are any.
    explicit ImageGroup(std::unique_ptr<ImageHandler> handler, StringList files = {});

    /// Who hears of each file that an existing group loads: the application's list of recent files.
    static void SetLoadListener(std::function<void(const std::string& path)> listener);

    void OnNotify(Broadcaster* source, EventCode code, const std::string& text) override;

    /// \name The image; see `ImageHandler`
    /// \{
    const std::string& GetName() const { return m_handler->GetName(); }
    ImageType GetType() const { return m_handler->GetType(); }
    Ambrix::EBaseROI* GetImage() const { return m_handler->GetImage(); }
    Ambrix::EBaseROI* FindROI(const std::string& name) const { return m_handler->FindROI(name); }
    void ListNames(StringList& names) const { m_handler->ListNames(names); }
    StringList ListROINames(const std::string& name) const { return m_handler->ListROIs(name); }
    void SetSize(int width, int height) { m_handler->SetSize(width, height); }
    /// \}

    /// \name Files
    /// A load that fails throws `VeraZizoviException` and notifies nobody, but the position has moved to the bad file.
    /// \{
    /// The file last loaded or saved with success; empty when there is none.
    const std::string& GetImagePath() const { return m_imagePath; }
    /// These three are null where the list has no such file.
    const std::string* GetCurrentFileName() const;
    const std::string* GetPreviousFileName() const;
    const std::string* GetNextFileName() const;
    bool HasPreviousFile() const { return m_index != 0; }
    bool HasNextFile() const { return m_index + 1 < m_files.size(); }
    void LoadPreviousFile();
    void LoadNextFile();
    /// Loads the first file and gives the number of files. An empty list changes nothing.
    int SetFileList(const StringList& files);
    /// The path takes the current file's place in the list.
    void SaveAs(const std::string& path);
    /// \}

    /// \name Drawing the image, which a locked group does not do
    /// \{
    bool IsLocked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }
    void Draw(Ambrix::EDrawAdapter* adapter, float zoom, const std::string& roiName) const;
    void DrawImage(Ambrix::EDrawAdapter* adapter, float zoom) const;
    /// \}

    /// \name Overlays. The last one that is selected is the only one to draw and to hear of the mouse.
    /// \{
    void AddDrawable(IDrawable* drawable);
    void RemoveDrawable(IDrawable* drawable);
    bool HasSelectedDrawable() const { return SelectedDrawable() != nullptr; }
    /// An overlay that throws is skipped.
    void DrawDrawables(IDCAdapter* dc, float zoom) const;
    int GetCursor(int x, int y) override;
    void SelectZone(const SelectionZone& zone) override;
    /// An overlay's own mouser, else one that drags out a zone if an overlay accepts zones, else null.
    std::unique_ptr<IMouser> GetMouser(int x, int y);
    /// \}

private:
    void LoadFile(std::size_t index);
    IDrawable* SelectedDrawable() const;
    std::vector<IDrawable*> ActiveDrawables() const;

    std::unique_ptr<ImageHandler> m_handler;
    StringList m_files;
    std::size_t m_index = 0;
    std::string m_imagePath;
    bool m_locked = false;
    std::vector<IDrawable*> m_drawables;
};

} // namespace Veltrane::AbxVeraZizovi

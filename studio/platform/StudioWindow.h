#pragma once

#include "platform/Prompts.h"
#include "platform/WindowKind.h"

#include <string>

class wxTopLevelWindow;

namespace Veltrane::Ambrix
{
class EShape;
}

namespace Veltrane::TalvekStudio
{

class WindowRegistry;

/// What a window is told when it is constructed.
struct WindowSite
{
    WindowRegistry& registry;
    wxWindow* parent; ///< The main frame.
    WindowKind kind;
    int slot;                 ///< Its place among the windows of its kind; the five gauges share their places.
    std::string variableName; ///< Empty for an operation window.

    /// "Convolution", "EOCR (EOCR1)".
    wxString Title() const;
};

/// What the application knows of an operation dialog or a tool window. It is the window's second base:
///
///     MyDialog(const WindowSite& site) : wxDialog(site.parent, wxID_ANY, site.Title()), StudioWindow(this, site) {}
///
/// The close box, and Escape in a dialog, call OnCloseRequest; while a long step runs, once it has ended.
class StudioWindow
{
public:
    StudioWindow(wxTopLevelWindow* window, const WindowSite& site);
    virtual ~StudioWindow();
    StudioWindow(const StudioWindow&) = delete;
    StudioWindow& operator=(const StudioWindow&) = delete;

    wxTopLevelWindow& Window() const { return m_window; }
    WindowKind Kind() const { return m_site.kind; }
    int Slot() const { return m_site.slot; }

    /// The name in the script. A new one also shows in the caption and in the Window menu.
    const std::string& VariableName() const { return m_site.variableName; }
    void SetVariableName(const std::string& name);

    /// An image document closed or an ROI was deleted.
    virtual void OnImageListChanged() {}
    /// The pixels or the size of the last changed document changed.
    virtual void OnImageChanged() {}
    /// An ROI of the last changed document was added, moved or resized.
    virtual void OnRoiChanged() {}
    /// The angle unit changed.
    virtual void OnOptionsChanged() {}
    /// A vector document, a kernel document or a colour lookup window closed.
    virtual void OnVectorListChanged() {}
    virtual void OnKernelListChanged() {}
    virtual void OnColorLookupListChanged() {}

    /// Records the declarations of a new tool, once it shows.
    virtual void DeclareInScript() {}

    /// Asked when the user exits and wants to save changes. Answer::Cancel stops the exit. The window only asks: it
    /// stays as it is, since a later question may still be cancelled.
    virtual Answer QueryClose() { return Answer::Yes; }

    /// The user wants the window closed.
    virtual void OnCloseRequest() { Dismiss(); }

    /// Leaves the Window menu. An operation dialog then hides until its next use. Any other window frees its slot at
    /// once, gets no further broadcast, and is deleted when the current event is over.
    void Dismiss();

    /// Leaves the Window menu and hides, but keeps its slot until the next tool of its kind replaces it.
    void Withdraw();

    /// The window system has destroyed the window: it leaves the studio as a closed tool does, an operation dialog
    /// too, which the next use makes anew.
    void ForgetDestroyedWindow();

protected:
    /// The window's last call before its slot is freed, also at exit: the place to take overlays off the images.
    virtual void OnDestroying() {}

private:
    friend class WindowRegistry;

    /// Calls OnCloseRequest where no step runs, else once the steps have ended; a second request meanwhile adds none.
    void RequestClose();

    wxTopLevelWindow& m_window;
    WindowSite m_site;
    int m_windowId = 0;       ///< Of its entry in the Window menu; 0 until it has had one.
    bool m_closeKept = false; ///< A close waits for a step to end.
    bool m_destroyedFromOutside = false;
};

/// A window of the kind WorldShape also implements this.
class WorldShapeWindow
{
public:
    virtual ~WorldShapeWindow() = default;

    virtual void RedrawImage() = 0;
};

/// A gauge or frame-shape window also implements this. Worlds are windows of the kind WorldShape.
class ShapeWindow
{
public:
    virtual ~ShapeWindow() = default;

    /// Puts the window's own new shape into a world shape's tree.
    virtual void AttachToWorldShape(StudioWindow& world) = 0;

    /// Takes a shape of a world's tree. A new one gets all permissions and is centred in the image, an old one keeps
    /// its own and its place. A gauge then measures once.
    virtual void AdoptShape(Ambrix::EShape& shape, StudioWindow& world, bool isNew) = 0;

    /// A world-shape window is about to go. A window whose shape is attached to it dismisses itself.
    virtual void OnWorldShapeClosing(StudioWindow& world) = 0;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include <wx/eventfilter.h>
#include <wx/window.h>

#include <functional>
#include <vector>

namespace Veltrane::TalvekStudio
{

class FramePanel;

/// The inside of the main frame, where child frames overlap. wxWidgets' own counterpart on GTK knows only tabs.
class Workspace : public wxWindow, private wxEventFilter
{
public:
    explicit Workspace(wxWindow* parent);
    ~Workspace() override;

    /// Also what a view shows beside its picture.
    static wxColour BackgroundColour();

    /// From the bottom of the stack to its top, hidden ones included.
    const std::vector<FramePanel*>& Frames() const { return m_frames; }

    /// The topmost visible frame, or null.
    FramePanel* GetActiveFrame() const { return m_active; }

    /// Called when another frame, or none, became the active one, and when a caption changed.
    void SetChangeHandler(std::function<void()> handler) { m_changeHandler = std::move(handler); }

    void Cascade();
    void Tile();

    /// Deletes a frame at once.
    void DestroyFrame(FramePanel& frame);

    /// Gives a window the keyboard within the main frame, without making that the active top-level window.
    void Focus(wxWindow& window);

    bool AcceptsFocus() const override { return false; }

private:
    friend class FramePanel;

    /// Puts a new frame at the bottom and returns where it belongs. An empty size asks for a default.
    wxRect Add(FramePanel& frame, wxSize size);
    void Activate(FramePanel* frame);
    void ActivateTopmost();
    void NotifyChanged() const;
    std::vector<FramePanel*> VisibleFrames() const;
    wxRect CascadeRect(int index, wxSize size) const;

    int FilterEvent(wxEvent& event) override;
    void OnPaint();

    std::vector<FramePanel*> m_frames;
    FramePanel* m_active = nullptr;
    std::function<void()> m_changeHandler;
};

} // namespace Veltrane::TalvekStudio

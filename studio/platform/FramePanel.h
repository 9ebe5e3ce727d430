#pragma once

#include <wx/window.h>

#include <optional>

namespace Veltrane::TalvekStudio
{

class Workspace;

/// A panel of the workspace that looks and behaves like a window: border, caption, maximize and close buttons, moving
/// and sizing. Its one child fills the inside. Rectangles are in the workspace's coordinates.
class FramePanel : public wxWindow
{
public:
    enum class Button
    {
        Maximize,
        Close,
    };

    /// The panel starts hidden.
    FramePanel(Workspace& workspace, wxSize size);

    Workspace& GetWorkspace() const { return m_workspace; }

    virtual wxString Caption() const = 0;

    /// Repaints the caption, here and in the main frame.
    void OnCaptionChanged();

    /// The size of the inside, and what border and caption add to it.
    wxSize GetViewSize() const;
    wxSize GetDecorationSize() const;

    /// Moves and sizes the panel; of a maximized one, the rectangle that it returns to.
    void MoveFrame(const wxRect& rectangle);

    /// Shows the panel on top and makes it the active one.
    void ActivateFrame();
    void HideFrame();

    bool IsMaximized() const { return m_maximized; }
    void Maximize();
    void Restore();

    /// What the close button does.
    virtual void CloseFrame() = 0;

    /// In the panel's own coordinates.
    wxRect CaptionRect() const;
    wxRect ButtonRect(Button button) const;

protected:
    /// The panel became, or ceased to be, the active one.
    virtual void OnActivate(bool active) = 0;

    /// The user brought the panel back from being maximized.
    virtual void OnRestored() = 0;

    void LayOutContent();

private:
    friend class Workspace;

    /// A drag of the caption (no edges) or of the border (its wxDirection bits).
    struct Drag
    {
        int edges;
        wxPoint screenStart;
        wxRect rectangle;
    };

    int Border() const;
    int CaptionHeight() const;
    int EdgesAt(wxPoint point) const;
    std::optional<Button> ButtonAt(wxPoint point) const;
    wxRect DraggedRect(wxPoint screenPoint) const;
    void ToggleMaximized();
    void Unmaximize();
    void FollowWorkspace();

    void OnPaint();
    void PaintButton(wxDC& dc, Button button, const wxColour& ink) const;
    void OnLeftDown(const wxMouseEvent& event);
    void OnLeftUp(const wxMouseEvent& event);
    void OnDoubleClick(const wxMouseEvent& event);
    void OnMotion(const wxMouseEvent& event);
    void Hover(std::optional<Button> button);

    Workspace& m_workspace;
    bool m_maximized = false;
    wxRect m_normalRect;
    std::optional<Drag> m_drag;
    std::optional<Button> m_hovered;
    std::optional<Button> m_pressed;
};

} // namespace Veltrane::TalvekStudio

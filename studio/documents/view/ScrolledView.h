#pragma once

#include "platform/Document.h"

#include <wx/window.h>

namespace Veltrane::TalvekStudio
{

/// A view of a picture that may be larger than its window. Positions and sizes are in screen pixels.
class ScrolledView : public wxWindow, public View
{
public:
    /// The point of the picture at the window's top left corner.
    wxPoint GetScrollPosition() const { return m_scroll; }

    /// Goes to the nearest position that is possible, rounded down to whole steps.
    void ScrollToPosition(wxPoint position);

    /// Paints the client area.
    virtual void OnDraw(wxDC& dc) = 0;

protected:
    ScrolledView(wxWindow* parent, Document& document);

    /// The size of the picture, and the step that the position is a multiple of.
    void SetScrollSizes(wxSize extent, int step = 1);

    /// Sizes the frame around a picture of that size.
    void FitFrameTo(wxSize extent);

    /// Gives the client area, or only what lies beside the picture, the colour of the workspace.
    void FillBackground(wxDC& dc) const;
    void FillOutsideRect(wxDC& dc) const;

    /// The position is on the screen, and the default one for a request from the keyboard.
    virtual void OnContextMenu(wxPoint screenPosition) = 0;

private:
    /// What the toolkit's bars need: the width of the vertical bar and the height of the horizontal one, and the
    /// shortest length of each along its side.
    struct Bars
    {
        wxSize thickness, length;
    };
    Bars BarSizes() const;
    bool HasRoomForBar(int orientation) const;
    void ScrollBy(int orientation, int distance);
    int PageLength(int orientation) const;
    void OnScroll(const wxScrollWinEvent& event);
    void OnWheel(const wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    wxSize m_extent;
    int m_step = 1;
    wxPoint m_scroll;
    int m_wheelRotation = 0; ///< What has not made a whole notch yet.
};

} // namespace Veltrane::TalvekStudio

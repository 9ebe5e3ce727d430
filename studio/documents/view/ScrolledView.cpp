#include "documents/view/ScrolledView.h"

#include "platform/ChildFrame.h"
#include "platform/StudioApp.h"
#include "platform/Workspace.h"

#include <wx/dcclient.h>

#include <gtk/gtk.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{
namespace
{

constexpr int kFrameMargin = 5;
constexpr int kLinesPerPage = 10;

template <class Pair>
auto& Along(Pair& pair, int orientation)
{
    return orientation == wxHORIZONTAL ? pair.x : pair.y;
}

} // namespace

ScrolledView::ScrolledView(wxWindow* parent, Document& document)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxHSCROLL | wxVSCROLL | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
      View(this, document)
{
    // Bars that float over the picture would keep the mouse from its last rows and columns.
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(GetHandle()), false);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        if (!theApp().State().closing)
            OnDraw(dc);
    });
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { ScrollToPosition(m_scroll); });
    for (const auto& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, [this](wxScrollWinEvent& event) { OnScroll(event); });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { OnWheel(event); });
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) { OnContextMenu(event.GetPosition()); });
    Bind(wxEVT_KEY_DOWN, &ScrolledView::OnKeyDown, this);
}

void ScrolledView::SetScrollSizes(wxSize extent, int step)
{
    m_extent = extent;
    m_step = step;
    ScrollToPosition(m_scroll);
    Refresh(false);
}

/// In steps. Scroll bars that only take the room from each other do not count.
int ScrolledView::PageLength(int orientation) const
{
    const wxSize whole = GetSize();
    const bool fits = m_extent.x <= whole.x && m_extent.y <= whole.y;
    const wxSize room = fits ? whole : GetClientSize();
    return std::max(Along(room, orientation) / m_step, 1);
}

void ScrolledView::ScrollToPosition(wxPoint position)
{
    const wxPoint before = m_scroll;
    for (const int orientation : {wxHORIZONTAL, wxVERTICAL})
    {
        const int range = Along(m_extent, orientation) / m_step, page = PageLength(orientation);
        const int steps = std::clamp(Along(position, orientation) / m_step, 0, std::max(range - page, 0));
        Along(m_scroll, orientation) = steps * m_step;
        SetScrollbar(orientation, steps, page, range > page && HasRoomForBar(orientation) ? range : 0);
    }
    if (m_scroll != before)
        Refresh(false);
}

void ScrolledView::ScrollBy(int orientation, int distance)
{
    wxPoint position = m_scroll;
    Along(position, orientation) += distance;
    ScrollToPosition(position);
}

void ScrolledView::OnScroll(const wxScrollWinEvent& event)
{
    // The toolkit has moved the bar already, by a line, a page or with the thumb.
    const int orientation = event.GetOrientation();
    ScrollBy(orientation, event.GetPosition() * m_step - Along(m_scroll, orientation));
}

void ScrolledView::OnWheel(const wxMouseEvent& event)
{
    m_wheelRotation += event.GetWheelRotation();
    const int notches = m_wheelRotation / event.GetWheelDelta();
    m_wheelRotation %= event.GetWheelDelta();

    const bool sideways = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
    const int orientation = sideways || event.ShiftDown() ? wxHORIZONTAL : wxVERTICAL;
    const int line = std::max(PageLength(orientation) / kLinesPerPage, 1) * m_step;
    ScrollBy(orientation, (sideways ? notches : -notches) * line);
}

void ScrolledView::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if ((key == WXK_F10 && event.ShiftDown()) || key == WXK_MENU || key == WXK_WINDOWS_MENU)
        OnContextMenu(wxDefaultPosition);
    else
        event.Skip();
}

// The frame can grow no larger than the workspace. Along a side that is cut short a bar shows, and it takes its
// thickness from the other side: a flat picture wider than the workspace would lose its rows to the bar, and then need
// a second bar for them, in no room at all.
void ScrolledView::FitFrameTo(wxSize extent)
{
    CChildFrame& frame = GetFrame();
    const wxSize room = frame.GetWorkspace().GetClientSize() - frame.GetDecorationSize();
    const wxSize bars = BarSizes().thickness;
    wxSize wanted = extent + wxSize(kFrameMargin, kFrameMargin);
    const bool across = wanted.x > room.x, down = wanted.y + (across ? bars.y : 0) > room.y;
    if (across)
        wanted.y += bars.y;
    if (down)
        wanted.x += bars.x;
    frame.FitToView(wanted);
}

ScrolledView::Bars ScrolledView::BarSizes() const
{
    auto* window = GTK_SCROLLED_WINDOW(GetHandle());
    GtkWidget* horizontal = gtk_scrolled_window_get_hscrollbar(window);
    GtkWidget* vertical = gtk_scrolled_window_get_vscrollbar(window);
    Bars bars;
    gtk_widget_get_preferred_width(vertical, &bars.thickness.x, nullptr);
    gtk_widget_get_preferred_height(horizontal, &bars.thickness.y, nullptr);
    gtk_widget_get_preferred_width(horizontal, &bars.length.x, nullptr);
    gtk_widget_get_preferred_height(vertical, &bars.length.y, nullptr);
    return bars;
}

// A frame that the user has made too small for a bar, beside the other one, shows none: the toolkit would squeeze it
// below its shortest length. The wheel and the keys still scroll.
bool ScrolledView::HasRoomForBar(int orientation) const
{
    const Bars bars = BarSizes();
    const wxSize size = GetSize();
    const int across = orientation == wxHORIZONTAL ? bars.thickness.x : bars.thickness.y;
    return Along(size, orientation) >= Along(bars.length, orientation) + across;
}

void ScrolledView::FillBackground(wxDC& dc) const
{
    dc.SetBackground(Workspace::BackgroundColour());
    dc.Clear();
}

void ScrolledView::FillOutsideRect(wxDC& dc) const
{
    const wxSize room = GetSize();
    const wxPoint end = wxPoint(m_extent.x, m_extent.y) - m_scroll;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(Workspace::BackgroundColour());
    if (end.x < room.x)
        dc.DrawRectangle(end.x, 0, room.x - end.x, room.y);
    if (end.y < room.y)
        dc.DrawRectangle(0, end.y, room.x, room.y - end.y);
}

} // namespace Veltrane::TalvekStudio

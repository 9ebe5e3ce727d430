#include "platform/Workspace.h"

#include "platform/FramePanel.h"

#include <gtk/gtk.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cmath>

namespace Veltrane::TalvekStudio
{
namespace
{

constexpr int kCascadeStep = 28;
constexpr int kBackgroundLightness = 68;

/// GTK draws children in the order of their creation, whatever their stacking. This draws them from bottom to top.
gboolean DrawFrames(GtkWidget* widget, cairo_t* context, Workspace* workspace)
{
    for (FramePanel* frame : workspace->Frames())
        if (frame->IsShown())
            gtk_container_propagate_draw(GTK_CONTAINER(widget), frame->GetHandle(), context);
    return TRUE;
}

bool IsActivating(const wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    return type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN;
}

} // namespace

Workspace::Workspace(wxWindow* parent)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "Workspace");
    SetMinSize({0, 0});
    g_signal_connect(GetConnectWidget(), "draw", G_CALLBACK(DrawFrames), this);

    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
        for (FramePanel* frame : m_frames)
            if (frame->IsMaximized())
                frame->FollowWorkspace();
    });
    AddFilter(this);
}

wxColour Workspace::BackgroundColour()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE).ChangeLightness(kBackgroundLightness);
}

Workspace::~Workspace()
{
    RemoveFilter(this);
    g_signal_handlers_disconnect_by_func(GetConnectWidget(), reinterpret_cast<gpointer>(DrawFrames), this);
}

void Workspace::OnPaint()
{
    wxPaintDC dc(this);
    dc.SetBackground(BackgroundColour());
    dc.Clear();
}

int Workspace::FilterEvent(wxEvent& event)
{
    if (IsActivating(event))
        for (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject()); window && !window->IsTopLevel();
             window = window->GetParent())
            if (window->GetParent() == this)
                Activate(static_cast<FramePanel*>(window));
    return Event_Skip;
}

std::vector<FramePanel*> Workspace::VisibleFrames() const
{
    std::vector<FramePanel*> frames = m_frames;
    std::erase_if(frames, [](const FramePanel* frame) { return !frame->IsShown(); });
    return frames;
}

wxRect Workspace::CascadeRect(int index, wxSize size) const
{
    const wxSize room = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        size = room * 2 / 3;
    const int step = FromDIP(kCascadeStep);
    const int offset = step * (index % std::max(1, std::min(room.x, room.y) / 3 / step + 1));
    return {{offset, offset}, size};
}

wxRect Workspace::Add(FramePanel& frame, wxSize size)
{
    m_frames.insert(m_frames.begin(), &frame);
    return CascadeRect(static_cast<int>(VisibleFrames().size()), size);
}

void Workspace::DestroyFrame(FramePanel& frame)
{
    std::erase(m_frames, &frame);
    const bool wasActive = m_active == &frame;
    if (wasActive)
        m_active = nullptr;
    if (frame.HasCapture())
        frame.ReleaseMouse();
    frame.Destroy();
    ActivateTopmost();
    if (wasActive && !m_active)
        NotifyChanged();
}

void Workspace::Activate(FramePanel* frame)
{
    if (frame == m_active)
        return;
    if (FramePanel* previous = std::exchange(m_active, frame))
    {
        previous->Refresh();
        previous->OnActivate(false);
    }
    if (frame)
    {
        std::erase(m_frames, frame);
        m_frames.push_back(frame);
        frame->Raise();
        frame->Refresh();
        frame->OnActivate(true);
    }
    NotifyChanged();
}

void Workspace::ActivateTopmost()
{
    const std::vector<FramePanel*> frames = VisibleFrames();
    Activate(frames.empty() ? nullptr : frames.back());
}

void Workspace::NotifyChanged() const
{
    if (m_changeHandler)
        m_changeHandler();
}

void Workspace::Focus(wxWindow& window)
{
    GtkWidget* widget = window.GetConnectWidget();
    if (gtk_widget_get_can_focus(widget))
        gtk_widget_grab_focus(widget);
    else
        gtk_widget_child_focus(widget, GTK_DIR_TAB_FORWARD);
}

void Workspace::Cascade()
{
    int index = 0;
    for (FramePanel* frame : VisibleFrames())
    {
        frame->Unmaximize();
        frame->MoveFrame(CascadeRect(index++, {}));
    }
}

void Workspace::Tile()
{
    std::vector<FramePanel*> frames = VisibleFrames();
    std::ranges::reverse(frames);
    const int count = static_cast<int>(frames.size());
    const int columns = static_cast<int>(std::ceil(std::sqrt(count)));
    const wxSize room = GetClientSize();
    for (int column = 0, index = 0; column < columns; ++column)
    {
        const int rows = (count - index) / (columns - column);
        const int left = room.x * column / columns, right = room.x * (column + 1) / columns;
        for (int row = 0; row < rows; ++row, ++index)
        {
            const int top = room.y * row / rows, bottom = room.y * (row + 1) / rows;
            frames[index]->Unmaximize();
            frames[index]->MoveFrame({left, top, right - left, bottom - top});
        }
    }
}

} // namespace Veltrane::TalvekStudio

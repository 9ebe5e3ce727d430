#include "platform/FramePanel.h"

#include "platform/Icons.h"
#include "platform/Workspace.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/weakref.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{
namespace
{

// In device-independent pixels.
constexpr int kBorder = 4;
constexpr int kCaptionPadding = 6;
constexpr int kCornerReach = 14;
constexpr int kGlyphSide = 9;
constexpr int kMinimumWidth = 130;
constexpr int kKeptInView = 80;

CursorCode CursorOfEdges(int edges)
{
    switch (edges)
    {
    case wxLEFT:
    case wxRIGHT: return CursorCode::SizeWE;
    case wxTOP:
    case wxBOTTOM: return CursorCode::SizeNS;
    case wxLEFT | wxTOP:
    case wxRIGHT | wxBOTTOM: return CursorCode::SizeNWSE;
    case wxRIGHT | wxTOP:
    case wxLEFT | wxBOTTOM: return CursorCode::SizeNESW;
    default: return CursorCode::Arrow;
    }
}

} // namespace

FramePanel::FramePanel(Workspace& workspace, wxSize size) : m_workspace(workspace)
{
    Hide();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(&workspace, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    MoveFrame(workspace.Add(*this, size));

    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { LayOutContent(); });
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { OnLeftDown(event); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { OnLeftUp(event); });
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) { OnDoubleClick(event); });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) { OnMotion(event); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_drag.reset(); });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
        Hover({});
        if (!m_drag)
            SetCursor(wxNullCursor); // or the view would inherit a sizing cursor
    });
}

void FramePanel::OnCaptionChanged()
{
    RefreshRect(CaptionRect());
    m_workspace.NotifyChanged();
}

int FramePanel::Border() const
{
    return m_maximized ? 0 : FromDIP(kBorder);
}

int FramePanel::CaptionHeight() const
{
    return GetCharHeight() + FromDIP(kCaptionPadding);
}

wxSize FramePanel::GetDecorationSize() const
{
    return {2 * Border(), 2 * Border() + CaptionHeight()};
}

wxSize FramePanel::GetViewSize() const
{
    wxSize size = GetSize() - GetDecorationSize();
    size.IncTo({0, 0});
    return size;
}

wxRect FramePanel::CaptionRect() const
{
    return {Border(), Border(), GetViewSize().x, CaptionHeight()};
}

wxRect FramePanel::ButtonRect(Button button) const
{
    const wxRect caption = CaptionRect();
    const int side = caption.height;
    return {caption.x + caption.width - (button == Button::Close ? side : 2 * side), caption.y, side, side};
}

void FramePanel::LayOutContent()
{
    for (wxWindow* child : GetChildren())
        if (!child->IsTopLevel())
            child->SetSize(wxRect({Border(), Border() + CaptionHeight()}, GetViewSize()));
}

void FramePanel::MoveFrame(const wxRect& rectangle)
{
    m_normalRect = rectangle;
    m_normalRect.width = std::max(rectangle.width, FromDIP(kMinimumWidth));
    m_normalRect.height = std::max(rectangle.height, 2 * FromDIP(kBorder) + CaptionHeight());
    FollowWorkspace();
}

void FramePanel::FollowWorkspace()
{
    SetSize(m_maximized ? m_workspace.GetClientRect() : m_normalRect, wxSIZE_ALLOW_MINUS_ONE);
    LayOutContent();
}

void FramePanel::ActivateFrame()
{
    Show();
    m_workspace.Activate(this);
}

void FramePanel::HideFrame()
{
    Hide();
    m_workspace.ActivateTopmost();
}

void FramePanel::Maximize()
{
    m_maximized = true;
    FollowWorkspace();
    Refresh();
}

void FramePanel::Unmaximize()
{
    m_maximized = false;
    FollowWorkspace();
    Refresh();
}

void FramePanel::Restore()
{
    if (!m_maximized)
        return;
    Unmaximize();
    OnRestored();
}

void FramePanel::ToggleMaximized()
{
    m_maximized ? Restore() : Maximize();
}

int FramePanel::EdgesAt(wxPoint point) const
{
    const wxSize size = GetSize();
    if (m_maximized || wxRect(size).Deflate(Border()).Contains(point))
        return 0;
    const int reach = FromDIP(kCornerReach);
    const int horizontal = point.x < reach ? wxLEFT : point.x >= size.x - reach ? wxRIGHT : 0;
    const int vertical = point.y < reach ? wxTOP : point.y >= size.y - reach ? wxBOTTOM : 0;
    return horizontal | vertical;
}

std::optional<FramePanel::Button> FramePanel::ButtonAt(wxPoint point) const
{
    for (const Button button : {Button::Maximize, Button::Close})
        if (ButtonRect(button).Contains(point))
            return button;
    return std::nullopt;
}

wxRect FramePanel::DraggedRect(wxPoint screenPoint) const
{
    const wxPoint shift = screenPoint - m_drag->screenStart;
    const wxSize room = m_workspace.GetClientSize();
    wxRect rectangle = m_drag->rectangle;
    if (m_drag->edges == 0)
    {
        // Some of the caption always stays within reach.
        const int kept = FromDIP(kKeptInView);
        rectangle.x = std::max(kept - rectangle.width, std::min(rectangle.x + shift.x, room.x - kept));
        rectangle.y = std::max(0, std::min(rectangle.y + shift.y, room.y - CaptionHeight() - Border()));
        return rectangle;
    }

    const wxSize least(FromDIP(kMinimumWidth), GetDecorationSize().y);
    wxPoint first = rectangle.GetPosition();
    wxPoint end = first + rectangle.GetSize();
    if (m_drag->edges & wxLEFT)
        first.x = std::min(first.x + shift.x, end.x - least.x);
    if (m_drag->edges & wxTOP)
        first.y = std::max(0, std::min(first.y + shift.y, end.y - least.y));
    if (m_drag->edges & wxRIGHT)
        end.x += shift.x;
    if (m_drag->edges & wxBOTTOM)
        end.y += shift.y;
    return {first.x, first.y, end.x - first.x, end.y - first.y};
}

void FramePanel::OnPaint()
{
    const bool active = m_workspace.GetActiveFrame() == this;
    const wxColour face = active ? wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)
                                 : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE).ChangeLightness(90);
    const wxColour ink = wxSystemSettings::GetColour(active ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_BTNTEXT);

    wxPaintDC dc(this);
    dc.SetPen(m_maximized ? face : face.ChangeLightness(70));
    dc.SetBrush(face);
    dc.DrawRectangle(GetClientRect());

    // The scroll bars of a view are transparent.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    dc.DrawRectangle({Border(), Border() + CaptionHeight()}, GetViewSize());

    wxRect label = CaptionRect();
    label.SetLeft(label.x + FromDIP(kCaptionPadding));
    label.SetRight(ButtonRect(Button::Maximize).x - FromDIP(kBorder));
    dc.SetFont(GetFont());
    dc.SetTextForeground(ink);
    dc.DrawLabel(wxControl::Ellipsize(Caption(), dc, wxELLIPSIZE_MIDDLE, std::max(label.width, 1), 0), label,
                 wxALIGN_CENTER_VERTICAL);

    if (m_hovered)
    {
        dc.SetBrush(face.ChangeLightness(80));
        dc.DrawRoundedRectangle(ButtonRect(*m_hovered).Deflate(FromDIP(2)), FromDIP(3));
    }
    PaintButton(dc, Button::Maximize, ink);
    PaintButton(dc, Button::Close, ink);
}

void FramePanel::PaintButton(wxDC& dc, Button button, const wxColour& ink) const
{
    const wxRect glyph = wxRect(FromDIP(wxSize(kGlyphSide, kGlyphSide))).CentreIn(ButtonRect(button));
    dc.SetPen(ink);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (button == Button::Close)
    {
        dc.DrawLine(glyph.GetTopLeft(), glyph.GetBottomRight());
        dc.DrawLine(glyph.GetBottomLeft(), glyph.GetTopRight());
    }
    else if (m_maximized)
    {
        const int step = FromDIP(2);
        dc.DrawRectangle(glyph.x, glyph.y + step, glyph.width - step, glyph.height - step);
        dc.DrawLine(glyph.x + step, glyph.y, glyph.GetRight(), glyph.y);
        dc.DrawLine(glyph.GetRight(), glyph.y, glyph.GetRight(), glyph.GetBottom() - step);
    }
    else
        dc.DrawRectangle(glyph);
}

void FramePanel::OnLeftDown(const wxMouseEvent& event)
{
    m_pressed = ButtonAt(event.GetPosition());
    if (m_pressed || m_maximized || m_drag)
        return;
    m_drag = Drag{EdgesAt(event.GetPosition()), ClientToScreen(event.GetPosition()), GetRect()};
    CaptureMouse();
}

void FramePanel::OnLeftUp(const wxMouseEvent& event)
{
    if (std::exchange(m_drag, std::nullopt))
        ReleaseMouse();
    const std::optional<Button> pressed = std::exchange(m_pressed, std::nullopt);
    if (!pressed || pressed != ButtonAt(event.GetPosition()))
        return;
    if (*pressed == Button::Maximize)
        ToggleMaximized();
    else // closing deletes the panel, so it must wait until the toolkit has finished with this click
        m_workspace.CallAfter([panel = wxWeakRef<FramePanel>(this)] {
            if (panel)
                panel->CloseFrame();
        });
}

void FramePanel::OnDoubleClick(const wxMouseEvent& event)
{
    if (CaptionRect().Contains(event.GetPosition()) && !ButtonAt(event.GetPosition()))
        ToggleMaximized();
}

void FramePanel::OnMotion(const wxMouseEvent& event)
{
    if (m_drag)
    {
        MoveFrame(DraggedRect(ClientToScreen(event.GetPosition())));
        return;
    }
    Hover(ButtonAt(event.GetPosition()));
    SetViewCursor(*this, CursorOfEdges(EdgesAt(event.GetPosition())));
}

void FramePanel::Hover(std::optional<Button> button)
{
    if (std::exchange(m_hovered, button) != button)
        RefreshRect(CaptionRect());
}

} // namespace Veltrane::TalvekStudio

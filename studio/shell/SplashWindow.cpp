#include "shell/SplashWindow.h"

#include "core/Zarn.h"
#include "platform/Icons.h"
#include "platform/Text.h"

#include <wx/dcclient.h>
#include <wx/dialog.h>

#include <utility>

namespace Veltrane::TalvekStudio
{

namespace
{

constexpr int kMillisecondsShown = 2750;
constexpr int kIconSide = 112;
constexpr int kSpacing = 16;
const wxSize kSize(512, 305);

bool g_enabled = false;

} // namespace

void CSplashWindow::Enable()
{
    g_enabled = true;
}

void CSplashWindow::ShowAtStartup(wxWindow* parent)
{
    if (std::exchange(g_enabled, false))
        (new CSplashWindow(parent))->ShowWithoutActivating();
}

CSplashWindow::CSplashWindow(wxWindow* parent)
    : wxFrame(parent, wxID_ANY, {}, wxDefaultPosition, parent->FromDIP(kSize),
              wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxFRAME_FLOAT_ON_PARENT)
{
    CentreOnScreen();
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { OnPaint(); });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Dismiss(); });
    m_timer.StartOnce(kMillisecondsShown);
    AddFilter(this);
}

CSplashWindow::~CSplashWindow()
{
    RemoveFilter(this);
}

int CSplashWindow::FilterEvent(wxEvent& event)
{
    const auto* mouse = dynamic_cast<wxMouseEvent*>(&event);
    const wxEventType type = event.GetEventType();
    // The splash would stay in front of a dialog, such as the welcome screen.
    const bool dialogOpens = type == wxEVT_SHOW && dynamic_cast<wxDialog*>(event.GetEventObject());
    if (dialogOpens || (mouse && mouse->ButtonDown()) || type == wxEVT_CHAR_HOOK || type == wxEVT_MENU_OPEN)
        Dismiss();
    return Event_Skip;
}

void CSplashWindow::OnPaint()
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.GradientFillLinear(wxRect(size), wxColour("#26323f"), wxColour("#10161d"), wxSOUTH);

    int y = FromDIP(3 * kSpacing);
    dc.DrawBitmap(LoadIcon("studio", kIconSide).GetBitmapFor(this), (size.x - FromDIP(kIconSide)) / 2, y);
    y += FromDIP(kIconSide);

    const auto drawLine = [&](const wxString& text, const wxFont& font, const wxColour& color) {
        dc.SetFont(font);
        dc.SetTextForeground(color);
        const wxSize extent = dc.GetTextExtent(text);
        dc.DrawText(text, (size.x - extent.x) / 2, y + FromDIP(kSpacing));
        y += FromDIP(kSpacing) + extent.y;
    };
    drawLine(kApplicationTitle, GetFont().Bold().Scaled(2.6f), *wxWHITE);
    drawLine(Ambrix::Zarn::GetVersion(), GetFont(), *wxLIGHT_GREY);
}

void CSplashWindow::Dismiss()
{
    m_timer.Stop();
    if (Hide())
        Destroy();
}

} // namespace Veltrane::TalvekStudio

#include "platform/DisplayErrors.h"

#include <X11/Xlib.h>
#include <X11/extensions/render.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Veltrane::TalvekStudio
{
namespace
{

XErrorHandler g_toolkitHandler = nullptr;
XIOErrorHandler g_toolkitIOHandler = nullptr;
int g_renderErrors = -1; ///< The first error code of the RENDER extension, which names its own pictures

LostWindows g_lostWindows;

/// A window that GDK still holds as alive, which the display says is not there: the display destroyed it, and its news
/// has not come yet. A window that the studio destroyed itself is marked so by GDK before the display hears of it.
bool IsHeldAlive(Display* display, XID id)
{
    GdkDisplay* gdkDisplay = gdk_x11_lookup_xdisplay(display);
    GdkWindow* window = gdkDisplay ? gdk_x11_window_lookup_for_display(gdkDisplay, id) : nullptr;
    return window && !gdk_window_is_destroyed(window);
}

/// An error that says that a window, a drawable, a pixmap, a graphics context or a picture is not there.
bool IsAboutAMissingResource(const XErrorEvent& error)
{
    const int code = error.error_code;
    return code == BadWindow || code == BadDrawable || code == BadPixmap || code == BadGC ||
           (g_renderErrors >= 0 && code == g_renderErrors + BadPicture);
}

bool ComesOfALostWindow(Display* display, const XErrorEvent& error)
{
    if (!IsAboutAMissingResource(error))
        return false;
    if (IsHeldAlive(display, error.resourceid))
        g_lostWindows.NoteLost(error.resourceid, error.serial - 1); // its news has not come yet
    return g_lostWindows.Explains(error.resourceid, error.serial);
}

int OnDisplayError(Display* display, XErrorEvent* error)
{
    if (ComesOfALostWindow(display, *error))
        return 0;
    return g_toolkitHandler ? g_toolkitHandler(display, error) : 0;
}

/// The connection to the display is gone, as when a client such as `xkill` has the server drop it: nothing can wait
/// for a running step or ask about what is unsaved, and GDK ends the process without a word. One line says why.
int OnLostDisplay(Display* display)
{
    std::fputs("Ambrix Dava: the connection to the display was lost; the studio ends at once, without saving and "
               "without waiting for a running step.\n",
               stderr);
    std::fflush(stderr);
    if (g_toolkitIOHandler)
        return g_toolkitIOHandler(display);
    std::_Exit(EXIT_FAILURE);
}

/// Sees the news of every destroyed window before GDK does, while GDK still holds those that the display destroyed.
GdkFilterReturn NoteDestroyedWindow(GdkXEvent* native, GdkEvent*, gpointer)
{
    const auto* event = static_cast<const XEvent*>(native);
    if (event->type == DestroyNotify && IsHeldAlive(event->xdestroywindow.display, event->xdestroywindow.window))
        g_lostWindows.NoteLost(event->xdestroywindow.window, event->xdestroywindow.serial);
    return GDK_FILTER_CONTINUE;
}

/// Once the news has been handled, what the studio sends names none of the lost windows any more.
gboolean CloseLostWindows(gpointer)
{
    g_lostWindows.NoteHandled(XNextRequest(gdk_x11_display_get_xdisplay(gdk_display_get_default())));
    return G_SOURCE_REMOVE;
}

/// GTK tells each top-level window's widget of its destruction; the widget has let go of it once that has run.
gboolean WhenNewsIsHandled(GSignalInvocationHint*, guint, const GValue*, gpointer)
{
    g_idle_add_full(G_PRIORITY_HIGH, CloseLostWindows, nullptr, nullptr);
    return TRUE;
}

} // namespace

void LostWindows::NoteLost(unsigned long window, unsigned long lostAfter)
{
    if (!m_goneIds.insert(window).second)
        return;
    if (m_lost.size() == kKept)
        m_lost.erase(m_lost.begin());
    m_lost.push_back({window, lostAfter});
}

void LostWindows::NoteHandled(unsigned long nextRequest)
{
    for (Lost& lost : m_lost)
        lost.handledBy = std::min(lost.handledBy, nextRequest);
}

bool LostWindows::Explains(unsigned long resource, unsigned long serial)
{
    for (Lost& lost : m_lost)
    {
        if (serial <= lost.lostAfter || serial >= lost.handledBy)
            continue;
        if (resource == lost.window)
            lost.firstFailure = std::min(lost.firstFailure, serial);
        else if (serial > lost.firstFailure)
            m_goneIds.insert(resource); // made of the window after a request on it failed: it never came to be
    }
    return m_goneIds.count(resource) > 0;
}

void LetPassErrorsOfWindowsTheDisplayDestroyed()
{
    GdkDisplay* display = gdk_display_get_default();
    if (g_toolkitHandler || !GDK_IS_X11_DISPLAY(display))
        return;
    int opcode = 0;
    int firstEvent = 0;
    if (!XQueryExtension(gdk_x11_display_get_xdisplay(display), "RENDER", &opcode, &firstEvent, &g_renderErrors))
        g_renderErrors = -1;
    // GDK installs its own while it traps errors, and puts back the one that it found after: this one, from now on.
    g_toolkitHandler = XSetErrorHandler(OnDisplayError);
    g_toolkitIOHandler = XSetIOErrorHandler(OnLostDisplay);
    gdk_window_add_filter(nullptr, NoteDestroyedWindow, nullptr);
    g_signal_add_emission_hook(g_signal_lookup("destroy-event", GTK_TYPE_WIDGET), 0, WhenNewsIsHandled, nullptr,
                               nullptr);
}

} // namespace Veltrane::TalvekStudio

#include "platform/DisplayErrors.h"

#include <X11/Xlibint.h>
#include <X11/extensions/render.h>
#include <gdk/gdkx.h>

namespace Veltrane::TalvekStudio
{
namespace
{

XErrorHandler g_toolkitHandler = nullptr;
int g_renderErrors = -1; ///< The first error code of the RENDER extension, which names its own pictures

/// Whether the display destroyed a window of the studio's since it started.
bool g_destroyedFromOutside = false;

/// A window that GDK still holds as alive, which the display says is not there: the display destroyed it, and its news
/// has not come yet. A window that the studio destroyed itself is marked so by GDK before the display hears of it.
bool IsHeldAlive(Display* display, XID id)
{
    GdkDisplay* gdkDisplay = gdk_x11_lookup_xdisplay(display);
    GdkWindow* window = gdkDisplay ? gdk_x11_window_lookup_for_display(gdkDisplay, id) : nullptr;
    return window && !gdk_window_is_destroyed(window);
}

/// An error that says that a window, a drawable, a pixmap, a graphics context or a picture of this client's is not
/// there. What the toolkit drew into a destroyed window gives a chain of them: the pixmap made for it is never made,
/// and so neither is the picture made of that pixmap.
bool IsAboutAMissingResourceOfOurs(Display* display, const XErrorEvent& error)
{
    const int code = error.error_code;
    const bool missing = code == BadWindow || code == BadDrawable || code == BadPixmap || code == BadGC ||
                         (g_renderErrors >= 0 && code == g_renderErrors + BadPicture);
    const _XDisplay& own = *reinterpret_cast<const _XDisplay*>(display);
    return missing && (error.resourceid & ~own.resource_mask) == own.resource_base;
}

int OnDisplayError(Display* display, XErrorEvent* error)
{
    if (IsAboutAMissingResourceOfOurs(display, *error))
    {
        if (IsHeldAlive(display, error->resourceid))
            g_destroyedFromOutside = true;
        if (g_destroyedFromOutside)
            return 0;
    }
    return g_toolkitHandler ? g_toolkitHandler(display, error) : 0;
}

/// Sees the news of every destroyed window before GDK does, while GDK still holds those that the display destroyed.
GdkFilterReturn NoteDestroyedWindow(GdkXEvent* native, GdkEvent*, gpointer)
{
    const auto* event = static_cast<const XEvent*>(native);
    if (event->type == DestroyNotify && IsHeldAlive(event->xdestroywindow.display, event->xdestroywindow.window))
        g_destroyedFromOutside = true;
    return GDK_FILTER_CONTINUE;
}

} // namespace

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
    gdk_window_add_filter(nullptr, NoteDestroyedWindow, nullptr);
}

} // namespace Veltrane::TalvekStudio

#pragma once

namespace Veltrane::TalvekStudio
{

/// The display may destroy a window of the studio's at any time, as a window manager's kill or the end of a desktop
/// login does. What the studio had sent to that window before the news came back then fails on the display, and GDK
/// would end the process on such an error as on a fault of its own. From now on, once the display has destroyed a
/// window of the studio's, an error that says that a window, pixmap or picture of the studio's is not there is let
/// pass, and the window's end is handled when its news comes. Every other error goes to GDK as before. Nothing
/// changes on a display other than X11.
void LetPassErrorsOfWindowsTheDisplayDestroyed();

} // namespace Veltrane::TalvekStudio

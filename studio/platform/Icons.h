#pragma once

#include <wx/bmpbndl.h>
#include <wx/cursor.h>

#include <string>
#include <string_view>

namespace Veltrane::TalvekStudio
{

/// The full path of a file below the folder Resources.
std::string ResourcePath(std::string_view name);

/// Resources/icons/NAME.svg at a side given in device-independent pixels, its lines lightened on a dark theme. A
/// missing file gives a stock picture.
wxBitmapBundle LoadIcon(std::string_view name, int side = 16);

/// What the mouse shows over an image.
enum class CursorCode : int
{
    Arrow = 0,
    Wait = 1,
    Zoom = 2,
    Cross = 3,
    SizeNS = 4,
    SizeWE = 5,
    SizeNWSE = 6,
    SizeNESW = 7,
    PickColor = 8,
    SizeAll = 9,
    MovePoint = 10,
    Rotate = 11,
    ScaleUniformly = 12,
    Scale = 13,
    ScaleAndRotate = 14,
    Pencil = 15,
};

/// Sets a window's cursor. The codes 16 to 27, which have no picture of their own, show the cross, all others the
/// arrow.
void SetViewCursor(wxWindow& window, CursorCode code);

/// Makes and releases the cursors; the application calls them at start-up and exit.
void LoadCursors();
void ReleaseCursors();

} // namespace Veltrane::TalvekStudio

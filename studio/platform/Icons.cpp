#include "platform/Icons.h"

#include "platform/Text.h"

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>
#include <wx/window.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace Veltrane::TalvekStudio
{
namespace
{

constexpr int kCursorSide = 24;

/// The slate in which the icons draw their lines, and the light grey that takes its place on a dark theme, where the
/// slate would vanish into the background. The cursors, which lie over images, draw in black and keep it.
constexpr std::string_view kIconInk = "#3d4852";
constexpr std::string_view kIconInkOnDark = "#d5dce3";
constexpr int kLastCursorCode = 27;

struct CursorSource
{
    wxStockCursor stock;
    const char* icon = nullptr;
    int hotX = kCursorSide / 2;
    int hotY = kCursorSide / 2;
};

/// In the order of CursorCode.
constexpr CursorSource kCursorSources[] = {
    {wxCURSOR_ARROW},
    {wxCURSOR_WAIT},
    {wxCURSOR_NONE, "cursor-zoom", 9, 9},
    {wxCURSOR_CROSS},
    {wxCURSOR_SIZENS},
    {wxCURSOR_SIZEWE},
    {wxCURSOR_NONE, "cursor-size-nwse"},
    {wxCURSOR_NONE, "cursor-size-nesw"},
    {wxCURSOR_NONE, "cursor-pick", 2, 21},
    {wxCURSOR_NONE, "cursor-move"},
    {wxCURSOR_NONE, "cursor-point"},
    {wxCURSOR_NONE, "cursor-rotate"},
    {wxCURSOR_NONE, "cursor-scale-uniformly"},
    {wxCURSOR_NONE, "cursor-scale"},
    {wxCURSOR_NONE, "cursor-scale-rotate"},
    {wxCURSOR_PENCIL},
};

std::vector<wxCursor> g_cursors;

wxCursor MakeCursor(const CursorSource& source)
{
    if (!source.icon)
        return source.stock;
    wxImage image = LoadIcon(source.icon, kCursorSide).GetBitmap({kCursorSide, kCursorSide}).ConvertToImage();
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, source.hotX);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, source.hotY);
    return image;
}

/// The icon's text with its lines in the light ink.
std::string LightInkSvg(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::string svg = text.str();
    for (size_t at = svg.find(kIconInk); at != std::string::npos; at = svg.find(kIconInk, at + kIconInkOnDark.size()))
        svg.replace(at, kIconInk.size(), kIconInkOnDark);
    return svg;
}

} // namespace

std::string ResourcePath(std::string_view name)
{
    const std::filesystem::path program = FromWx(wxStandardPaths::Get().GetExecutablePath());
    return program.parent_path().parent_path() / "share/Ambrix/Resources" / name;
}

wxBitmapBundle LoadIcon(std::string_view name, int side)
{
    const std::string path = ResourcePath("icons/" + std::string(name) + ".svg");
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return wxArtProvider::GetBitmapBundle(wxART_MISSING_IMAGE, wxART_OTHER, {side, side});
    if (wxSystemSettings::GetAppearance().IsDark())
        return wxBitmapBundle::FromSVG(LightInkSvg(path).c_str(), {side, side});
    return wxBitmapBundle::FromSVGFile(ToWx(path), {side, side});
}

void SetViewCursor(wxWindow& window, CursorCode code)
{
    if (g_cursors.empty())
        return;
    int index = static_cast<int>(code);
    if (index < 0 || index >= std::ssize(g_cursors))
        index = static_cast<int>(index > 0 && index <= kLastCursorCode ? CursorCode::Cross : CursorCode::Arrow);
    window.SetCursor(g_cursors[index]);
}

void LoadCursors()
{
    g_cursors.clear();
    for (const CursorSource& source : kCursorSources)
        g_cursors.push_back(MakeCursor(source));
}

void ReleaseCursors()
{
    g_cursors.clear();
}

} // namespace Veltrane::TalvekStudio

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
/// slate would vanish into the background. The white paper that such lines outline turns dark there too, or the light
/// lines would vanish into it; white marks on a coloured ground stay. The cursors, which lie over images, draw in
/// black and keep it.
constexpr std::string_view kIconInk = "#3d4852";
constexpr std::string_view kIconInkOnDark = "#d5dce3";
constexpr std::string_view kIconPaper = "fill=\"#ffffff\"";
constexpr std::string_view kIconPaperOnDark = "fill=\"#3a4149\"";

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

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

/// The icon's text for a dark theme: light lines, on dark paper where they outline white.
std::string DarkThemeSvg(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    std::string svg = text.str();
    for (size_t open = svg.find('<'); open != std::string::npos; open = svg.find('<', open + 1))
    {
        const size_t length = svg.find('>', open) - open;
        std::string element = svg.substr(open, length);
        if (element.find(kIconInk) != std::string::npos && element.find(kIconPaper) != std::string::npos)
        {
            ReplaceAll(element, kIconPaper, kIconPaperOnDark);
            svg.replace(open, length, element);
        }
    }
    ReplaceAll(svg, kIconInk, kIconInkOnDark);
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
        return wxBitmapBundle::FromSVG(DarkThemeSvg(path).c_str(), {side, side});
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

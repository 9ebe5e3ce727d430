#include "shell/MainMenu.h"

#include "platform/Menus.h"
#include "platform/Text.h"

#include <wx/control.h>
#include <wx/menu.h>

namespace Veltrane::TalvekStudio
{
namespace
{

using enum Command;
using Entries = std::vector<MenuEntry>;

constexpr int kFirstRecentFileId = 21000;
constexpr int kFirstWindowId = 22000;
constexpr size_t kMaxPathLabel = 70;

const MenuEntry kSeparator = MenuEntry::Separator();

Entries ImageEntries(bool imageActive)
{
    if (!imageActive)
        return {NewImage, OpenImages, kSeparator, Copy, PasteAsNewImage, kSeparator, RecentFile, kSeparator, Exit};
    return {NewImage,   OpenImages,  kSeparator,       Copy,        Paste,  PasteAsNewImage,
            kSeparator, RecentFile,  kSeparator,       LoadImages,  Save,   SaveAs,
            Print,      kSeparator,  ImageInformation, ResizeImage, NewRoi, RoiManagement,
            kSeparator, Histogram3D, Rendering3D,      kSeparator,  Exit};
}

Entries OperationEntries()
{
    return {NewVector,
            NewKernel,
            kSeparator,
            GainOffset,
            ArithmeticLogic,
            Convolution,
            Threshold,
            {"Image &Statistics", {GrayStatistics, ColorStatistics}},
            Morphology,
            {"&Histogram", {ComputeHistogram, Equalize}},
            kSeparator,
            CannyEdgeDetector,
            HarrisCornerDetector,
            HitAndMiss,
            Contour,
            Profile,
            Projection,
            kSeparator,
            Uniformize,
            ScaleRotate,
            Register,
            RingWarp};
}

Entries ViewEntries(bool imageActive)
{
    Entries entries = {imageActive ? ImageMenuToolbar : MainToolbar, StatusBar, ExecutionTimeBar, ColorBar, kSeparator};
    if (imageActive)
        entries.push_back({"Script Window", {ScriptWindowCpp, ScriptWindowCSharp, ScriptWindowVisualBasic}});
    entries.push_back(Options);
    return entries;
}

Entries Popups(bool imageActive)
{
    return {
        {"Ima&ge", ImageEntries(imageActive)},
        {"Zarn&Image", OperationEntries()},
        {"Zarn&Color",
         {NewColorLookup, kSeparator, ColorComponent, ColorGainOffset, ColorThreshold, WhiteBalance, ColorConversion}},
        {"Zarn&Object", {NewObjectTool, MakeMinMax}},
        {"Zarn&Gauge",
         {NewWorldShape, NewFrameShape, kSeparator, imageActive ? NewPointGauge : NewPointGaugeII, NewLineGauge,
          NewCircleGauge, NewRectangleGauge, NewWedgeGauge}},
        {"Zarn&Match", {NewMatchTool}},
        {"Zarn&Find", {NewFindTool}},
        {"Zarn&OCR", {NewOCRTool}},
        {"ZarnOC&V", {NewOCVTool}},
        {"ZarnBa&rCode", {NewBarCodeTool}},
        {"ZarnMatri&xCode", {NewMatrixCodeTool}},
        {"Zarn&QRCode", {NewQRCodeTool}},
        {"&View", ViewEntries(imageActive)},
        {"&Window", {Cascade, Tile}},
        {"&Help", {GettingStarted, QuickStartTutorials, FunctionalGuide, kSeparator, WelcomeScreen, About}},
    };
}

wxString RecentFileLabel(size_t index, const std::string& path)
{
    wxString text = ToWx(path);
    if (text.length() > kMaxPathLabel)
        text = "..." + text.Right(kMaxPathLabel);
    text.Replace("\t", " ");
    return wxString::Format(index < 9 ? "&%zu %s" : "%zu %s", index + 1, wxControl::EscapeMnemonics(text));
}

/// Turns the disabled entry "Recent File" into a submenu of the files.
void InsertRecentFiles(wxMenu& menu, const std::vector<std::string>& paths)
{
    size_t position = 0;
    wxMenuItem* entry = menu.FindChildItem(ToWxId(RecentFile), &position);
    if (!entry || paths.empty())
        return;
    auto* files = new wxMenu;
    for (size_t index = 0; index < paths.size(); ++index)
        files->Append(kFirstRecentFileId + static_cast<int>(index), RecentFileLabel(index, paths[index]),
                      entry->GetHelp());
    menu.Insert(position, wxID_ANY, entry->GetItemLabel(), files);
    menu.Destroy(entry);
}

void AppendWindows(wxMenu& menu, const std::vector<WindowList::Entry>& windows)
{
    if (windows.empty() || !menu.FindChildItem(ToWxId(Cascade)))
        return;
    menu.AppendSeparator();
    for (int index = static_cast<int>(windows.size()) - 1; index >= 0; --index)
        menu.Append(kFirstWindowId + index, wxControl::EscapeMnemonics(windows[index].name));
}

} // namespace

void MenuBarContents::Fill(wxMenuBar& bar) const
{
    size_t position = 0;
    for (const MenuEntry& popup : Popups(imageActive))
    {
        std::unique_ptr<wxMenu> menu = BuildMenu(popup.entries);
        InsertRecentFiles(*menu, recentFiles);
        AppendWindows(*menu, windows);
        if (position < bar.GetMenuCount())
            delete bar.Replace(position, menu.release(), popup.label);
        else
            bar.Append(menu.release(), popup.label);
        ++position;
    }
}

std::optional<std::string> MenuBarContents::RecentFileOf(int wxId) const
{
    const int index = wxId - kFirstRecentFileId;
    return index >= 0 && index < std::ssize(recentFiles) ? std::optional(recentFiles[index]) : std::nullopt;
}

std::optional<int> MenuBarContents::WindowIdOf(int wxId) const
{
    const int index = wxId - kFirstWindowId;
    return index >= 0 && index < std::ssize(windows) ? std::optional(windows[index].id) : std::nullopt;
}

} // namespace Veltrane::TalvekStudio

#pragma once

#include "shell/ToolFrame.h"
#include "tools/gauging/calibration/ShapeItemKind.h"

#include <map>
#include <set>

class wxMenu;

namespace Veltrane::Ambrix
{
class EDrawAdapter;
class EShape;
} // namespace Veltrane::Ambrix

namespace Veltrane::TalvekStudio
{

class ImagePicker;
class PkvEInspectFrame;
class PkvEInspectSheet;
class PkvEInspectTreeCtrl;
class ViewCanvas;

/// The drawing options of a shape on the calibration image. The numbers are those of the gauge dialogs' boxes.
enum class DrawOption
{
    Nominal = 0,
    Actual = 1,
    Paths = 2,
    Path = 3,
    Points = 5, ///< The valid points, then the filtered-out ones.
    Point = 6,
};

/// The "Gauges" page: the tree of the gauges and frame shapes of the world shape, their drawing options, and the
/// source image. Its processing measures every gauge.
class PkvEInspectObjectTreeViewPage : public ToolPage
{
public:
    PkvEInspectObjectTreeViewPage(PkvEInspectFrame& frame, PkvEInspectSheet& sheet);

    PkvEInspectTreeCtrl& GetTree() const { return *m_tree; }
    ImagePicker& GetPicker() const { return *m_picker; }

    /// Measures every gauge of the world shape on the sheet's image and records "Process". Nothing without an image.
    void Process();

    /// A shape that was never given an option has Nominal and Actual on.
    bool GetDrawOption(const Ambrix::EShape* shape, DrawOption option) const;
    void SetDrawOption(const Ambrix::EShape* shape, DrawOption option, bool on);

    /// Called for every shape that is deleted.
    void EraseDrawOptions(const Ambrix::EShape* shape) { m_drawOptions.erase(shape); }

    /// Draws the shapes of the expanded branches with their options, after the view has drawn the world shape.
    void DrawShapes(ViewCanvas& canvas);

    /// The New commands of the context menu.
    void NewShape(ShapeItemKind kind);
    void OnRemove();
    void OnProperties();

    /// The source image changed, whichever page's picker changed it.
    void OnSourceChanged();

    void OnImageListChanged() override;
    void OnImageChanged() override;
    void OnSetActive() override;
    void OnKillActive() override;

private:
    void UpdateProcessButton();
    void OnContextMenu(wxContextMenuEvent& event);

    PkvEInspectFrame& m_frame;
    PkvEInspectSheet& m_sheet;
    PkvEInspectTreeCtrl* m_tree;
    ImagePicker* m_picker;
    std::map<const Ambrix::EShape*, std::set<DrawOption>> m_drawOptions;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "shell/ToolFrame.h"

#include <wx/treebase.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Veltrane::Ambrix
{
class EShape;
}

namespace Veltrane::TalvekStudio
{

class PkvEInspectDlg;
class PkvEInspectSheet;

/// The display aids that the image view draws for a calibration window.
enum PageMode : uint32_t
{
    PageMode_Landmarks = 0x02, ///< Landmarks shown and editable on the image.
    PageMode_DotGrid = 0x04,   ///< The dot grid calibration's result.
    PageMode_Unwarping = 0x08, ///< The unwarping page is shown.
    PageMode_WorldGrid = 0x10, ///< A grid of world units.
    PageMode_Gauges = 0x20,    ///< The Gauges page is shown: shapes on the image are selectable and dragable.
};

/// The calibration window: one world shape on an image, with its gauges and frame shapes, its camera model, its
/// calibrations from landmarks or a dot grid, and unwarping. Its variable name is the world shape's name in the script.
class PkvEInspectFrame : public ToolFrame, public WorldShapeWindow
{
public:
    explicit PkvEInspectFrame(const WindowSite& site);
    ~PkvEInspectFrame() override;

    PkvEInspectSheet& GetSheet() const { return *m_sheet; }
    PkvEInspectDlg& GetDialog() const { return *m_dialog; }

    /// @name Display aids, read by the image view
    /// @{
    bool HasPageMode(uint32_t bits) const { return (pageModes & bits) != 0; }
    void SetPageMode(uint32_t bits, bool on);

    /// The PageMode bits that are on.
    uint32_t pageModes = PageMode_Gauges;
    /// @}

    /// Records the declaration of the world shape.
    void DeclareScriptInstance();
    void DeclareInScript() override { DeclareScriptInstance(); }

    void OnImageListChanged() override;
    void OnImageChanged() override;

    /// Refreshes the tool windows of the shapes of the items from `item` to the end of the tree, in pre-order.
    void UpdateToolWindows(wxTreeItemId item);

    /// A mouse move of the image view while a shape of this window is dragged: the shape follows, measures again,
    /// and its window and those below it refresh.
    void DragShape(Ambrix::EShape* shape, int x, int y);
    /// The button went up after a drag: a failure of its measurements is shown now.
    void EndDrag();

    /// A click on a shape in the image brings its tool window to the front.
    void ShowToolWindowOfShape(Ambrix::EShape* shape);

    /// Makes a shape the current item of the object tree.
    void SelectShapeItem(Ambrix::EShape* shape);

    void RedrawImage() override;

    /// The close box: lets the image go, closes the shapes' windows and then this one.
    void CloseTool();
    void OnCloseRequest() override { CloseTool(); }

protected:
    void OnDestroying() override;

private:
    std::unique_ptr<PkvEInspectSheet> m_sheet;
    std::unique_ptr<PkvEInspectDlg> m_dialog;
    std::string m_dragFailure;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "tools/gauging/PkvEGaugeAbstract.h"

namespace Veltrane::Ambrix
{
class DeviceContext;
}

namespace Veltrane::TalvekStudio
{

/// The tool window of a frame shape: a movable and rotatable frame of the calibration window's shape tree, which the
/// gauges below it follow. Like a gauge window it owns neither its shape nor its calibration window.
///
/// The calibration window calls UpdateDialog after its shapes measured or moved, CloseTool when the shape's tree item
/// goes, and EnableControls on leaving and entering its Gauges page.
class PkvEShapeAbstract : public ToolFrame, public ShapeWindow
{
public:
    const std::string& GetVariableName() const { return VariableName(); }

    /// The window's slot among the frame-shape windows.
    int GetFrameIndex() const { return Slot(); }

    /// Refreshes the dialog from the shape. Both arguments are not used.
    virtual void UpdateDialog(int ignored = 0, int ignoredToo = 0) = 0;

    /// Closes the window at once; the shape stays in its tree. Returns Answer::Yes (6).
    virtual int CloseTool() = 0;

    /// ShapeItemKind::FrameShape, as an int.
    virtual int GetShapeKind() const = 0;

    /// Closes the window when its shape belongs to that calibration window.
    virtual void OnInspectFrameClosed(PkvEInspectFrame* inspectFrame) = 0;

    /// Redraws the calibration image, when it is the last changed image.
    virtual void RefreshIfCurrentImage() = 0;

    /// Redraws the calibration image.
    virtual void RefreshImage() = 0;

    /// Draws the frame shape, and its daughters when asked, in red: two pixels wide while it is selected.
    virtual void Draw(Ambrix::DeviceContext& context, bool daughters) = 0;

    virtual PkvEInspectFrame* GetInspectFrame() const = 0;
    virtual void SetInspectFrame(PkvEInspectFrame* inspectFrame) = 0;
    virtual void SetShape(Ambrix::EShape* shape) = 0;
    virtual Ambrix::EShape* GetShape() const = 0;

    /// Makes the shape's item the current one of the calibration window's object tree.
    virtual void SelectInObjectTree(int ignored = 1) = 0;

    /// With reset 1, the default place and size in the calibration image; always the interactivity (dragable,
    /// rotatable, not resizable, selected) and a refresh of the dialog.
    virtual void PlaceOnImage(int reset) = 0;

    /// The first argument is not used.
    virtual void SetInteractivity(int ignored, int dragable, int resizable, int rotatable, int selected) = 0;

    /// Creates the frame shape in the calibration window's object tree, under its world shape, and places it. Null
    /// does nothing.
    virtual void AttachTo(PkvEInspectFrame* inspectFrame) = 0;

    virtual void WriteScriptDeclaration() = 0;

    /// Makes the gauges below the frame shape measure, and refreshes their windows.
    virtual void Reprocess() = 0;

    /// Enables or disables the dialog's Dragable, Resizable and Rotatable boxes.
    virtual void EnableControls(bool enable) = 0;

    /// @name What the application and the broadcasts call
    /// @{
    void DeclareInScript() override { WriteScriptDeclaration(); }
    void OnImageListChanged() override { RefreshImage(); }
    void OnImageChanged() override { RefreshIfCurrentImage(); }
    void OnCloseRequest() override { CloseTool(); }

    void AttachToWorldShape(StudioWindow& world) override;
    void AdoptShape(Ambrix::EShape& shape, StudioWindow& world, bool isNew) override;
    void OnWorldShapeClosing(StudioWindow& world) override;
    /// @}

protected:
    explicit PkvEShapeAbstract(const WindowSite& site) : ToolFrame(site) {}
};

} // namespace Veltrane::TalvekStudio

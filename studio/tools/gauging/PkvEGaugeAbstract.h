#pragma once

#include "shell/ToolFrame.h"

namespace Veltrane::Ambrix
{
class EShape;
}

namespace Veltrane::TalvekStudio
{

class PkvEInspectFrame;

/// The tool window of one gauge (point, line, circle, rectangle or wedge). It owns neither its gauge, which lives in
/// the shape tree of a calibration window, nor that calibration window, on whose image the gauge measures.
///
/// The calibration window drives it: after any measurement it calls UpdateDialog(1, 0) on the windows of the shapes
/// that follow the measured one in its tree; a click on the gauge in the image raises the window; deleting the gauge's
/// tree item calls CloseTool; leaving and entering the Gauges page calls EnableControls. The window in turn asks its
/// calibration window for the object tree (to create, find and select the gauge's item, and to refresh the windows
/// that follow it), for the drawing options of its gauge, and for the image document and its image.
///
/// Integer arguments are flags, 0 or 1.
class PkvEGaugeAbstract : public ToolFrame, public ShapeWindow
{
public:
    /// The gauge's variable in the script, which is also the gauge's name.
    const std::string& GetVariableName() const { return VariableName(); }

    /// The window's slot among the gauge windows, which the five kinds share.
    int GetFrameIndex() const { return Slot(); }

    /// Makes the gauge's item the current one of the calibration window's object tree.
    virtual void SelectInObjectTree(int ignored = 1) = 0;

    /// With reset 1, gives the gauge its default place and size in the calibration image; then refreshes the Position
    /// page.
    virtual void PlaceOnImage(int reset) = 0;

    /// Sets the gauge's Dragable, Resizable and Rotatable bits, makes it the only selected shape of its world, and sets
    /// the standard dragging mode. The first and last arguments are not used.
    virtual void SetInteractivity(int ignored, int dragable, int resizable, int rotatable, int selected,
                                  int draggingMode) = 0;

    /// Creates the gauge in the calibration window's object tree, under its world shape, and places it. Null does
    /// nothing.
    virtual void AttachTo(PkvEInspectFrame* inspectFrame) = 0;

    /// Records the gauge's declaration and its behaviour lines.
    virtual void WriteScriptDeclaration() {}

    /// Binds an existing gauge of the tree.
    virtual void SetShape(Ambrix::EShape* shape) = 0;
    virtual Ambrix::EShape* GetShape() const = 0;

    /// Binds the calibration window, and reads the gauge's drawing options from it.
    virtual void SetInspectFrame(PkvEInspectFrame* inspectFrame) = 0;
    virtual PkvEInspectFrame* GetInspectFrame() const = 0;

    /// Refreshes the pages, the caption and the plot from the gauge. With measureSample 1 the selected sample is
    /// measured first, when the dialog draws it; with keepPosition 1 the Position and Fitting pages are left as they
    /// are, so that a text being typed there stays.
    virtual void UpdateDialog(int measureSample, int keepPosition) = 0;

    /// Measures the gauge on the calibration image and refreshes this window and those of the shapes that follow it.
    virtual void Reprocess(int keepPosition) = 0;

    /// Redraws the calibration image and measures again.
    virtual void RefreshMeasurement() = 0;

    /// RefreshMeasurement, when the calibration image is the last changed image.
    virtual void RefreshIfCurrentImage() = 0;

    /// Closes the window at once; the gauge stays in its tree. Returns Answer::Yes (6).
    virtual int CloseTool() = 0;

    /// ShapeItemKind::PointGauge to ShapeItemKind::WedgeGauge, as an int.
    virtual int GetGaugeKind() const = 0;

    /// Closes the window when its gauge belongs to that calibration window.
    virtual void OnInspectFrameClosed(PkvEInspectFrame* inspectFrame) = 0;

    /// Enables or disables the Position page's Dragable, Resizable and Rotatable boxes.
    virtual void EnableControls(bool enable) = 0;

    /// @name What the application and the broadcasts call
    /// @{
    void DeclareInScript() override { WriteScriptDeclaration(); }
    void OnImageListChanged() override { RefreshMeasurement(); }
    void OnImageChanged() override { RefreshIfCurrentImage(); }
    void OnCloseRequest() override { CloseTool(); }

    void AttachToWorldShape(StudioWindow& world) override;
    void AdoptShape(Ambrix::EShape& shape, StudioWindow& world, bool isNew) override;
    void OnWorldShapeClosing(StudioWindow& world) override;
    /// @}

protected:
    explicit PkvEGaugeAbstract(const WindowSite& site) : ToolFrame(site) {}

    /// Set by the dialog's Execute after a measurement. Nothing reads it: closing never asks.
    int m_executed = 0;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "controls/NumberField.h"
#include "tools/gauging/PkvEShapeAbstract.h"
#include "tools/gauging/calibration/ShapeItemKind.h"

#include <wx/panel.h>

#include <map>

class wxCheckBox;

namespace Veltrane::Ambrix
{
class EFrameShape;
}

namespace Veltrane::TalvekStudio
{

class PkvEFrameShapeFrame;

/// The controls of a frame-shape window: the frame's centre, angle and axis lengths, its interactivity, and "Execute",
/// which records the values that have changed since the window opened.
class PkvEFrameShapeDlg : public wxPanel
{
public:
    PkvEFrameShapeDlg(wxWindow* parent, PkvEFrameShapeFrame& frame);

    Ambrix::EFrameShape* GetFrameShape() const { return m_frameShape; }
    void SetFrameShape(Ambrix::EShape* shape);
    PkvEInspectFrame* GetInspectFrame() const { return m_inspectFrame; }
    void SetInspectFrame(PkvEInspectFrame* inspectFrame) { m_inspectFrame = inspectFrame; }

    /// Writes the frame shape's values into the controls. While a typed value is applied, the edit typed in keeps its
    /// text, which it shows as the frame shape took it once the user leaves it.
    void UpdateControls();

    void EnableInteractivity(bool enable);

    /// Puts the keyboard into the centre's X, the first field, where the toolkit would pick a later one.
    void FocusFirstField();

    /// Redraws the calibration image, when it is still open.
    void RedrawCalibrationImage() const;

    /// Sets the marks of what changed in the frame shape since the last look, as a placement or a drag does.
    void MarkChanges();

    void OnExecute();

private:
    enum class Value
    {
        CenterX,
        CenterY,
        Angle,
        LengthX,
        LengthY
    };

    bool IsComplete(std::initializer_list<Value> values) const;
    float Read(Value value) const;
    std::map<Value, float> ReadShape() const;
    void OnCenterChanged();
    void OnAngleChanged();
    void OnSizeChanged();
    void AfterChange();
    void OnDragable();
    void OnLabeled();
    void OnResizable();
    void OnRotatable();

    PkvEFrameShapeFrame& m_frame;
    Ambrix::EFrameShape* m_frameShape = nullptr;
    PkvEInspectFrame* m_inspectFrame = nullptr;

    /// Once set, each stays so: every later Execute records its line again.
    bool m_angleChanged = false;
    bool m_centerChanged = false;
    bool m_sizeChanged = false;
    bool m_updating = false;
    bool m_applyingEdit = false;
    std::map<Value, float> m_seen;

    wxCheckBox* m_rotatable;
    wxCheckBox* m_resizable;
    wxCheckBox* m_labeled;
    wxCheckBox* m_dragable;
    std::map<Value, CFloatEdit*> m_edits;
};

/// The tool window of a frame shape.
class PkvEFrameShapeFrame final : public PkvEShapeAbstract
{
public:
    explicit PkvEFrameShapeFrame(const WindowSite& site);

    PkvEFrameShapeDlg& GetDialog() const { return *m_dialog; }

    bool Show(bool show = true) override;

    void UpdateDialog(int ignored = 0, int ignoredToo = 0) override;
    int CloseTool() override;
    int GetShapeKind() const override { return static_cast<int>(ShapeItemKind::FrameShape); }
    void OnInspectFrameClosed(PkvEInspectFrame* inspectFrame) override;
    void RefreshIfCurrentImage() override;
    void RefreshImage() override { m_dialog->RedrawCalibrationImage(); }
    void Draw(Ambrix::DeviceContext& context, bool daughters) override;
    PkvEInspectFrame* GetInspectFrame() const override { return m_dialog->GetInspectFrame(); }
    void SetInspectFrame(PkvEInspectFrame* inspectFrame) override { m_dialog->SetInspectFrame(inspectFrame); }
    void SetShape(Ambrix::EShape* shape) override { m_dialog->SetFrameShape(shape); }
    Ambrix::EShape* GetShape() const override;
    void SelectInObjectTree(int ignored = 1) override;
    void PlaceOnImage(int reset) override;
    void SetInteractivity(int ignored, int dragable, int resizable, int rotatable, int selected) override;
    void AttachTo(PkvEInspectFrame* inspectFrame) override;
    void WriteScriptDeclaration() override;
    void Reprocess() override;
    void EnableControls(bool enable) override { m_dialog->EnableInteractivity(enable); }

protected:
    /// Also at exit, when the calibration window and its shapes go at the same time.
    void OnDestroying() override;

private:
    void OnActivate(wxActivateEvent& event);

    PkvEFrameShapeDlg* m_dialog;
};

} // namespace Veltrane::TalvekStudio

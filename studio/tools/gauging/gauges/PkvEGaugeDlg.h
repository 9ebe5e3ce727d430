#pragma once

#include "tools/gauging/gauges/PkvEGaugeSheet.h"

#include <wx/panel.h>

#include <vector>

class wxButton;
class wxCheckBox;

namespace Veltrane::TalvekStudio
{

enum class DrawOption;
class PkvEInspectTreeCtrl;

/// The part of a gauge window below its pages: what the calibration window draws of the gauge, the plot of the
/// profile along the current search, and "Execute", which measures and records the settings changed since the last
/// Execute, the measurement and the reading of the measured shape.
class PkvEGaugeDlg : public wxPanel
{
public:
    PkvEGaugeDlg(wxWindow* parent, PkvEGaugeSheet& sheet);

    /// Sets the drawing boxes from the calibration window's options for the gauge.
    void SyncDrawOptions();

    /// Shows the plot while "Profile" or "Derivative" is checked, and fits the window around it.
    void UpdatePlotLayout();

    /// Repaints the plot.
    void DrawPlot();

    void OnExecute();

    /// Whether the selected sample is drawn, so that a refresh measures it first.
    bool IsPathChecked() const;
    bool IsPointChecked() const;

    void SetTransitionTypeBox(bool checked);

    /// Records the settings changed since the last Execute and the measurement, and clears the marks.
    void RecordExecute();

private:
    struct SampleBox
    {
        DrawOption option;
        wxCheckBox* box;
        const char* flag; ///< Its name in the tree item.
    };
    std::vector<SampleBox> SampleBoxes() const;

    /// The tree that keeps this gauge's sample boxes in its current item, made this gauge's; null for other kinds.
    PkvEInspectTreeCtrl* SampleBoxTree();
    void ReadSampleBoxesBack();

    void OnDrawOption(DrawOption option, wxCheckBox* box, bool remeasure);
    void OnTransitionType();
    void PaintPlot();

    PkvEGaugeSheet& m_sheet;
    wxCheckBox* m_profile;
    wxCheckBox* m_derivative;
    wxCheckBox* m_nominal;
    wxCheckBox* m_actual;
    wxCheckBox* m_paths = nullptr;
    wxCheckBox* m_path = nullptr;
    wxCheckBox* m_points = nullptr;
    wxCheckBox* m_point = nullptr;
    wxCheckBox* m_transitionType;
    wxButton* m_execute;
    wxPanel* m_plot;
    bool m_painted = false;
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "controls/NumberField.h"
#include "shell/ToolFrame.h"
#include "tools/gauging/gauges/PkvEGaugeSheet.h"

#include <map>

class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxRadioButton;

namespace Veltrane::TalvekStudio
{

/// What the four pages of a gauge window share: the sheet, and a flag that is set while the page writes the gauge's
/// values into its controls, so that their handlers write nothing back.
class GaugePage : public ToolPage
{
public:
    GaugePage(ToolFrame& frame, PkvEGaugeSheet& sheet, const wxString& title);

protected:
    PkvEGaugeSheet& Sheet() const { return m_sheet; }
    const GaugeDescription& Description() const { return m_sheet.Description(); }
    /// Null once the window has let its gauge go.
    Ambrix::EShape* Gauge() const { return m_sheet.GetGauge(); }

    bool IsUpdating() const { return m_updating; }

    /// Sets the flag for its scope.
    class UpdatingPelk
    {
    public:
        explicit UpdatingPelk(GaugePage& page) : m_page(page), m_was(page.m_updating) { page.m_updating = true; }
        ~UpdatingPelk() { m_page.m_updating = m_was; }
        UpdatingPelk(const UpdatingPelk&) = delete;
        UpdatingPelk& operator=(const UpdatingPelk&) = delete;

    private:
        GaugePage& m_page;
        bool m_was;
    };

    /// Measures again and redraws, as every accepted change does.
    void Remeasure(bool keepPosition) const;

    /// Makes an edit of the gauge, and undoes it when the gauge could then not be measured within the library's
    /// bounds of work: a window never starts a measurement or a drawing that would run for minutes. The refusal is
    /// told, and `showKept` puts what the gauge kept back into the fields. Returns whether the edit stands. What the
    /// edit itself throws passes on.
    bool EditWithinBounds(const std::function<void()>& edit, const std::function<void()>& showKept) const;

    /// Calls `handler` at each change of a number field, which Refuse then knows as the field being changed.
    void OnFieldChange(NumberField* field, std::function<void()> handler);

    /// Tells why an edit was refused, and returns true. While the user is still typing into the field being changed,
    /// tells nothing and returns false: the field keeps its text, and the refusal waits for Enter or for the focus
    /// to leave, since a longer number may yet be accepted.
    bool Refuse(const std::string& reason) const;

private:
    PkvEGaugeSheet& m_sheet;
    bool m_updating = false;
    NumberField* m_changing = nullptr;
};

/// "Position": where the gauge lies, its size, and how the mouse may handle it.
class GaugePositionPage : public GaugePage
{
public:
    GaugePositionPage(ToolFrame& frame, PkvEGaugeSheet& sheet);

    /// Writes the gauge's position, size and interactivity into the controls.
    void UpdateControls();

    /// Enables or disables "Dragable", "Resizable" and "Rotatable".
    void EnableInteractivity(bool enable);

    float Float(GaugeField field) const;
    bool Flag(GaugeField field) const;
    bool IsComplete(GaugeField field) const;

    CFloatEdit* Edit(GaugeField field) const;

private:
    /// Shows again, in the fields that fired a refused rule, what the gauge kept.
    void ShowKeptValues(const PositionRule& rule);

    void OnEdited(GaugeField field);
    void OnBoxClicked(GaugeField field);
    void Apply(const PositionRule& rule);
    void OnBehavior();
    void OnActive();

    std::map<GaugeField, CFloatEdit*> m_edits;
    std::map<GaugeField, wxCheckBox*> m_boxes;
    wxCheckBox* m_dragable;
    wxCheckBox* m_rotatable;
    wxCheckBox* m_resizable;
    wxCheckBox* m_labeled;
    wxCheckBox* m_active;
    wxRadioButton* m_standard;
    wxRadioButton* m_edges;
};

/// "Measurement": how the gauge detects its transitions, which edges are active, and the transition found at one
/// sampling position (the point gauge: the transition it selected).
class GaugeMeasurementPage : public GaugePage
{
public:
    GaugeMeasurementPage(ToolFrame& frame, PkvEGaugeSheet& sheet);

    /// Fills the setting controls from the gauge.
    void ReadGaugeSettings();

    /// Refreshes the "Results" group.
    void UpdateResults();

    /// The chosen sampling position, within the gauge's present count; 0 for an empty text.
    int GetSampleIndex() const;

    /// The index of a result row that the user clicked, applied as if it had been typed.
    void EnterTransitionIndex(int index);
    bool IsIndexEnabled() const;
    int GetTransitionIndex() const;

    int Integer(GaugeField field) const;
    bool Flag(GaugeField field) const;

    void OnSetActive() override { UpdateResults(); }

    const std::string& ActiveEdgesExpression() const { return m_activeEdges; }

private:
    struct IntegerSetting
    {
        GaugeField field;
        ChangeMark mark;
        CNumberEdit* edit;
    };

    void OnInteger(const IntegerSetting& setting);
    void WriteInteger(GaugeField field, int value) const;
    void OnType();
    void OnChoice();
    void OnSamplingBox(GaugeField field);
    void OnEdgeBox(int edge);
    void ApplyActiveEdges();
    void EnableForChoice(int choice);
    void ClearResults();
    void ShowResult(const Ambrix::EPoint& point, int amplitude, int area);
    /// The point and peak of sampling position `index`, counted over the active edges in their order.
    void GetSelectedSample(int index, Ambrix::EPoint& point, Ambrix::EPeak& peak) const;

    wxChoice* m_type;
    wxChoice* m_choice;
    std::vector<IntegerSetting> m_integers;
    wxCheckBox* m_hvConstraint;
    wxCheckBox* m_rectangularSamplingArea;
    std::vector<wxCheckBox*> m_edgeBoxes;
    CNumberEdit* m_sampleIndex = nullptr;
    CFloatEdit* m_resultX;
    CFloatEdit* m_resultY;
    CNumberEdit* m_resultAmplitude;
    CNumberEdit* m_resultArea;
    std::string m_activeEdges;
};

/// "Fitting": the sampling step and the outlier filtering of the fit.
class GaugeFittingPage : public GaugePage
{
public:
    GaugeFittingPage(ToolFrame& frame, PkvEGaugeSheet& sheet);

    void UpdateControls();

    float Float(GaugeField field) const;
    int Integer(GaugeField field) const;
    bool Flag(GaugeField field) const;

private:
    void OnSamplingStep();
    void OnThreshold();
    void OnPasses();
    void OnKnownAngle();
    Ambrix::FittingGauge* Fitting() const;

    CFloatEdit* m_samplingStep;
    CFloatEdit* m_threshold;
    CNumberEdit* m_passes;
    CFloatEdit* m_averageDistance;
    wxCheckBox* m_knownAngle = nullptr;
};

/// "Results": the last measurement. A point gauge lists its transitions; the others show the measured shape.
class GaugeResultsPage : public GaugePage
{
public:
    GaugeResultsPage(ToolFrame& frame, PkvEGaugeSheet& sheet);

    void FillResults();

    void OnSetActive() override { FillResults(); }

private:
    void FillPointResults();
    void FillShapeResults();
    void OnRowSelected(long row);

    wxListCtrl* m_list = nullptr;
    CNumberEdit* m_samples = nullptr;
    CNumberEdit* m_validSamples = nullptr;
    std::vector<CFloatEdit*> m_values;
};

} // namespace Veltrane::TalvekStudio

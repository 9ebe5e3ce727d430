#pragma once

#include "tools/gauging/gauges/GaugeKinds.h"

#include <wx/timer.h>

#include <map>

namespace Veltrane::TalvekStudio
{

class GaugeFittingPage;
class GaugeMeasurementPage;
class GaugePositionPage;
class GaugeResultsPage;
class PkvEGaugeDlg;
class PkvEGaugeFrame;
class PkvEInspectFrame;
class PkvImgDoc;

/// The hub of a gauge window: the gauge and its calibration window, which the window does not own, the pages, the
/// change marks, and the two steps that every page takes after a change: measure again, and redraw the image.
class PkvEGaugeSheet : public GaugeFieldSource
{
public:
    PkvEGaugeSheet(PkvEGaugeFrame& frame, const GaugeDescription& description);

    const GaugeDescription& Description() const { return m_description; }
    PkvEGaugeFrame& GetFrame() const { return m_frame; }
    int GetFrameIndex() const;

    /// Null until the window binds one, and again once the window closes.
    Ambrix::EShape* GetGauge() const { return m_gauge; }
    void SetGauge(Ambrix::EShape* gauge);
    PkvEInspectFrame* GetInspectFrame() const { return m_inspectFrame; }
    void SetInspectFrame(PkvEInspectFrame* inspectFrame) { m_inspectFrame = inspectFrame; }

    /// The calibration window's image document, null when none is open.
    PkvImgDoc* GetDocument() const;
    /// Its image as the gauges measure it; null without one or for a colour image.
    Ambrix::EROIBW8* GetGrayImage() const;

    /// @name The pages and the dialog, which the frame's windows own
    /// @{
    void SetPages(GaugePositionPage* position, GaugeMeasurementPage* measurement, GaugeFittingPage* fitting,
                  GaugeResultsPage* results, PkvEGaugeDlg* dialog);
    GaugePositionPage& PositionPage() const { return *m_positionPage; }
    GaugeMeasurementPage& MeasurementPage() const { return *m_measurementPage; }
    GaugeFittingPage* FittingPage() const { return m_fittingPage; } ///< Null for a point gauge.
    GaugeResultsPage& ResultsPage() const { return *m_resultsPage; }
    PkvEGaugeDlg& Dialog() const { return *m_dialog; }
    /// @}

    /// Measures the gauge on the calibration image, refreshes the window, then the windows of the shapes that follow
    /// the gauge in the object tree. Nothing without a calibration window or an open image; without a grey image the
    /// window refreshes but nothing is measured.
    void MeasureAndRefresh(int keepPosition);

    /// Redraws the calibration image's view, where the gauge is drawn.
    void RedrawCalibrationImage() const;

    /// Shows a library error in a warning box, or as soon as the mouse is free when a drag holds it.
    void ShowError(const std::string& text);

    /// @name Change marks
    /// @{
    ChangeMarks& Marks() { return m_marks; }

    /// Takes the gauge's present geometry as the one that the marks already tell of.
    void AcceptGeometry();

    /// Sets the marks of the geometry that changed since AcceptGeometry, as a placement or a drag on the image does,
    /// and accepts it.
    void MarkGeometryChanges();
    /// @}

    /// @name What the pages show
    /// @{
    float Float(GaugeField field) const override;
    int Integer(GaugeField field) const override;
    bool Flag(GaugeField field) const override;
    std::string ActiveEdgesExpression() const override;
    /// @}

private:
    std::map<GaugeField, float> ReadGeometry() const;

    PkvEGaugeFrame& m_frame;
    const GaugeDescription& m_description;
    Ambrix::EShape* m_gauge = nullptr;
    PkvEInspectFrame* m_inspectFrame = nullptr;

    GaugePositionPage* m_positionPage = nullptr;
    GaugeMeasurementPage* m_measurementPage = nullptr;
    GaugeFittingPage* m_fittingPage = nullptr;
    GaugeResultsPage* m_resultsPage = nullptr;
    PkvEGaugeDlg* m_dialog = nullptr;

    ChangeMarks m_marks;
    std::map<GaugeField, float> m_acceptedGeometry;

    wxTimer m_warningTimer;
    std::string m_heldWarning;
};

} // namespace Veltrane::TalvekStudio

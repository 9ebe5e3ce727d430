#pragma once

#include "tools/gauging/PkvEGaugeAbstract.h"
#include "tools/gauging/gauges/PkvEGaugeSheet.h"

#include <memory>

namespace Veltrane::TalvekStudio
{

/// The gauge window of every kind: the pages above, the dialog below. The kind's description tells them apart.
class PkvEGaugeFrame : public PkvEGaugeAbstract
{
public:
    PkvEGaugeSheet& GetSheet() const { return *m_sheet; }
    PkvEGaugeDlg& GetDialog() const { return m_sheet->Dialog(); }

    /// "Circle" and the last character of the variable name, for the circle gauge's spare circle in the script.
    const std::string& GetCircleVariableName() const { return m_circleVariable; }

    /// Set by Execute after a measurement.
    void SetExecuted() { m_executed = 1; }

    void SelectInObjectTree(int ignored = 1) override;
    void PlaceOnImage(int reset) override;
    void SetInteractivity(int ignored, int dragable, int resizable, int rotatable, int selected,
                          int draggingMode) override;
    void AttachTo(PkvEInspectFrame* inspectFrame) override;
    void WriteScriptDeclaration() override;
    void SetShape(Ambrix::EShape* shape) override;
    Ambrix::EShape* GetShape() const override { return m_sheet->GetGauge(); }
    void SetInspectFrame(PkvEInspectFrame* inspectFrame) override;
    PkvEInspectFrame* GetInspectFrame() const override { return m_sheet->GetInspectFrame(); }
    void UpdateDialog(int measureSample, int keepPosition) override;
    void Reprocess(int keepPosition) override { m_sheet->MeasureAndRefresh(keepPosition); }
    void RefreshMeasurement() override;
    void RefreshIfCurrentImage() override;
    int CloseTool() override;
    int GetGaugeKind() const override { return static_cast<int>(m_sheet->Description().kind); }
    void OnInspectFrameClosed(PkvEInspectFrame* inspectFrame) override;
    void EnableControls(bool enable) override;

protected:
    explicit PkvEGaugeFrame(const WindowSite& site);

    /// Also at exit, when the calibration window and its shapes go at the same time.
    void OnDestroying() override;

    /// Builds the sheet, the pages in the order of their tabs and the dialog, from the kind's classes.
    template <class Sheet, class Position, class Measurement, class Fitting, class Results, class Dialog>
    void Build()
    {
        m_sheet = std::make_unique<Sheet>(*this);
        auto* position = new Position(*this, *m_sheet);
        auto* measurement = new Measurement(*this, *m_sheet);
        Fitting* fitting = m_sheet->Description().fitting ? new Fitting(*this, *m_sheet) : nullptr;
        auto* results = new Results(*this, *m_sheet);
        m_sheet->SetPages(position, measurement, fitting, results, new Dialog(Panel(), *m_sheet));
        LayOutWindow();
    }

private:
    void LayOutWindow();
    void UpdateTitle();
    void OnActivate(wxActivateEvent& event);

    std::unique_ptr<PkvEGaugeSheet> m_sheet;
    std::string m_circleVariable;
};

} // namespace Veltrane::TalvekStudio

#include "tools/gauging/gauges/PkvEGaugeSheet.h"

#include "controls/TreeItems.h"
#include "core/EException.h"
#include "platform/Prompts.h"
#include "shell/kit/ImageSelection.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectObjectTreeViewPage.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"
#include "tools/gauging/calibration/PkvEInspectTreeCtrl.h"
#include "tools/gauging/gauges/GaugePages.h"
#include "tools/gauging/gauges/PkvEGaugeFrame.h"

#include <wx/timer.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

PkvEGaugeSheet::PkvEGaugeSheet(PkvEGaugeFrame& frame, const GaugeDescription& description)
    : m_frame(frame), m_description(description)
{
    m_warningTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (wxWindow::GetCapture())
            return;
        m_warningTimer.Stop();
        ShowMessage({std::exchange(m_heldWarning, {}), kApplicationTitle, MessageIcon::Warning});
    });
}

int PkvEGaugeSheet::GetFrameIndex() const
{
    return m_frame.GetFrameIndex();
}

void PkvEGaugeSheet::SetGauge(EShape* gauge)
{
    m_gauge = gauge;
    if (gauge)
        AcceptGeometry();
}

PkvImgDoc* PkvEGaugeSheet::GetDocument() const
{
    return m_inspectFrame ? m_inspectFrame->GetSheet().GetDocument() : nullptr;
}

EROIBW8* PkvEGaugeSheet::GetGrayImage() const
{
    return m_inspectFrame ? m_inspectFrame->GetSheet().GetGrayImage() : nullptr;
}

void PkvEGaugeSheet::SetPages(GaugePositionPage* position, GaugeMeasurementPage* measurement, GaugeFittingPage* fitting,
                              GaugeResultsPage* results, PkvEGaugeDlg* dialog)
{
    m_positionPage = position;
    m_measurementPage = measurement;
    m_fittingPage = fitting;
    m_resultsPage = results;
    m_dialog = dialog;
}

void PkvEGaugeSheet::MeasureAndRefresh(int keepPosition)
{
    if (!m_inspectFrame || !m_gauge || !GetDocument())
        return;
    try
    {
        // Without a grey image the gauge keeps what it measured last, and the pages still follow its settings.
        if (EROIBW8* image = GetGrayImage())
            MeasureGauge(*m_gauge, image);
        m_frame.UpdateDialog(m_description.fitting ? 1 : 0, keepPosition);
        if (!m_gauge)
            return;

        PkvEInspectTreeCtrl& tree = m_inspectFrame->GetSheet().ObjectTreePage().GetTree();
        if (const wxTreeItemId item = tree.FindShapeItem(m_gauge); item.IsOk())
            if (const wxTreeItemId next = GetNextTreeItem(item, tree); next.IsOk())
                m_inspectFrame->UpdateToolWindows(next);
    }
    catch (const EException& failure)
    {
        ShowError(failure.What());
    }
}

void PkvEGaugeSheet::RedrawCalibrationImage() const
{
    if (m_inspectFrame && GetDocument())
        m_inspectFrame->GetSheet().RedrawImage();
}

void PkvEGaugeSheet::ShowError(const std::string& text)
{
    // A message box would take the mouse from a drag in the image view: the warning waits for the button's release.
    if (!wxWindow::GetCapture())
    {
        ShowMessage({text, kApplicationTitle, MessageIcon::Warning});
        return;
    }
    m_heldWarning = text;
    if (!m_warningTimer.IsRunning())
        m_warningTimer.Start(100);
}

std::map<GaugeField, float> PkvEGaugeSheet::ReadGeometry() const
{
    std::map<GaugeField, float> geometry;
    if (!m_gauge)
        return geometry;
    for (const GaugeField field : m_description.position)
        geometry[field] = m_description.read(*m_gauge, field);
    if (const FittingGauge* fitting = FittingOf(*m_gauge))
        geometry[GaugeField::SamplingStep] = fitting->GetSamplingStep();
    return geometry;
}

void PkvEGaugeSheet::AcceptGeometry()
{
    m_acceptedGeometry = ReadGeometry();
}

void PkvEGaugeSheet::MarkGeometryChanges()
{
    const std::map<GaugeField, float> geometry = ReadGeometry();
    for (const auto& [field, value] : geometry)
        if (const auto accepted = m_acceptedGeometry.find(field);
            accepted == m_acceptedGeometry.end() || accepted->second != value)
            m_marks.Set(m_description.markOf(field));
    m_acceptedGeometry = geometry;
}

float PkvEGaugeSheet::Float(GaugeField field) const
{
    if (field >= GaugeField::SamplingStep)
        return m_fittingPage ? m_fittingPage->Float(field) : 0;
    return m_positionPage->Float(field);
}

int PkvEGaugeSheet::Integer(GaugeField field) const
{
    if (field >= GaugeField::SamplingStep)
        return m_fittingPage ? m_fittingPage->Integer(field) : 0;
    return m_measurementPage->Integer(field);
}

bool PkvEGaugeSheet::Flag(GaugeField field) const
{
    if (field >= GaugeField::SamplingStep)
        return m_fittingPage && m_fittingPage->Flag(field);
    if (field >= GaugeField::Type)
        return m_measurementPage->Flag(field);
    return m_positionPage->Flag(field);
}

std::string PkvEGaugeSheet::ActiveEdgesExpression() const
{
    return m_measurementPage->ActiveEdgesExpression();
}

} // namespace Veltrane::TalvekStudio

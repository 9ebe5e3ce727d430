#include "tools/gauging/gauges/PkvEGaugeFrame.h"

#include "core/EException.h"
#include "documents/PkvImgDoc.h"
#include "framework/ScriptGenerator.h"
#include "platform/DocumentManager.h"
#include "platform/StudioApp.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectObjectTreeViewPage.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"
#include "tools/gauging/calibration/PkvEInspectTreeCtrl.h"
#include "tools/gauging/gauges/GaugeClasses.h"
#include "tools/gauging/gauges/ShapePlacement.h"

#include <wx/notebook.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using AbxVeraZizovi::ScriptGenerator;

PkvEGaugeFrame::PkvEGaugeFrame(const WindowSite& site) : PkvEGaugeAbstract(site)
{
    const std::string& name = site.variableName;
    m_circleVariable = "Circle" + (name.empty() ? std::string() : name.substr(name.size() - 1));
    Bind(wxEVT_ACTIVATE, &PkvEGaugeFrame::OnActivate, this);
}

void PkvEGaugeFrame::LayOutWindow()
{
    CloseButton()->Hide();
    SetLayout(Ui::Column({Ui::Grow(Sheet()), &GetDialog()}));
}

void PkvEGaugeFrame::OnActivate(wxActivateEvent& event)
{
    event.Skip();
    if (event.GetActive() && !IsBeingDeleted())
        SelectInObjectTree(1);
}

void PkvEGaugeFrame::SelectInObjectTree(int)
{
    if (PkvEInspectFrame* inspectFrame = GetInspectFrame(); inspectFrame && GetShape())
        inspectFrame->SelectShapeItem(GetShape());
}

void PkvEGaugeFrame::WriteScriptDeclaration()
{
    const std::string& name = GetVariableName();
    ScriptGenerator::DeclareInstance(m_sheet->Description().className, name, true);
    if (m_sheet->Description().kind == ShapeItemKind::CircleGauge)
        ScriptGenerator::DeclareInstance("ECircle", m_circleVariable, true);
    for (const char* property : {"Dragable", "Resizable", "Rotatable"})
        ScriptGenerator::EmitSetProperty(name, property, true);
}

void PkvEGaugeFrame::AttachTo(PkvEInspectFrame* inspectFrame)
{
    if (!inspectFrame)
        return;
    m_sheet->SetInspectFrame(inspectFrame);
    PkvEInspectTreeCtrl& tree = inspectFrame->GetSheet().ObjectTreePage().GetTree();
    EShape* gauge = tree.CreateShape(GetVariableName(), m_sheet->Description().kind, wxTreeItemId(), false);
    if (!gauge)
        return;
    gauge->SetName(GetVariableName());
    SetShape(gauge);
    GetDialog().SyncDrawOptions();
    SetInteractivity(1, 1, 1, 1, 1, 1);
    PlaceOnImage(1);
    if (ScriptGenerator::IsEnabled())
        ScriptGenerator::EmitMethodCall(GetVariableName(), "Attach",
                                        {AbxVeraZizovi::Arg::Address(inspectFrame->VariableName())});
}

void PkvEGaugeFrame::SetShape(EShape* shape)
{
    m_sheet->SetGauge(shape);
    if (!shape)
        return;
    m_sheet->MeasurementPage().ReadGaugeSettings();
    if (GaugeFittingPage* fitting = m_sheet->FittingPage())
        fitting->UpdateControls();
    m_sheet->PositionPage().UpdateControls();
    UpdateTitle();
}

void PkvEGaugeFrame::SetInspectFrame(PkvEInspectFrame* inspectFrame)
{
    m_sheet->SetInspectFrame(inspectFrame);
    GetDialog().SyncDrawOptions();
}

void PkvEGaugeFrame::SetInteractivity(int, int dragable, int resizable, int rotatable, int selected, int)
{
    EShape* gauge = GetShape();
    if (!gauge)
        return;
    gauge->SetDragable(dragable != 0);
    gauge->SetResizable(resizable != 0);
    gauge->SetRotatable(rotatable != 0);
    gauge->GetTopMother()->SetSelected(false, true);
    gauge->SetSelected(selected != 0);
    gauge->SetDraggingMode(EDraggingMode_Standard);
    GetDialog().SetTransitionTypeBox(gauge->HasBehavior(EShapeBehavior_OptionalDraw));
}

void PkvEGaugeFrame::PlaceOnImage(int reset)
{
    EShape* gauge = GetShape();
    if (!gauge)
        return;
    if (reset)
    {
        const ShapePlacement placement = PlaceInField(*gauge, m_sheet->GetDocument() != nullptr);
        m_sheet->Description().place(*gauge, placement.center, placement.size);
        // The script's gauge starts from the library's defaults: what the placement changed is to be recorded.
        m_sheet->MarkGeometryChanges();
        if (GaugeFittingPage* fitting = m_sheet->FittingPage())
            fitting->UpdateControls();
    }
    m_sheet->PositionPage().UpdateControls();
}

void PkvEGaugeFrame::UpdateDialog(int measureSample, int keepPosition)
{
    EShape* gauge = GetShape();
    if (!gauge)
        return;
    // A drag on the image, or a move by the object tree, changed the geometry without the pages.
    m_sheet->MarkGeometryChanges();
    try
    {
        FittingGauge* fitting = FittingOf(*gauge);
        PkvEGaugeDlg& dialog = GetDialog();
        if (fitting && measureSample && (dialog.IsPathChecked() || dialog.IsPointChecked()))
            if (EROIBW8* image = m_sheet->GetGrayImage())
                fitting->MeasureSample(image, m_sheet->MeasurementPage().GetSampleIndex());
        if (!keepPosition)
        {
            m_sheet->PositionPage().UpdateControls();
            if (GaugeFittingPage* fittingPage = m_sheet->FittingPage())
                fittingPage->UpdateControls();
            // A model loaded into the gauge brings settings of its own.
            m_sheet->MeasurementPage().ReadGaugeSettings();
        }
        m_sheet->MeasurementPage().UpdateResults();
        m_sheet->ResultsPage().FillResults();
        UpdateTitle();
        dialog.DrawPlot();
    }
    catch (const EException& failure)
    {
        if (failure.GetError() != EError_NoValidTransitionPoint)
            m_sheet->ShowError(failure.What());
    }
}

void PkvEGaugeFrame::UpdateTitle()
{
    if (const EShape* gauge = GetShape())
        SetTitle(wxString::Format(wxString(m_sheet->Description().titleFormat), gauge->GetName()));
}

void PkvEGaugeFrame::RefreshMeasurement()
{
    m_sheet->RedrawCalibrationImage();
    m_sheet->MeasureAndRefresh(0);
}

void PkvEGaugeFrame::RefreshIfCurrentImage()
{
    if (PkvImgDoc* document = m_sheet->GetDocument(); document && document == theApp().Documents().LastChanged())
        RefreshMeasurement();
}

int PkvEGaugeFrame::CloseTool()
{
    m_sheet->RedrawCalibrationImage();
    // The gauge stays in its tree; the window lets it go at once, and goes itself once the event is over.
    m_sheet->SetGauge(nullptr);
    m_sheet->SetInspectFrame(nullptr);
    Dismiss();
    return static_cast<int>(Answer::Yes);
}

void PkvEGaugeFrame::OnDestroying()
{
    m_sheet->SetGauge(nullptr);
    m_sheet->SetInspectFrame(nullptr);
    PkvEGaugeAbstract::OnDestroying();
}

void PkvEGaugeFrame::OnInspectFrameClosed(PkvEInspectFrame* inspectFrame)
{
    if (inspectFrame && inspectFrame == GetInspectFrame())
        CloseTool();
}

void PkvEGaugeFrame::EnableControls(bool enable)
{
    m_sheet->PositionPage().EnableInteractivity(enable);
}

PkvEGaugePointFrame::PkvEGaugePointFrame(const WindowSite& site) : PkvEGaugeFrame(site)
{
    Build<PkvEGaugePointSheet, PkvEGaugePointPositionPage, PkvEGaugePointParametersPage, GaugeFittingPage,
          PkvEGaugePointResultsPage, PkvEGaugePointDlg>();
}

PkvEGaugeLineFrame::PkvEGaugeLineFrame(const WindowSite& site) : PkvEGaugeFrame(site)
{
    Build<PkvEGaugeLineSheet, PkvEGaugeLinePositionPage, PkvEGaugeLineParametersPage, PkvEGaugeLineFittingPage,
          PkvEGaugeLineResultsPage, PkvEGaugeLineDlg>();
}

PkvEGaugeCircleFrame::PkvEGaugeCircleFrame(const WindowSite& site) : PkvEGaugeFrame(site)
{
    Build<PkvEGaugeCircleSheet, PkvEGaugeCirclePositionPage, PkvEGaugeCircleParametersPage, PkvEGaugeCircleFittingPage,
          PkvEGaugeCircleResultsPage, PkvEGaugeCircleDlg>();
}

PkvEGaugeRectangleFrame::PkvEGaugeRectangleFrame(const WindowSite& site) : PkvEGaugeFrame(site)
{
    Build<PkvEGaugeRectangleSheet, PkvEGaugeRectanglePositionPage, PkvEGaugeRectangleParametersPage,
          PkvEGaugeRectangleFittingPage, PkvEGaugeRectangleResultsPage, PkvEGaugeRectangleDlg>();
}

PkvEGaugeWedgeFrame::PkvEGaugeWedgeFrame(const WindowSite& site) : PkvEGaugeFrame(site)
{
    Build<PkvEGaugeWedgeSheet, PkvEGaugeWedgePositionPage, PkvEGaugeWedgeParametersPage, PkvEGaugeWedgeFittingPage,
          PkvEGaugeWedgeResultsPage, PkvEGaugeWedgeDlg>();
}

} // namespace Veltrane::TalvekStudio

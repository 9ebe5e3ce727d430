#include "tools/gauging/gauges/PkvEGaugeDlg.h"

#include "controls/Controls.h"
#include "core/EException.h"
#include "core/drawing/EGDIDrawAdapter.h"
#include "documents/drawing/WxDeviceContext.h"
#include "framework/ScriptGenerator.h"
#include "gauging/EPointGauge.h"
#include "platform/StudioApp.h"
#include "shell/kit/OperationSteps.h"
#include "tools/gauging/calibration/PkvEInspectFrame.h"
#include "tools/gauging/calibration/PkvEInspectObjectTreeViewPage.h"
#include "tools/gauging/calibration/PkvEInspectSheet.h"
#include "tools/gauging/calibration/PkvEInspectTreeCtrl.h"
#include "tools/gauging/gauges/GaugePages.h"
#include "tools/gauging/gauges/PkvEGaugeFrame.h"

#include <wx/dcclient.h>

#include <utility>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;
using AbxVeraZizovi::ScriptGenerator;

namespace
{

// The colours of the plot's curves.
constexpr ERGBColor kProfileColor{191, 1, 1};
constexpr ERGBColor kDerivativeColor{3, 7, 175};
constexpr ERGBColor kMarksColor{1, 205, 1};

} // namespace

PkvEGaugeDlg::PkvEGaugeDlg(wxWindow* parent, PkvEGaugeSheet& sheet) : wxPanel(parent), m_sheet(sheet)
{
    m_profile = CheckBox(this, "Profile", false, [this] { UpdatePlotLayout(); });
    m_derivative = CheckBox(this, "Derivative", false, [this] { UpdatePlotLayout(); });
    m_nominal = CheckBox(this, "Nominal", true, [this] { OnDrawOption(DrawOption::Nominal, m_nominal, false); });
    m_actual = CheckBox(this, "Actual", true, [this] { OnDrawOption(DrawOption::Actual, m_actual, false); });
    m_transitionType = CheckBox(this, "Transition Type", false, [this] { OnTransitionType(); });
    m_execute = Button(this, "Execute", [this] { OnExecute(); });
    m_execute->SetDefault();

    m_plot = new wxPanel(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(430, 120)), wxBORDER_SUNKEN);
    m_plot->SetName("plot");
    m_plot->SetBackgroundColour(*wxWHITE);
    m_plot->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_plot->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintPlot(); });
    m_plot->Hide();

    std::vector<Item> groups = {Group("Plot", {m_profile, m_derivative}), Group("Draw", {m_nominal, m_actual})};
    if (sheet.Description().fitting)
    {
        m_paths = CheckBox(this, "Paths", false, [this] { OnDrawOption(DrawOption::Paths, m_paths, false); });
        m_path = CheckBox(this, "Path", false, [this] { OnDrawOption(DrawOption::Path, m_path, true); });
        m_points = CheckBox(this, "Points", false, [this] { OnDrawOption(DrawOption::Points, m_points, true); });
        m_point = CheckBox(this, "Point", false, [this] { OnDrawOption(DrawOption::Point, m_point, true); });
        groups.push_back(Group("Draw Samples", {Table({{m_paths, m_points}, {m_path, m_point}})}));
    }
    groups.emplace_back(m_transitionType);
    groups.emplace_back(Stretch());
    groups.emplace_back(m_execute);
    LayOut(this, Column({Row(groups), Grow(m_plot)}), 0);

    if (sheet.Description().sampleBoxesInTree)
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            const wxPaintDC dc(this);
            // Read back once the window is first painted, and after the paint: painting changes nothing.
            if (!std::exchange(m_painted, true))
                CallAfter([this] { ReadSampleBoxesBack(); });
        });
}

std::vector<PkvEGaugeDlg::SampleBox> PkvEGaugeDlg::SampleBoxes() const
{
    if (!m_paths)
        return {};
    return {{DrawOption::Paths, m_paths, "paths"},
            {DrawOption::Path, m_path, "path"},
            {DrawOption::Points, m_points, "points"},
            {DrawOption::Point, m_point, "point"}};
}

PkvEInspectTreeCtrl* PkvEGaugeDlg::SampleBoxTree()
{
    PkvEInspectFrame* inspectFrame = m_sheet.GetInspectFrame();
    if (!m_sheet.Description().sampleBoxesInTree || !inspectFrame || !m_sheet.GetGauge())
        return nullptr;
    // The window's activation makes its gauge the current item, but a click can arrive before it.
    m_sheet.GetFrame().SelectInObjectTree();
    return &inspectFrame->GetSheet().ObjectTreePage().GetTree();
}

void PkvEGaugeDlg::ReadSampleBoxesBack()
{
    PkvEInspectTreeCtrl* tree = SampleBoxTree();
    if (!tree)
        return;
    // The item's boxes win over the drawing options: a gauge moved in the tree comes back with its paths drawn.
    PkvEInspectObjectTreeViewPage& page = m_sheet.GetInspectFrame()->GetSheet().ObjectTreePage();
    bool remeasure = false;
    for (const SampleBox& sample : SampleBoxes())
    {
        const bool stored = tree->GetSampleDrawFlag(sample.flag) != 0;
        if (stored == sample.box->GetValue())
            continue;
        sample.box->SetValue(stored);
        page.SetDrawOption(m_sheet.GetGauge(), sample.option, stored);
        remeasure = remeasure || sample.option != DrawOption::Paths;
    }
    if (remeasure)
        m_sheet.MeasureAndRefresh(0);
    m_sheet.RedrawCalibrationImage();
}

bool PkvEGaugeDlg::IsPathChecked() const
{
    return m_path && m_path->GetValue();
}

bool PkvEGaugeDlg::IsPointChecked() const
{
    return m_point && m_point->GetValue();
}

void PkvEGaugeDlg::SetTransitionTypeBox(bool checked)
{
    m_transitionType->SetValue(checked);
}

void PkvEGaugeDlg::SyncDrawOptions()
{
    PkvEInspectFrame* inspectFrame = m_sheet.GetInspectFrame();
    const EShape* gauge = m_sheet.GetGauge();
    if (!inspectFrame || !gauge)
        return;
    const PkvEInspectObjectTreeViewPage& page = inspectFrame->GetSheet().ObjectTreePage();
    const std::pair<DrawOption, wxCheckBox*> boxes[] = {
        {DrawOption::Nominal, m_nominal}, {DrawOption::Actual, m_actual}, {DrawOption::Paths, m_paths},
        {DrawOption::Path, m_path},       {DrawOption::Points, m_points}, {DrawOption::Point, m_point}};
    for (const auto& [option, box] : boxes)
        if (box)
            box->SetValue(page.GetDrawOption(gauge, option));
}

void PkvEGaugeDlg::OnDrawOption(DrawOption option, wxCheckBox* box, bool remeasure)
{
    PkvEInspectFrame* inspectFrame = m_sheet.GetInspectFrame();
    const EShape* gauge = m_sheet.GetGauge();
    if (!inspectFrame || !gauge)
        return;
    for (const SampleBox& sample : SampleBoxes())
        if (PkvEInspectTreeCtrl* tree = sample.option == option ? SampleBoxTree() : nullptr)
            tree->SetSampleDrawFlag(sample.flag, box->GetValue());
    inspectFrame->GetSheet().ObjectTreePage().SetDrawOption(gauge, option, box->GetValue());
    // The selected sample is measured only while it is drawn.
    if (remeasure)
        m_sheet.MeasureAndRefresh(0);
    m_sheet.RedrawCalibrationImage();
}

void PkvEGaugeDlg::OnTransitionType()
{
    EShape* gauge = m_sheet.GetGauge();
    if (!gauge)
        return;
    gauge->SetOptionalDraw(m_transitionType->GetValue());
    m_sheet.RedrawCalibrationImage();
    ScriptGenerator::EmitSetProperty(m_sheet.GetFrame().GetVariableName(), "OptionalDraw",
                                     m_transitionType->GetValue());
}

void PkvEGaugeDlg::UpdatePlotLayout()
{
    const bool shown = m_profile->GetValue() || m_derivative->GetValue();
    if (shown)
        DrawPlot();
    if (shown == m_plot->IsShown())
        return;
    m_plot->Show(shown);
    // The window grows and shrinks by the plot's height.
    wxWindow& frame = m_sheet.GetFrame();
    for (wxWindow* window = this; window; window = window == &frame ? nullptr : window->GetParent())
        if (wxSizer* sizer = window->GetSizer())
            sizer->SetSizeHints(window);
    frame.Layout();
}

void PkvEGaugeDlg::DrawPlot()
{
    if (m_plot->IsShown())
        m_plot->Refresh();
}

void PkvEGaugeDlg::PaintPlot()
{
    wxPaintDC dc(m_plot);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    EShape* gauge = m_sheet.GetGauge();
    if (!gauge)
        return;

    AbxVeraZizovi::WxDeviceContext context(dc);
    EGDIDrawAdapter adapter(context);
    const wxSize size = m_plot->GetClientSize();
    const auto width = static_cast<float>(size.x);
    const auto height = static_cast<float>(size.y);
    TransitionGauge& transitions = TransitionsOf(*gauge);
    try
    {
        if (m_derivative->GetValue())
        {
            context.SetPen({kDerivativeColor});
            context.SetTextColor({0, 0, 255});
            transitions.Plot(&adapter, EPlotItem_Derivative, width, height);
            transitions.Plot(&adapter, EPlotItem_Thresholds, width, height);
        }
        if (m_profile->GetValue())
        {
            context.SetPen({kProfileColor});
            context.SetTextColor({255, 0, 0});
            transitions.Plot(&adapter, EPlotItem_Profile, width, height);
        }
        context.SetPen({kMarksColor});
        transitions.Plot(&adapter, EPlotItem_Peaks, width, height);
    }
    catch (const EException&)
    {
        // A gauge that has not measured has nothing to plot.
    }
}

void PkvEGaugeDlg::OnExecute()
{
    // A number still being typed is taken, or refused, before the gauge measures: Execute runs on what it shows.
    CommitNumberFields(m_sheet.GetFrame());
    EShape* gauge = m_sheet.GetGauge();
    if (!m_sheet.GetInspectFrame() || !gauge || !m_sheet.GetDocument())
        return;
    EROIBW8* image = m_sheet.GetGrayImage();
    if (!image)
        return;
    try
    {
        StartOperationTimer();
        if (auto* point = dynamic_cast<EPointGauge*>(gauge))
            point->Measure(image);
        else
            MeasureGauge(*gauge, image);
        theApp().ShowExecutionTime("Measure", GetOperationTime());

        FittingGauge* fitting = FittingOf(*gauge);
        if (fitting && IsPathChecked())
            fitting->MeasureSample(image, m_sheet.MeasurementPage().GetSampleIndex());

        if (fitting)
            m_sheet.GetFrame().UpdateDialog(0, 0);
        else
        {
            m_sheet.PositionPage().UpdateControls();
            m_sheet.MeasurementPage().UpdateResults();
            m_sheet.ResultsPage().FillResults();
        }
        DrawPlot();
        if (ScriptGenerator::IsEnabled())
            RecordExecute();
        m_sheet.GetFrame().SetExecuted();
    }
    catch (const EException& failure)
    {
        m_sheet.ShowError(failure.What());
    }
}

void PkvEGaugeDlg::RecordExecute()
{
    const PkvEGaugeFrame& frame = m_sheet.GetFrame();
    const GaugeDescription& description = m_sheet.Description();
    const std::string& object = frame.GetVariableName();
    const GaugeScriptWriter writer(*m_sheet.GetGauge(), object, frame.GetCircleVariableName(), m_sheet);
    for (const GaugeScriptRow& row : description.script)
        if (row.when(m_sheet.Marks()))
            row.write(writer);
    m_sheet.Marks().Clear();

    const std::string image = m_sheet.GetGrayImage()->GetTitle();
    ScriptGenerator::EmitMethodCall(object, "Measure", {AbxVeraZizovi::Arg::Address(image)});
    if (description.fitting && IsPathChecked())
        ScriptGenerator::EmitMethodCall(
            object, "MeasureSample", {AbxVeraZizovi::Arg::Address(image), m_sheet.MeasurementPage().GetSampleIndex()});
    ScriptGenerator::DeclareInstance(description.measuredClass, description.measuredVariable, false);
    ScriptGenerator::EmitGetProperty(description.measuredVariable, object, description.measuredProperty);
}

} // namespace Veltrane::TalvekStudio

#include "controls/Controls.h"
#include "core/EException.h"
#include "gauging/EPointGauge.h"
#include "gauging/ERectangleGauge.h"
#include "gauging/EWedgeGauge.h"
#include "tools/gauging/gauges/GaugePages.h"
#include "tools/gauging/gauges/PkvEGaugeDlg.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/spinbutt.h>

#include <climits>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;
using F = GaugeField;
using M = ChangeMark;

namespace
{

const std::vector<wxString> kTypes = {"Black To White", "White To Black", "White To Black Or Black To White",
                                      "Black To White To Black", "White To Black To White"};
const std::vector<wxString> kChoices = {"From Begin",   "From End", "Largest Amplitude",
                                        "Largest Area", "Closest",  "All"};

/// Only the choices that count from one end use the transition index. Any other value counts as "All".
bool UsesIndex(int choice)
{
    return choice == ETransitionChoice_NthFromBegin || choice == ETransitionChoice_NthFromEnd;
}

bool ShowsOneResult(int choice)
{
    return choice >= ETransitionChoice_NthFromBegin && choice <= ETransitionChoice_Closest;
}

/// A value that the active edges do not share shows as -1.
int Shown(uint32_t value)
{
    return value == TransitionGauge::kMixedSetting ? -1 : static_cast<int>(value);
}

} // namespace

GaugeMeasurementPage::GaugeMeasurementPage(ToolFrame& frame, PkvEGaugeSheet& sheet)
    : GaugePage(frame, sheet, "Measurement")
{
    const GaugeDescription& description = Description();
    m_type = Choice(this, kTypes, 0, [this] { OnType(); });
    const size_t numChoices = description.kind == ShapeItemKind::PointGauge ? kChoices.size() : kChoices.size() - 1;
    m_choice = Choice(this, {kChoices.begin(), kChoices.begin() + numChoices}, 0, [this] { OnChoice(); });

    const auto integer = [this](GaugeField field, ChangeMark mark, const NumberFormat& format) {
        auto* edit = new CNumberEdit(this, format);
        m_integers.push_back({field, mark, edit});
        return edit;
    };
    CNumberEdit* index = integer(F::Index, M::Index, {.spin = true});
    CNumberEdit* thickness =
        integer(F::Thickness, M::Thickness, {.minimum = double(description.thicknessSpinMinimum), .spin = true});
    CNumberEdit* filter = integer(F::Smoothing, M::Smoothing, {.spin = true});
    CNumberEdit* threshold = integer(F::Threshold, M::Threshold, {.maximum = 255, .clamp = true, .spin = true});
    CNumberEdit* minAmplitude =
        integer(F::MinAmplitude, M::MinAmplitude, {.maximum = 255, .clamp = true, .spin = true});
    CNumberEdit* minArea = integer(F::MinArea, M::MinArea, {.spin = true});
    for (const IntegerSetting& setting : m_integers)
        OnFieldChange(setting.edit, [this, setting] { OnInteger(setting); });

    m_hvConstraint = CheckBox(this, "H/V Constraint", false, [this] { OnSamplingBox(F::HVConstraint); });
    m_rectangularSamplingArea =
        CheckBox(this, "Rectangular Sampling Area", false, [this] { OnSamplingBox(F::RectangularSamplingArea); });

    m_resultX = new CFloatEdit(this, {.readOnly = true, .columns = 10});
    m_resultY = new CFloatEdit(this, {.readOnly = true, .columns = 10});
    m_resultAmplitude = new CNumberEdit(this, {.readOnly = true});
    m_resultArea = new CNumberEdit(this, {.readOnly = true});
    std::vector<std::vector<Item>> results = {{"Center X", m_resultX, "Center Y", m_resultY},
                                              {"Amplitude", m_resultAmplitude, "Area", m_resultArea}};
    if (description.fitting)
    {
        m_sampleIndex = new CNumberEdit(this, {.clamp = true, .spin = true});
        m_sampleIndex->SetValue(0);
        m_sampleIndex->OnChange([this] { Remeasure(false); });
        results.insert(results.begin(), {"Sample Index", m_sampleIndex});
    }

    std::vector<Item> right = {Group("Results", {Table(results)})};
    if (description.HasEdges())
    {
        std::vector<Item> boxes;
        for (int edge = 0; edge < std::ssize(description.edges); ++edge)
        {
            m_edgeBoxes.push_back(
                CheckBox(this, description.edges[edge].label, true, [this, edge] { OnEdgeBox(edge); }));
            boxes.emplace_back(m_edgeBoxes.back());
        }
        right.push_back(Group("Active Edges", {Row(boxes)}));
    }

    LayOut(this, Row({Group("Transition", {Table({{"Type", m_type}, {"Choice", m_choice}}),
                                           Table({{"Index", index, "Thickness", thickness},
                                                  {"Filter", filter, "Threshold", threshold},
                                                  {"Minimum Amplitude", minAmplitude, "Minimum Area", minArea}}),
                                           Row({m_hvConstraint, m_rectangularSamplingArea})}),
                      Column(right)}));

    ReadGaugeSettings();
    // The index waits for the user to choose a count from one end, whatever the gauge's choice.
    index->Enable(false);
    if (m_sampleIndex)
        m_sampleIndex->Enable(false);
    ClearResults();
}

void GaugeMeasurementPage::ReadGaugeSettings()
{
    const EShape* gauge = Gauge();
    if (!gauge)
        return;
    const TransitionGauge& transitions = TransitionsOf(*gauge);
    const UpdatingPelk updating(*this);
    // A type or choice that the active edges do not share selects nothing.
    const int type = transitions.GetTransitionType();
    m_type->SetSelection(type >= 0 && type < int(m_type->GetCount()) ? type : wxNOT_FOUND);
    const int choice = transitions.GetTransitionChoice();
    m_choice->SetSelection(choice >= 0 && choice < int(m_choice->GetCount()) ? choice : wxNOT_FOUND);
    for (const IntegerSetting& setting : m_integers)
    {
        switch (setting.field)
        {
        case F::Index: setting.edit->SetValue(Shown(transitions.GetTransitionIndex())); break;
        case F::Thickness: setting.edit->SetValue(Shown(transitions.GetThickness())); break;
        case F::Smoothing: setting.edit->SetValue(Shown(transitions.GetSmoothing())); break;
        case F::Threshold: setting.edit->SetValue(Shown(transitions.GetThreshold())); break;
        case F::MinAmplitude: setting.edit->SetValue(Shown(transitions.GetMinAmplitude())); break;
        case F::MinArea: setting.edit->SetValue(Shown(transitions.GetMinArea())); break;
        default: break;
        }
    }
    m_hvConstraint->SetValue(transitions.GetHVConstraint() != 0);
    m_rectangularSamplingArea->SetValue(transitions.GetRectangularSamplingArea());
    const GaugeDescription& description = Description();
    for (size_t edge = 0; edge < m_edgeBoxes.size(); ++edge)
    {
        const uint32_t mask = gauge->GetType() == EShapeType_WedgeGauge
                                  ? dynamic_cast<const EWedgeGauge&>(*gauge).GetActiveEdges()
                                  : dynamic_cast<const ERectangleGauge&>(*gauge).GetActiveEdges();
        m_edgeBoxes[edge]->SetValue((mask & description.edges[edge].bit) != 0);
    }
}

int GaugeMeasurementPage::Integer(GaugeField field) const
{
    for (const IntegerSetting& setting : m_integers)
        if (setting.field == field)
            // A value that the active edges do not share stays -1, which the edit's range would correct.
            return setting.edit->Edit()->GetValue() == "-1" ? -1 : setting.edit->GetValue();
    return field == F::SampleIndex ? GetSampleIndex() : 0;
}

bool GaugeMeasurementPage::Flag(GaugeField field) const
{
    if (field == F::HVConstraint)
        return m_hvConstraint->GetValue();
    return field == F::RectangularSamplingArea && m_rectangularSamplingArea->GetValue();
}

void GaugeMeasurementPage::WriteInteger(GaugeField field, int value) const
{
    TransitionGauge& transitions = TransitionsOf(*Gauge());
    const auto unsignedValue = static_cast<uint32_t>(value);
    switch (field)
    {
    case F::Index: transitions.SetTransitionIndex(unsignedValue); break;
    case F::Thickness: transitions.SetThickness(unsignedValue); break;
    case F::Smoothing: transitions.SetSmoothing(unsignedValue); break;
    case F::Threshold: transitions.SetThreshold(unsignedValue); break;
    case F::MinAmplitude: transitions.SetMinAmplitude(unsignedValue); break;
    case F::MinArea: transitions.SetMinArea(unsignedValue); break;
    default: break;
    }
}

void GaugeMeasurementPage::OnInteger(const IntegerSetting& setting)
{
    if (IsUpdating() || !Gauge() || IsIncompleteNumber(setting.edit->Edit()))
        return;
    int value = setting.edit->GetValue();
    // The thickness spin may reach 0, but a band is at least one pixel wide.
    if (setting.field == F::Thickness && value < 1)
        setting.edit->SetValue(value = 1);
    if (!EditWithinBounds([&] { WriteInteger(setting.field, value); }, [this] { ReadGaugeSettings(); }))
        return;
    Sheet().Marks().Set(setting.mark);
    Remeasure(false);
}

void GaugeMeasurementPage::EnterTransitionIndex(int index)
{
    for (const IntegerSetting& setting : m_integers)
        if (setting.field == F::Index)
        {
            setting.edit->SetValue(index);
            OnInteger(setting);
        }
}

bool GaugeMeasurementPage::IsIndexEnabled() const
{
    return m_integers.front().edit->IsEnabled();
}

int GaugeMeasurementPage::GetTransitionIndex() const
{
    return m_integers.front().edit->GetValue();
}

void GaugeMeasurementPage::OnType()
{
    if (IsUpdating() || !Gauge() || m_type->GetSelection() == wxNOT_FOUND)
        return;
    TransitionsOf(*Gauge()).SetTransitionType(static_cast<ETransitionType>(m_type->GetSelection()));
    Sheet().Marks().Set(M::Type);
    Remeasure(false);
}

void GaugeMeasurementPage::OnChoice()
{
    if (IsUpdating() || !Gauge() || m_choice->GetSelection() == wxNOT_FOUND)
        return;
    TransitionGauge& transitions = TransitionsOf(*Gauge());
    transitions.SetTransitionChoice(static_cast<ETransitionChoice>(m_choice->GetSelection()));
    EnableForChoice(transitions.GetTransitionChoice());
    Sheet().Marks().Set(M::Choice);
    Remeasure(false);
}

void GaugeMeasurementPage::EnableForChoice(int choice)
{
    for (const IntegerSetting& setting : m_integers)
        if (setting.field == F::Index)
            setting.edit->Enable(UsesIndex(choice));
    for (NumberField* result :
         std::initializer_list<NumberField*>{m_resultX, m_resultY, m_resultAmplitude, m_resultArea})
        result->Enable(ShowsOneResult(choice));
    if (!ShowsOneResult(choice))
        ClearResults();
}

void GaugeMeasurementPage::OnSamplingBox(GaugeField field)
{
    if (IsUpdating() || !Gauge())
        return;
    TransitionGauge& transitions = TransitionsOf(*Gauge());
    if (field == F::HVConstraint)
    {
        transitions.SetHVConstraint(m_hvConstraint->GetValue());
        Sheet().Marks().Set(M::HVConstraint);
    }
    else
    {
        transitions.SetRectangularSamplingArea(m_rectangularSamplingArea->GetValue());
        Sheet().Marks().Set(M::RectangularSamplingArea);
    }
    Remeasure(false);
}

void GaugeMeasurementPage::OnEdgeBox(int edge)
{
    if (IsUpdating() || !Gauge())
        return;
    // A wedge keeps at least one of its arcs, r or R.
    if (Gauge()->GetType() == EShapeType_WedgeGauge && (edge == EWedgeGauge::Edge_r || edge == EWedgeGauge::Edge_R) &&
        !m_edgeBoxes[EWedgeGauge::Edge_r]->GetValue() && !m_edgeBoxes[EWedgeGauge::Edge_R]->GetValue())
    {
        m_edgeBoxes[edge]->SetValue(true);
        return;
    }
    ApplyActiveEdges();
}

void GaugeMeasurementPage::ApplyActiveEdges()
{
    m_activeEdges.clear();
    uint32_t mask = 0;
    for (size_t edge = 0; edge < m_edgeBoxes.size(); ++edge)
        if (m_edgeBoxes[edge]->GetValue())
        {
            const GaugeEdgeBox& box = Description().edges[edge];
            m_activeEdges += (m_activeEdges.empty() ? "" : " | ") + std::string(box.handleName);
            mask |= box.bit;
        }
    const bool applied = EditWithinBounds(
        [&] {
            if (auto* wedge = dynamic_cast<EWedgeGauge*>(Gauge()))
                wedge->SetActiveEdges(mask);
            else
                dynamic_cast<ERectangleGauge&>(*Gauge()).SetActiveEdges(mask);
        },
        [this] { ReadGaugeSettings(); });
    if (!applied)
        return;
    Sheet().Marks().Set(M::ActiveEdges);
    Remeasure(false);
}

int GaugeMeasurementPage::GetSampleIndex() const
{
    if (!m_sampleIndex || IsIncompleteNumber(m_sampleIndex->Edit()))
        return 0;
    // The count may have shrunk since the range was last given to the edit.
    const FittingGauge* fitting = Gauge() ? FittingOf(*Gauge()) : nullptr;
    const int last = fitting ? std::max(fitting->GetNumSamples() - 1, 0) : 0;
    return std::clamp(m_sampleIndex->GetValue(), 0, last);
}

void GaugeMeasurementPage::ClearResults()
{
    for (NumberField* result :
         std::initializer_list<NumberField*>{m_resultX, m_resultY, m_resultAmplitude, m_resultArea})
        result->Clear();
}

void GaugeMeasurementPage::ShowResult(const EPoint& point, int amplitude, int area)
{
    m_resultX->SetValue(kShortestForm, point.X);
    m_resultY->SetValue(kShortestForm, point.Y);
    m_resultAmplitude->SetValue(amplitude);
    m_resultArea->SetValue(area);
}

void GaugeMeasurementPage::GetSelectedSample(int index, EPoint& point, EPeak& peak) const
{
    const FittingGauge& fitting = *FittingOf(*Gauge());
    int edge = 0;
    for (; edge < fitting.GetNumEdges() - 1 && index >= fitting.GetNumEdgeSamples(edge); ++edge)
        index -= fitting.GetNumEdgeSamples(edge);
    fitting.GetEdgeSample(edge, point, index);
    fitting.GetEdgeSamplePeak(edge, peak, index);
}

void GaugeMeasurementPage::UpdateResults()
{
    EShape* gauge = Gauge();
    if (!gauge)
        return;
    if (!Description().fitting)
    {
        auto& point = dynamic_cast<EPointGauge&>(*gauge);
        if (!ShowsOneResult(point.GetTransitionChoice()))
            return ClearResults();
        // A gauge that found no transition has nothing to show: no message, which a drag would repeat at each move.
        if (!point.HasValidPoint())
            return ClearResults();
        try
        {
            const EPeak peak = point.GetMeasuredPeak();
            ShowResult(point.GetMeasuredPoint(), peak.amplitude, peak.area);
        }
        catch (const EException& failure)
        {
            Sheet().ShowError(failure.What());
        }
        return;
    }

    const PkvEGaugeDlg& dialog = Sheet().Dialog();
    if (!dialog.IsPathChecked() && !dialog.IsPointChecked())
    {
        m_sampleIndex->Enable(false);
        return ClearResults();
    }
    const FittingGauge& fitting = *FittingOf(*gauge);
    try
    {
        EPoint point;
        EPeak peak;
        const int index = GetSampleIndex();
        if (Description().HasEdges())
            GetSelectedSample(index, point, peak);
        else
        {
            fitting.GetEdgeSample(0, point, index);
            peak = fitting.GetTransition().GetMeasuredPeak();
        }
        ShowResult(point, peak.amplitude, peak.area);
    }
    catch (const EException& failure)
    {
        if (failure.GetError() == EError_NoValidTransitionPoint)
            ShowResult({}, 0, 0);
        else
            Sheet().ShowError(failure.What());
    }
    m_sampleIndex->Enable(true);
    m_sampleIndex->SetRange(0, std::max(fitting.GetNumSamples() - 1, 0));
}

} // namespace Veltrane::TalvekStudio

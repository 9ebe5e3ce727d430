#include "controls/Controls.h"
#include "gauging/ELineGauge.h"
#include "gauging/ERectangleGauge.h"
#include "tools/gauging/gauges/GaugePages.h"

#include <wx/checkbox.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;
using F = GaugeField;
using M = ChangeMark;

GaugeFittingPage::GaugeFittingPage(ToolFrame& frame, PkvEGaugeSheet& sheet) : GaugePage(frame, sheet, "Fitting")
{
    m_samplingStep = new CFloatEdit(this, {.columns = 10});
    // Steps of 0.1, shown with up to four decimals.
    m_threshold = new CFloatEdit(this, {.maximum = 32767, .decimals = 4, .spin = true, .step = 1000});
    m_passes = new CNumberEdit(this, {.spin = true});
    m_averageDistance = new CFloatEdit(this, {.readOnly = true, .columns = 10});
    OnFieldChange(m_samplingStep, [this] { OnSamplingStep(); });
    OnFieldChange(m_threshold, [this] { OnThreshold(); });
    OnFieldChange(m_passes, [this] { OnPasses(); });

    std::vector<Item> contents = {
        Table({{"Sampling Step", m_samplingStep}}),
        Group("Outliers Filtering", {Table({{"Threshold", m_threshold}, {"Passes", m_passes}})}),
        Table({{"Average distance", m_averageDistance}}),
    };
    if (const char* label = Description().knownAngleLabel)
    {
        m_knownAngle = CheckBox(this, label, false, [this] { OnKnownAngle(); });
        contents.emplace_back(m_knownAngle);
    }
    LayOut(this, Column(contents));
    UpdateControls();
}

FittingGauge* GaugeFittingPage::Fitting() const
{
    return Gauge() ? FittingOf(*Gauge()) : nullptr;
}

void GaugeFittingPage::UpdateControls()
{
    const FittingGauge* fitting = Fitting();
    if (!fitting)
        return;
    const UpdatingPelk updating(*this);
    m_passes->SetValue(static_cast<int>(fitting->GetNumFilteringPasses()));
    m_threshold->SetValue(kShortestForm, fitting->GetFilteringThreshold());
    m_samplingStep->SetValue(kShortestForm, fitting->GetSamplingStep());
    if (m_knownAngle)
    {
        if (const auto* line = dynamic_cast<const ELineGauge*>(fitting))
            m_knownAngle->SetValue(line->GetKnownAngle());
        else if (const auto* rectangle = dynamic_cast<const ERectangleGauge*>(fitting))
            m_knownAngle->SetValue(rectangle->GetKnownAngle());
    }
    m_averageDistance->SetValue(kShortestForm, fitting->GetAverageDistance());
}

float GaugeFittingPage::Float(GaugeField field) const
{
    if (field == F::SamplingStep)
        return m_samplingStep->GetValue();
    return field == F::FilteringThreshold ? m_threshold->GetValue() : 0;
}

int GaugeFittingPage::Integer(GaugeField field) const
{
    return field == F::Passes ? m_passes->GetValue() : 0;
}

bool GaugeFittingPage::Flag(GaugeField field) const
{
    return field == F::KnownAngle && m_knownAngle && m_knownAngle->GetValue();
}

void GaugeFittingPage::OnSamplingStep()
{
    FittingGauge* fitting = Fitting();
    if (IsUpdating() || !fitting || IsIncompleteNumber(m_samplingStep->Edit()))
        return;
    // The gauge takes any step; one that leaves too many positions is refused, and the field shows the step kept.
    const auto showKept = [&] {
        const UpdatingPelk updating(*this);
        m_samplingStep->SetValue(kShortestForm, fitting->GetSamplingStep());
    };
    if (!EditWithinBounds([&] { fitting->SetSamplingStep(m_samplingStep->GetValue()); }, showKept))
        return;
    Sheet().AcceptGeometry();
    Sheet().Marks().Set(M::SamplingStep);
    Remeasure(true);
}

void GaugeFittingPage::OnThreshold()
{
    FittingGauge* fitting = Fitting();
    if (IsUpdating() || !fitting || IsIncompleteNumber(m_threshold->Edit()))
        return;
    fitting->SetFilteringThreshold(m_threshold->GetValue());
    Sheet().Marks().Set(M::FilteringThreshold);
    Remeasure(true);
}

void GaugeFittingPage::OnPasses()
{
    FittingGauge* fitting = Fitting();
    if (IsUpdating() || !fitting || IsIncompleteNumber(m_passes->Edit()))
        return;
    fitting->SetNumFilteringPasses(static_cast<uint32_t>(m_passes->GetValue()));
    Sheet().Marks().Set(M::Passes);
    Remeasure(false);
}

void GaugeFittingPage::OnKnownAngle()
{
    FittingGauge* fitting = Fitting();
    if (IsUpdating() || !fitting)
        return;
    if (auto* line = dynamic_cast<ELineGauge*>(fitting))
        line->SetKnownAngle(m_knownAngle->GetValue());
    else if (auto* rectangle = dynamic_cast<ERectangleGauge*>(fitting))
        rectangle->SetKnownAngle(m_knownAngle->GetValue());
    Sheet().Marks().Set(M::KnownAngle);
    Remeasure(false);
}

} // namespace Veltrane::TalvekStudio

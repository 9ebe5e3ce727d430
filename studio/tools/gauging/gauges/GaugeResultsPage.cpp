#include "gauging/EPointGauge.h"
#include "tools/gauging/gauges/GaugePages.h"

#include <wx/listctrl.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;

GaugeResultsPage::GaugeResultsPage(ToolFrame& frame, PkvEGaugeSheet& sheet) : GaugePage(frame, sheet, "Results")
{
    if (!Description().fitting)
    {
        m_list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(320, 160)),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_THEME);
        for (const char* header : {"Center X", "Center Y", "Amplitude", "Area"})
        {
            const int column = m_list->GetColumnCount();
            m_list->InsertColumn(column, header, wxLIST_FORMAT_CENTRE);
            m_list->SetColumnWidth(column, GetTextExtent(header).x + FromDIP(15) * 2);
        }
        m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) { OnRowSelected(event.GetIndex()); });
        LayOut(this, Column({Grow(m_list)}));
        SetTitle("Results (0)");
        return;
    }

    m_samples = new CNumberEdit(this, {.readOnly = true});
    m_validSamples = new CNumberEdit(this, {.readOnly = true});
    std::vector<std::vector<Item>> rows = {{"Samples", m_samples}, {"Valid Samples", m_validSamples}};
    for (const GaugeResultRow& row : Description().results)
    {
        m_values.push_back(new CFloatEdit(this, {.readOnly = true, .columns = 10}));
        rows.push_back({row.label, m_values.back()});
    }
    LayOut(this, Column({Table(rows)}));
}

void GaugeResultsPage::FillResults()
{
    if (Gauge())
        m_list ? FillPointResults() : FillShapeResults();
}

void GaugeResultsPage::FillPointResults()
{
    const auto& gauge = dynamic_cast<const EPointGauge&>(*Gauge());
    const int count = gauge.GetNumMeasuredPoints();
    const bool all = gauge.GetTransitionChoice() == ETransitionChoice_All;
    SetTitle(all ? wxString::Format("Results (%d)", count) : wxString("Results"));
    const UpdatingPelk updating(*this);

    m_list->DeleteAllItems();
    std::vector<int> rows;
    if (all)
        for (int index = 0; index < count; ++index)
            rows.push_back(index);
    else if (gauge.HasValidPoint())
        rows.push_back(ETransition::kSelected);
    for (const int index : rows)
    {
        const EPoint point = gauge.GetMeasuredPoint(index);
        const EPeak peak = gauge.GetMeasuredPeak(index);
        const long row = m_list->InsertItem(m_list->GetItemCount(), wxString::Format("%g", point.X));
        m_list->SetItem(row, 1, wxString::Format("%g", point.Y));
        m_list->SetItem(row, 2, wxString::Format("%d", peak.amplitude));
        m_list->SetItem(row, 3, wxString::Format("%d", peak.area));
    }

    const GaugeMeasurementPage& measurement = Sheet().MeasurementPage();
    if (measurement.IsIndexEnabled())
        if (const int selected = measurement.GetTransitionIndex(); selected >= 0 && selected < m_list->GetItemCount())
            m_list->SetItemState(selected, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void GaugeResultsPage::OnRowSelected(long row)
{
    // Only a click selects; a row that FillResults selects tells the Measurement page what it already shows.
    if (IsUpdating() || row < 0)
        return;
    Sheet().MeasurementPage().EnterTransitionIndex(static_cast<int>(row));
}

void GaugeResultsPage::FillShapeResults()
{
    const EShape& gauge = *Gauge();
    const FittingGauge& fitting = *FittingOf(gauge);
    m_samples->SetValue(fitting.GetNumSamples());
    m_validSamples->SetValue(fitting.GetNumValidSamples());
    for (size_t row = 0; row < m_values.size(); ++row)
        m_values[row]->SetValue(kShortestForm, Description().results[row].read(gauge));
}

} // namespace Veltrane::TalvekStudio

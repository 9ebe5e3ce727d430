#include "controls/Controls.h"
#include "core/EException.h"
#include "tools/gauging/gauges/GaugePages.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/scopeguard.h>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;
using namespace Ui;
using F = GaugeField;

namespace
{

const char* LabelOf(GaugeField field)
{
    switch (field)
    {
    case F::Tolerance: return "Tolerance";
    case F::Angle: return "Angle";
    case F::Length: return "Length";
    case F::Diameter: return "Diameter";
    case F::Amplitude: return "Amplitude";
    case F::Breadth: return "Breadth";
    case F::SizeX: return "Size X";
    case F::SizeY: return "Size Y";
    case F::FullCircle: return "Full Circle";
    case F::FullBreadth: return "Full Breadth";
    default: return "";
    }
}

/// The cells before a field's edit: the centre's axes have a column of their own, so that X and Y stand one above the
/// other beside the single word "Center".
std::vector<Item> LabelCells(GaugeField field)
{
    switch (field)
    {
    case F::CenterX: return {"Center", "X"};
    case F::CenterY: return {{}, "Y"};
    default: return {LabelOf(field), {}};
    }
}

bool IsBox(GaugeField field)
{
    return field == F::FullCircle || field == F::FullBreadth;
}

} // namespace

GaugePage::GaugePage(ToolFrame& frame, PkvEGaugeSheet& sheet, const wxString& title)
    : ToolPage(frame, title), m_sheet(sheet)
{
}

void GaugePage::Remeasure(bool keepPosition) const
{
    m_sheet.MeasureAndRefresh(keepPosition ? 1 : 0);
    m_sheet.RedrawCalibrationImage();
}

bool GaugePage::EditWithinBounds(const std::function<void()>& edit, const std::function<void()>& showKept) const
{
    EShape& gauge = *Gauge();
    const KeptGaugeSettings kept(gauge);
    edit();
    try
    {
        TransitionsOf(gauge).CheckWorkload();
        return true;
    }
    catch (const EException& failure)
    {
        kept.Restore();
        if (Refuse(failure.What()))
            showKept();
        return false;
    }
}

void GaugePage::OnFieldChange(NumberField* field, std::function<void()> handler)
{
    field->OnChange([this, field, handler = std::move(handler)] {
        wxON_BLOCK_EXIT_SET(m_changing, nullptr);
        m_changing = field;
        handler();
    });
}

bool GaugePage::Refuse(const std::string& reason) const
{
    if (m_changing && m_changing->IsReportingKeystroke())
    {
        m_changing->RefuseAtCommit();
        return false;
    }
    m_sheet.ShowError(reason);
    return true;
}

GaugePositionPage::GaugePositionPage(ToolFrame& frame, PkvEGaugeSheet& sheet) : GaugePage(frame, sheet, "Position")
{
    std::vector<std::vector<Item>> rows;
    std::vector<Item> boxes;
    for (const GaugeField field : Description().position)
    {
        if (IsBox(field))
        {
            auto* box = CheckBox(this, LabelOf(field), false, [this, field] { OnBoxClicked(field); });
            m_boxes[field] = box;
            boxes.emplace_back(box);
            continue;
        }
        auto* edit = new CFloatEdit(this, {.columns = 10});
        OnFieldChange(edit, [this, field] { OnEdited(field); });
        m_edits[field] = edit;
        rows.push_back(LabelCells(field));
        rows.back().emplace_back(edit);
    }
    // Breadth is always given with the diameter: a wedge keeps only its larger circle when this box hides.
    if (const auto fullBreadth = m_boxes.find(F::FullBreadth); fullBreadth != m_boxes.end())
    {
        fullBreadth->second->Hide();
        fullBreadth->second->Disable();
    }

    m_dragable = CheckBox(this, "Dragable", true, [this] { OnBehavior(); });
    m_rotatable = CheckBox(this, "Rotatable", true, [this] { OnBehavior(); });
    m_resizable = CheckBox(this, "Resizable", true, [this] { OnBehavior(); });
    m_labeled = CheckBox(this, "Labeled", false, [this] { OnBehavior(); });
    m_active = CheckBox(this, "Active", true, [this] { OnActive(); });
    m_standard = new wxRadioButton(this, wxID_ANY, "Standard", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_edges = new wxRadioButton(this, wxID_ANY, "Edges");
    m_standard->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnBehavior(); });
    m_edges->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnBehavior(); });

    std::vector<Item> position = {Table(rows)};
    position.insert(position.end(), boxes.begin(), boxes.end());
    LayOut(this, Row({Group("Position", position),
                      Column({Group("Interactivity", {m_dragable, m_rotatable, m_resizable, m_labeled, m_active}),
                              Group("Handles", {m_standard, m_edges})})}));
}

CFloatEdit* GaugePositionPage::Edit(GaugeField field) const
{
    const auto edit = m_edits.find(field);
    return edit != m_edits.end() ? edit->second : nullptr;
}

float GaugePositionPage::Float(GaugeField field) const
{
    const CFloatEdit* edit = Edit(field);
    return edit ? edit->GetValue() : 0;
}

bool GaugePositionPage::Flag(GaugeField field) const
{
    const auto box = m_boxes.find(field);
    return box != m_boxes.end() && box->second->GetValue();
}

bool GaugePositionPage::IsComplete(GaugeField field) const
{
    const CFloatEdit* edit = Edit(field);
    return !edit || !IsIncompleteNumber(edit->Edit());
}

void GaugePositionPage::UpdateControls()
{
    const EShape* gauge = Gauge();
    if (!gauge)
        return;
    const UpdatingPelk updating(*this);
    for (const GaugeField field : Description().position)
    {
        const float value = Description().read(*gauge, field);
        if (CFloatEdit* edit = Edit(field))
            edit->SetValue(kShortestForm, value);
        else
            m_boxes.at(field)->SetValue(value != 0);
    }
    m_active->SetValue(gauge->IsActive());
    m_dragable->SetValue(gauge->IsDragable());
    m_labeled->SetValue(gauge->IsLabeled());
    m_resizable->SetValue(gauge->IsResizable());
    m_rotatable->SetValue(gauge->IsRotatable());
    (gauge->GetDraggingMode() == EDraggingMode_Standard ? m_standard : m_edges)->SetValue(true);
}

void GaugePositionPage::EnableInteractivity(bool enable)
{
    m_dragable->Enable(enable);
    m_resizable->Enable(enable);
    m_rotatable->Enable(enable);
}

void GaugePositionPage::OnEdited(GaugeField field)
{
    for (const PositionRule& rule : Description().rules)
        if (std::ranges::count(rule.triggers, field))
            Apply(rule);
}

void GaugePositionPage::OnBoxClicked(GaugeField field)
{
    OnEdited(field);
}

void GaugePositionPage::Apply(const PositionRule& rule)
{
    EShape* gauge = Gauge();
    if (IsUpdating() || !gauge)
        return;
    if (rule.blockedBy != F::SampleIndex && Flag(rule.blockedBy))
    {
        // The two boxes exclude each other: the one clicked goes back.
        for (const GaugeField trigger : rule.triggers)
            if (const auto box = m_boxes.find(trigger); box != m_boxes.end())
                box->second->SetValue(false);
        return;
    }
    if (!std::ranges::all_of(rule.needs, [this](GaugeField field) { return IsComplete(field); }))
        return;
    try
    {
        if (!EditWithinBounds([&] { rule.apply(*gauge, Sheet()); }, [&] { ShowKeptValues(rule); }))
            return;
    }
    catch (const EException& failure)
    {
        // The gauge refused the value before taking it; the field keeps it, and the rules that read it refuse too.
        Refuse(failure.What());
        return;
    }
    Sheet().AcceptGeometry();
    Sheet().Marks().Set(rule.mark);
    Remeasure(rule.keepPosition);
}

void GaugePositionPage::ShowKeptValues(const PositionRule& rule)
{
    // What Execute records is read from the fields, so they must not keep a value that the gauge refused.
    const UpdatingPelk updating(*this);
    for (const GaugeField field : rule.triggers)
        if (CFloatEdit* edit = Edit(field))
            edit->SetValue(kShortestForm, Description().read(*Gauge(), field));
        else
            m_boxes.at(field)->SetValue(Description().read(*Gauge(), field) != 0);
}

void GaugePositionPage::OnBehavior()
{
    EShape* gauge = Gauge();
    if (!gauge)
        return;
    gauge->SetDragable(m_dragable->GetValue());
    gauge->SetRotatable(m_rotatable->GetValue());
    gauge->SetResizable(m_resizable->GetValue());
    gauge->SetLabeled(m_labeled->GetValue());
    gauge->SetDraggingMode(m_edges->GetValue() ? EDraggingMode_Edges : EDraggingMode_Standard);
    Sheet().RedrawCalibrationImage();
}

void GaugePositionPage::OnActive()
{
    if (EShape* gauge = Gauge())
    {
        gauge->SetActiveAlone(m_active->GetValue());
        Remeasure(false);
    }
}

} // namespace Veltrane::TalvekStudio

#include "Widgets/controls/ControlPanel.h"

#include "Widgets/controls/OperationButtons.h"
#include "Widgets/controls/WindowHelpers.h"

#include <wx/gbsizer.h>
#include <wx/statbox.h>

#include <algorithm>

namespace Veltrane::AbxVeraZizovi::Widgets
{

namespace
{

bool IsHidden(const VariableDesc& variable)
{
    return variable.Presentation == PresentationKind::Hidden;
}

/// A variable without a control keeps an empty row, unless it is hidden.
void AddRows(const ControlSite& site, const VarGroupDesc& group, const std::string& qualifier, wxGridBagSizer& grid,
             int& row)
{
    for (const VariableDesc& variable : group.Variables)
        if (!IsHidden(variable))
            AddVariableRow(site, variable, {variable.Name, qualifier}, grid, row++, group.Margin);
}

} // namespace

ControlPanel::ControlPanel(wxWindow* parent, bool centred, bool vertical)
    : wxPanel(parent), m_side(new wxBoxSizer(vertical ? wxVERTICAL : wxHORIZONTAL)), m_grid(new wxGridBagSizer)
{
    m_grid->SetEmptyCellSize(FromDIP(wxSize(10, 20)));
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    content->Add(m_side, wxSizerFlags().Expand());
    content->Add(m_grid, wxSizerFlags(1).Expand());
    SetSizer(new wxBoxSizer(wxVERTICAL));
    GetSizer()->Add(content, centred ? wxSizerFlags(1).CenterHorizontal() : wxSizerFlags(1));
}

void ControlPanel::BuildFromCategory(IGenericHandler& handler, const CategoryDesc& category)
{
    BuildFromGroups(handler, category.GetVarGroups(), category.GetName());
    AddOperationButtons(handler, category);
}

void ControlPanel::AddOperationButtons(IGenericHandler& handler, const CategoryDesc& category)
{
    if (!category.GetOperations().empty())
        GetSizer()->Add(CreateOperationButtons(this, handler, *this, category.GetOperations(), category.GetName()),
                        wxSizerFlags().Expand());
}

void ControlPanel::BuildFromGroups(IGenericHandler& handler, const VarGroups& groups, const std::string& qualifier)
{
    for (const VarGroupDesc& group : groups)
        AddGroup(handler, group, qualifier);
    AlignBoxedLabels();
}

void ControlPanel::AddGroup(IGenericHandler& handler, const VarGroupDesc& group, const std::string& qualifier)
{
    const ControlSite site{this, handler, *this, m_controls};
    const int border = FromDIP(kControlBorder);
    if (group.Boxed && group.Stacked)
        m_side->Add(CreateBox(handler, group, qualifier), 0, wxEXPAND | wxALL, border);
    else if (group.Boxed)
    {
        wxSizer* box = CreateBox(handler, group, qualifier);
        m_boxGrids.push_back(dynamic_cast<wxGridBagSizer*>(box->GetItem(size_t(0))->GetSizer()));
        m_grid->Add(box, {m_row++, 0}, {1, 2}, wxEXPAND | (group.Margin ? wxALL : wxTOP | wxBOTTOM), border);
    }
    else if (!group.Stacked)
        AddRows(site, group, qualifier, *m_grid, m_row);
    else
        for (const VariableDesc& variable : group.Variables)
            AddVariableAlone(site, variable, {variable.Name, qualifier});
}

void ControlPanel::AddVariableAlone(const ControlSite& site, const VariableDesc& variable, const PropertyKey& key)
{
    if (wxWindow* control = CreateControl(site, variable, key))
        m_side->Add(control, 0, wxEXPAND | wxALL, FromDIP(kControlBorder));
}

wxSizer* ControlPanel::CreateBox(IGenericHandler& handler, const VarGroupDesc& group, const std::string& qualifier)
{
    auto box = std::make_unique<wxStaticBoxSizer>(wxVERTICAL, this, Translate(group.Title));
    auto* grid = new wxGridBagSizer;
    grid->SetEmptyCellSize(FromDIP(wxSize(5, 5)));
    box->Add(grid, wxSizerFlags(1).Expand());
    int row = 0;
    AddRows({box->GetStaticBox(), handler, *this, m_controls}, group, qualifier, *grid, row);
    return box.release();
}

void ControlPanel::AlignBoxedLabels()
{
    // The labels are the single cells of the first column; a control that spans the row does not count.
    const auto labels = [](wxGridBagSizer& grid) {
        std::vector<wxGBSizerItem*> items;
        for (wxSizerItem* item : grid.GetChildren())
            if (auto* cell = static_cast<wxGBSizerItem*>(item);
                cell->GetPos().GetCol() == 0 && cell->GetSpan().GetColspan() == 1 && cell->IsWindow())
                items.push_back(cell);
        return items;
    };
    int width = 0;
    for (wxGridBagSizer* grid : m_boxGrids)
        for (wxGBSizerItem* label : labels(*grid))
            width = std::max(width, label->CalcMin().x);
    for (wxGridBagSizer* grid : m_boxGrids)
        for (wxGBSizerItem* label : labels(*grid))
        {
            wxWindow* window = label->GetWindow();
            const int widened = window->GetEffectiveMinSize().x + width - label->CalcMin().x;
            window->SetMinSize({widened, window->GetMinSize().y});
        }
}

void ControlPanel::RefreshStates()
{
    for (IControl* control : m_controls)
        control->RefreshState();
}

void ControlPanel::UpdateAll()
{
    for (IControl* control : m_controls)
        control->UpdateFromHandler();
}

int ControlPanel::HandleRequest(RequestKind kind, const std::string& name, const std::string& key)
{
    switch (kind)
    {
    case RequestKind::Freeze: Freeze(); return 0;
    case RequestKind::Thaw: Thaw(); return 0;
    case RequestKind::SizeChanged: InvalidateBestSize(); [[fallthrough]];
    default: return RequestHandler::HandleRequest(kind, name, key);
    }
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

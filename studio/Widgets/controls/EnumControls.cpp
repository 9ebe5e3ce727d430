#include "Widgets/controls/EnumControls.h"

#include "Widgets/controls/ControlPanel.h"
#include "Widgets/controls/TextAndButton.h"
#include "Widgets/controls/WindowHelpers.h"

#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

namespace Veltrane::AbxVeraZizovi::Widgets
{

namespace
{

wxSizerFlags Spaced(const wxWindow* window, int sides = wxALL)
{
    return wxSizerFlags().Border(sides, window->FromDIP(kControlBorder));
}

/// A label and a drop-down list, above a line.
wxSizer* LayOutChoice(wxWindow* parent, const wxString& label, wxChoice* choice)
{
    choice->SetName(label);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, label), Spaced(parent).CenterVertical());
    row->Add(choice, Spaced(parent).Proportion(1));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, wxSizerFlags().Expand());
    column->Add(new wxStaticLine(parent), Spaced(parent).Expand());
    return column;
}

} // namespace

std::string EnumControlBase::ReadValueName() const
{
    const PropertyValue value = Read();
    if (Variable().ValueType == ValueKind::StringEnum)
        return value.text;
    const EnumDesc& enumeration = *Variable().Enum;
    return enumeration.Values.contains(value.integer) ? enumeration.GetValueName(value.integer) : std::string();
}

bool EnumControlBase::WriteValueName(const std::string& name)
{
    return Variable().ValueType == ValueKind::StringEnum ? Write(name) : Write(Variable().Enum->GetValue(name));
}

void EnumCombo::ConnectEvents()
{
    StringList names;
    for (const auto& [value, name] : Variable().Enum->Values)
        names.push_back(name);
    std::ranges::sort(names);
    FillNames(*this, names);
    FitToItems(*this);
    SelectName(*this, Variable().Enum->GetValueName(Variable().Enum->Default));

    wxChoice::Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ApplyToHandler(); });
    EnableWithProperty(this);
}

bool EnumCombo::ApplyToHandler()
{
    return WriteValueName(GetChosenName(*this));
}

bool EnumCombo::UpdateFromHandler()
{
    return TrySilently([this] {
        if (!SelectName(*this, ReadValueName()))
            ApplyToHandler();
    });
}

void EnumPanel::ConnectEvents()
{
    const EnumPages* pages = Variable().GetPages();
    if (!pages)
        return;
    StringList names;
    for (const auto& [name, groups] : *pages)
        names.push_back(name);

    SetSizer(new wxBoxSizer(wxVERTICAL));
    GetSizer()->Add(CreateSelector(names), wxSizerFlags().Expand());
    TrySilently([this] { SetSelectedName(ReadValueName()); });
    GetSizer()->Add(BuildPages(*pages), wxSizerFlags().Expand());
    ShowSelectedPage();
}

wxSizer* EnumPanel::BuildPages(const EnumPages& pages)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    wxSize largest;
    for (const auto& [name, groups] : pages)
    {
        auto* page = m_pages[name] = new ControlPanel(this, groups.front().Margin, true);
        page->SetDelegate(this);
        page->BuildFromGroups(Handler(), groups, Key().Qualifier);
        sizer->Add(page, wxSizerFlags().Expand());
        largest.IncTo(page->GetEffectiveMinSize());
    }
    sizer->SetMinSize(largest);
    return sizer;
}

ControlPanel* EnumPanel::SelectedPage() const
{
    const auto page = m_pages.empty() ? m_pages.end() : m_pages.find(GetSelectedName());
    return page == m_pages.end() ? nullptr : page->second;
}

void EnumPanel::ShowSelectedPage()
{
    const WindowFreezerHandler freezer(*this);
    ControlPanel* selected = SelectedPage();
    for (const auto& [name, page] : m_pages)
        page->Show(page == selected);
    Layout();
    HandleRequest(RequestKind::SizeChanged);
    if (selected)
    {
        selected->RefreshStates(); // a hidden page has missed the refreshes, such as that for a new source
        selected->UpdateAll();
    }
}

bool EnumPanel::ApplyToHandler()
{
    if (!WriteValueName(GetSelectedName()))
        return false;
    ShowSelectedPage();
    return true;
}

bool EnumPanel::UpdateFromHandler()
{
    return !m_pages.empty() && TrySilently([this] {
        if (const std::string name = ReadValueName(); name != GetSelectedName())
        {
            SetSelectedName(name);
            ShowSelectedPage();
        }
        else if (ControlPanel* page = SelectedPage())
            page->UpdateAll();
    });
}

bool EnumPanel::RefreshState()
{
    if (ControlPanel* page = SelectedPage())
        page->RefreshStates();
    return !m_pages.empty();
}

wxSizer* EnumChoiceBook::CreateSelector(const StringList& names)
{
    m_choice = new wxChoice(this, wxID_ANY);
    FillNames(*m_choice, names);
    FitToItems(*m_choice);
    m_choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ApplyToHandler(); });
    EnableWithProperty(m_choice);
    return LayOutChoice(this, LabelText(), m_choice);
}

std::string EnumChoiceBook::GetSelectedName() const
{
    return GetChosenName(*m_choice);
}

void EnumChoiceBook::SetSelectedName(const std::string& name)
{
    if (!SelectName(*m_choice, name))
        m_choice->SetSelection(wxNOT_FOUND);
}

wxSizer* EnumRadioBook::CreateSelector(const StringList& names)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, LabelText()), Spaced(this, wxALL & ~wxLEFT).CenterVertical());
    for (const std::string& name : names)
    {
        auto* button = new wxRadioButton(this, wxID_ANY, Translate(name), wxDefaultPosition, wxDefaultSize,
                                         m_buttons.empty() ? wxRB_GROUP : 0);
        button->Bind(wxEVT_RADIOBUTTON, [this, name](wxCommandEvent&) {
            m_selected = name;
            ApplyToHandler();
        });
        EnableWithProperty(button);
        row->Add(button, Spaced(this).CenterVertical());
        m_buttons[name] = button;
    }
    return row;
}

void EnumRadioBook::SetSelectedName(const std::string& name)
{
    m_selected = name;
    if (m_buttons.contains(name))
        m_buttons[name]->SetValue(true);
}

void TriggerEnumControl::ConnectEvents()
{
    m_choice = new wxChoice(this, wxID_ANY);
    FillEnumNames(*m_choice, *Variable().Enum);
    FitToItems(*m_choice);
    SelectName(*m_choice, Variable().Enum->GetValueName(Variable().Enum->Default));
    m_choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ApplyToHandler(); });
    EnableWithProperty(this);

    m_grid = new wxGridBagSizer;
    SetSizer(new wxBoxSizer(wxVERTICAL));
    GetSizer()->Add(LayOutChoice(this, LabelText(), m_choice), wxSizerFlags().Expand());
    GetSizer()->Add(m_grid, wxSizerFlags(1).Expand());
}

bool TriggerEnumControl::ApplyToHandler()
{
    const std::string name = GetChosenName(*m_choice);
    if (name != m_currentName)
        DropSubControls(); // the write deletes their handler, and may notify before it returns
    return WriteValueName(name) && UpdateFromHandler();
}

bool TriggerEnumControl::Synchronize(bool (IControl::*update)())
{
    return TrySilently([&] {
        const std::string name = ReadValueName();
        if (!SelectName(*m_choice, name))
            WriteValueName(GetChosenName(*m_choice));
        if (GetChosenName(*m_choice) != m_currentName)
            RebuildSubControls();
        for (IControl* control : m_subControls)
            (control->*update)();
    });
}

void TriggerEnumControl::DropSubControls()
{
    if (!m_subControls.empty())
        for (const char* dialog : kSelectionDialogs)
            HandleRequest(RequestKind::CloseWindow, dialog);
    m_currentName.clear();
    m_subControls.clear();
    m_grid->Clear(true);
}

void TriggerEnumControl::RebuildSubControls()
{
    const WindowFreezerHandler freezer(*this);
    DropSubControls();
    m_currentName = GetChosenName(*m_choice);
    if (IGenericHandler* subHandler = Handler().GetSubHandler(Key().Name))
        AddSubControls(*subHandler);
    InvalidateBestSize();
    HandleRequest(RequestKind::SizeChanged);
    Layout();
}

void TriggerEnumControl::AddSubControls(IGenericHandler& subHandler)
{
    const ControlSite site{this, subHandler, *this, m_subControls};
    int row = 0;
    for (const VariableDesc& variable : DescribeTool(subHandler).GetCategories().at(0).GetVarGroups().at(0).Variables)
        if (AddVariableRow(site, variable, variable.Name, *m_grid, row, true))
            ++row;
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

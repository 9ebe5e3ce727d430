#include "tools/matching/SettingsForm.h"

#include "controls/Controls.h"
#include "core/EException.h"
#include "core/Zarn.h"
#include "platform/Prompts.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ambrix;

namespace
{

wxString AngleUnitText()
{
    return "(" + wxString::FromUTF8(Zarn::GetAngleUnitName()) + ")";
}

} // namespace

SettingsForm::SettingsForm(wxWindow* parent, ObjectHandlerBase& handler, std::vector<SettingRow> rows)
    : m_parent(parent), m_handler(handler)
{
    for (SettingRow& row : rows)
    {
        Control control{std::move(row)};
        const SettingRow& described = control.row;
        const size_t index = m_controls.size();
        const auto apply = [this, index] { Apply(m_controls.at(index)); };
        switch (described.kind)
        {
        case SettingKind::Float:
        case SettingKind::Angle:
        case SettingKind::UInt:
        case SettingKind::Int: {
            NumberField* field = described.kind == SettingKind::Float || described.kind == SettingKind::Angle
                                     ? static_cast<NumberField*>(new CFloatEdit(parent, described.format))
                                     : new CNumberEdit(parent, described.format);
            field->SetName(described.label);
            field->SetForm(this);
            field->OnCommit(apply);
            control.window = field;
            break;
        }
        case SettingKind::Bool: control.window = Ui::CheckBox(parent, described.label, false, apply); break;
        case SettingKind::Enum: control.window = Ui::Choice(parent, described.choices, 0, apply); break;
        }
        control.window->SetToolTip(described.name);
        if (described.kind == SettingKind::Angle)
            control.unit = new wxStaticText(parent, wxID_ANY, AngleUnitText());
        m_controls.push_back(std::move(control));
    }
}

std::vector<Ui::Item> SettingsForm::Cells(const Control& control) const
{
    if (control.row.kind == SettingKind::Bool)
        return {{}, control.window};
    return {control.row.caption.empty() ? control.row.label : control.row.caption, control.window, control.unit};
}

Ui::Item SettingsForm::Layout(size_t perColumn) const
{
    std::vector<std::vector<Ui::Item>> rows;
    for (const Control& control : m_controls)
        if (control.row.joinsPrevious && !rows.empty())
            rows.back().insert(rows.back().end(), {control.window, control.unit});
        else
            rows.push_back(Cells(control));

    const size_t columns = std::max<size_t>((rows.size() + perColumn - 1) / std::max<size_t>(perColumn, 1), 1);
    const size_t perTable = (rows.size() + columns - 1) / columns;
    std::vector<Ui::Item> tables;
    for (size_t first = 0; first < rows.size(); first += perTable)
        tables.push_back(Ui::Table({rows.begin() + first, rows.begin() + std::min(first + perTable, rows.size())}));
    return Ui::Row(tables);
}

void SettingsForm::UpdateUnits()
{
    for (const Control& control : m_controls)
        if (control.unit)
            control.unit->SetLabel(AngleUnitText());
    if (!m_controls.empty())
        m_parent->Layout();
}

void SettingsForm::Apply(const Control& control)
{
    if (IsUpdating() || !IsFormInitialized() || !WriteIfChanged(control))
        return; // an edit that merely lost the focus, or a value that was refused
    RefreshForm();
    if (m_onApplied)
        m_onApplied(control.row.name);
}

// Enter in a field applies the whole form.
void SettingsForm::ApplyToHandler()
{
    for (const Control& control : m_controls)
        if (WriteIfChanged(control) && m_onApplied)
            m_onApplied(control.row.name);
}

bool SettingsForm::WriteIfChanged(const Control& control)
{
    try
    {
        if (!Differs(control))
            return false;
        Write(control);
        m_handler.MarkPropertyChanged(control.row.name);
        return true;
    }
    catch (const EException& failure)
    {
        ShowMessage({failure.What(), control.row.name, MessageIcon::Error});
        RefreshForm();
        return false;
    }
}

bool SettingsForm::Differs(const Control& control)
{
    const std::string& name = control.row.name;
    switch (control.row.kind)
    {
    case SettingKind::Float:
    case SettingKind::Angle: return static_cast<CFloatEdit*>(control.window)->GetValue() != m_handler.GetFloat(name);
    case SettingKind::UInt:
        return static_cast<CNumberEdit*>(control.window)->GetValue() != static_cast<int>(m_handler.GetUInt32(name));
    case SettingKind::Int: return static_cast<CNumberEdit*>(control.window)->GetValue() != m_handler.GetInt32(name);
    case SettingKind::Bool: return static_cast<wxCheckBox*>(control.window)->IsChecked() != m_handler.GetBool(name);
    case SettingKind::Enum:
        return GetComboSelectedText(*static_cast<wxChoice*>(control.window)) != m_handler.GetEnum(name, false);
    }
    return true;
}

void SettingsForm::Write(const Control& control)
{
    const std::string& name = control.row.name;
    switch (control.row.kind)
    {
    case SettingKind::Float:
    case SettingKind::Angle: m_handler.SetFloat(name, static_cast<CFloatEdit*>(control.window)->GetValue()); break;
    case SettingKind::UInt:
        m_handler.SetUInt32(name,
                            static_cast<unsigned>(std::max(static_cast<CNumberEdit*>(control.window)->GetValue(), 0)));
        break;
    case SettingKind::Int: m_handler.SetInt32(name, static_cast<CNumberEdit*>(control.window)->GetValue()); break;
    case SettingKind::Bool: m_handler.SetBool(name, static_cast<wxCheckBox*>(control.window)->IsChecked()); break;
    case SettingKind::Enum:
        m_handler.SetEnum(name, GetComboSelectedText(*static_cast<wxChoice*>(control.window)));
        break;
    }
}

void SettingsForm::Read(const Control& control)
{
    const std::string& name = control.row.name;
    switch (control.row.kind)
    {
    case SettingKind::Float:
    case SettingKind::Angle: static_cast<CFloatEdit*>(control.window)->SetValue(m_handler.GetFloat(name)); break;
    case SettingKind::UInt:
        static_cast<CNumberEdit*>(control.window)->SetValue(static_cast<int>(m_handler.GetUInt32(name)));
        break;
    case SettingKind::Int: static_cast<CNumberEdit*>(control.window)->SetValue(m_handler.GetInt32(name)); break;
    case SettingKind::Bool: static_cast<wxCheckBox*>(control.window)->SetValue(m_handler.GetBool(name)); break;
    case SettingKind::Enum:
        static_cast<wxChoice*>(control.window)->SetStringSelection(wxString::FromUTF8(m_handler.GetEnum(name, false)));
        break;
    }
}

void SettingsForm::UpdateFromHandler()
{
    for (const Control& control : m_controls)
        Read(control);
}

void SettingsForm::UpdateControlStates()
{
    for (const Control& control : m_controls)
        control.window->Enable(!m_isEnabled || m_isEnabled(control.row.name));
}

} // namespace Veltrane::TalvekStudio

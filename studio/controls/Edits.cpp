#include "controls/Edits.h"

#include "controls/NumberText.h"

#include <wx/settings.h>

#include <algorithm>
#include <utility>

namespace Veltrane::TalvekStudio
{

namespace
{

void SetText(wxWindow& window, const wxString& text)
{
    if (auto* edit = dynamic_cast<wxTextEntry*>(&window))
        edit->ChangeValue(text);
    else
        window.SetLabel(text);
}

bool ReplaceInteger(wxTextCtrl* edit, int value, int replacement)
{
    if (replacement == value)
        return false;
    SetWindowTextInt(edit, replacement);
    edit->SetInsertionPointEnd();
    return true;
}

} // namespace

CColorEdit::CColorEdit(wxWindow* parent, const wxString& text, long style, int columns)
    : wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style)
{
    SetWidthInColumns(this, columns);
    ApplyColors(IsEnabled());
}

wxColour CColorEdit::SetTextColor(const wxColour& color)
{
    const wxColour previous = std::exchange(m_textColor, color);
    ApplyColors(IsEnabled());
    return previous;
}

wxColour CColorEdit::SetBackgroundColor(const wxColour& color)
{
    const wxColour previous = std::exchange(m_backgroundColor, color);
    ApplyColors(IsEnabled());
    return previous;
}

void CColorEdit::SetColoredText(const wxColour& color, const wxString& text)
{
    SetTextColor(color);
    ChangeValue(text);
}

void CColorEdit::SetEditable(bool editable)
{
    wxTextCtrl::SetEditable(editable);
    ApplyColors(IsEnabled());
}

void CColorEdit::DoEnable(bool enable)
{
    wxTextCtrl::DoEnable(enable);
    ApplyColors(enable);
}

void CColorEdit::ApplyColors(bool enabled)
{
    const wxColour background = IsEditable() ? m_backgroundColor : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    SetForegroundColour(enabled ? m_textColor : wxNullColour);
    SetBackgroundColour(enabled ? background : wxNullColour);
}

CNoCarEdit::CNoCarEdit(wxWindow* parent, const wxString& text, int columns)
    : wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxTE_READONLY | wxTE_CENTRE)
{
    SetWidthInColumns(this, columns);
    SetCanFocus(false);
}

void SetWidthInColumns(wxTextCtrl* edit, int columns)
{
    if (columns > 0)
        edit->SetInitialSize({edit->GetSizeFromText(wxString('0', columns)).x, wxDefaultCoord});
}

bool ClampEditValue(int minimum, int maximum, wxTextCtrl* edit)
{
    const int value = ParseInteger(edit->GetValue()).value_or(0);
    return ReplaceInteger(edit, value, std::min(std::max(value, minimum), maximum));
}

bool ClampEditToByte(wxTextCtrl* edit)
{
    const int value = ParseInteger(edit->GetValue()).value_or(0);
    return ReplaceInteger(edit, value, value < 0 || value > UINT8_MAX ? UINT8_MAX : value);
}

// The formats are passed as strings: from a bare character pointer, the static analysis loses count of the toolkit's
// shared buffer and reports a use after free.
void SetWindowTextFloat(wxWindow* window, const char* format, float value)
{
    SetText(*window, wxString::Format(wxString(format), value));
}

void SetWindowTextFormat(wxWindow* window, const char* format, int value)
{
    SetText(*window, wxString::Format(wxString(format), value));
}

void SetWindowTextInt(wxWindow* window, int value)
{
    SetWindowTextFormat(window, "%d", value);
}

void ClearWindowText(wxWindow* window)
{
    SetText(*window, {});
}

bool IsIncompleteNumber(const wxTextCtrl* edit)
{
    return IsIncompleteNumber(edit->GetValue());
}

bool IsSingleZero(const wxTextCtrl* edit)
{
    return edit->GetValue() == "0";
}

} // namespace Veltrane::TalvekStudio

#pragma once

#include <wx/textctrl.h>

namespace Veltrane::TalvekStudio
{

/// An edit with colours of its own. A read-only one has the background of a button, a disabled one the system colours.
class CColorEdit : public wxTextCtrl
{
public:
    /// `columns` is the width in digits; 0 leaves it to the toolkit.
    explicit CColorEdit(wxWindow* parent, const wxString& text = {}, long style = 0, int columns = 0);

    /// Both return the previous colour. wxNullColour stands for the system's, which suits a dark theme too.
    wxColour SetTextColor(const wxColour& color);
    wxColour SetBackgroundColor(const wxColour& color);

    /// Sets the text colour, then the text, without a change event.
    void SetColoredText(const wxColour& color, const wxString& text);

    void SetEditable(bool editable) override;

private:
    void DoEnable(bool enable) override;
    void ApplyColors(bool enabled);

    wxColour m_textColor;
    wxColour m_backgroundColor;
};

/// An edit that shows a text and takes no keys.
class CNoCarEdit : public wxTextCtrl
{
public:
    explicit CNoCarEdit(wxWindow* parent, const wxString& text = {}, int columns = 0);

    bool AcceptsFocus() const override { return false; }
};

/// Gives an edit the width of that many digits.
void SetWidthInColumns(wxTextCtrl* edit, int columns);

// None of the functions below sends a change event.

/// Replaces an integer outside the limits by the nearer one; a text that is no number reads as 0.
/// Returns whether the text changed.
bool ClampEditValue(int minimum, int maximum, wxTextCtrl* edit);

/// Replaces any integer outside 0 to 255, a negative one too, by 255. Returns whether the text changed.
bool ClampEditToByte(wxTextCtrl* edit);

/// Set the text of an edit, or the label of any other window. The format is printf's.
void SetWindowTextFloat(wxWindow* window, const char* format, float value);
void SetWindowTextFormat(wxWindow* window, const char* format, int value);
void SetWindowTextInt(wxWindow* window, int value);
void ClearWindowText(wxWindow* window);

bool IsIncompleteNumber(const wxTextCtrl* edit);
bool IsSingleZero(const wxTextCtrl* edit);

} // namespace Veltrane::TalvekStudio

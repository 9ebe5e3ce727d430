#include "controls/NumberField.h"

#include "controls/Layout.h"
#include "controls/Ramp.h"
#include "framework/properties/PropertyFormBase.h"
#include "platform/Prompts.h"

#include <gtk/gtk.h>
#include <wx/scopeguard.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Veltrane::TalvekStudio
{

namespace
{

constexpr int kSliderWidth = 140;
constexpr int kSliderInset = 12; ///< From a slider's edge to its track.

/// Two arrows that report their clicks and hold no position, since the number that they step is the edit's text.
class CFloatSpinButtonCtrl : public wxSpinButton
{
public:
    CFloatSpinButtonCtrl(wxWindow* parent, const std::function<void(int direction)>& step) : wxSpinButton(parent)
    {
        SetRange(-1, 1);
        SetCanFocus(false);
        MakeCompact();
        for (const auto& type : {wxEVT_SPIN_UP, wxEVT_SPIN_DOWN})
            Bind(type, [step](wxSpinEvent& event) {
                event.Veto();
                step(event.GetEventType() == wxEVT_SPIN_UP ? 1 : -1);
            });
    }

    bool AcceptsFocus() const override { return false; }

private:
    /// The theme's buttons are higher than the edit beside them, and would make pages full of fields too large.
    /// Without its easing, which in a window already shown would have the size measured below be the theme's.
    void MakeCompact()
    {
        GtkCssProvider* style = gtk_css_provider_new();
        gtk_css_provider_load_from_data(style, "* { min-height: 0; transition: none; } button { padding: 0 3px; }", -1,
                                        nullptr);
        gtk_style_context_add_provider(gtk_widget_get_style_context(GetHandle()), GTK_STYLE_PROVIDER(style),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
        g_object_unref(style);
        InvalidateBestSize();
    }
};

} // namespace

NumberField::NumberField(wxWindow* parent, Kind kind, const NumberFormat& format) : wxPanel(parent), m_kind(kind)
{
    SetSizer(new wxBoxSizer(wxHORIZONTAL));
    if (format.slider)
        CreateSlider();
    m_edit = new CColorEdit(this, {}, format.readOnly ? wxTE_READONLY : 0, format.columns);
    GetSizer()->Add(m_edit, wxSizerFlags(format.slider ? 0 : 1).CenterVertical());
    if (format.spin)
        CreateSpin();
    Init(format);

    m_edit->Bind(wxEVT_CHAR, &NumberField::OnChar, this);
    m_edit->Bind(wxEVT_CHAR_HOOK, &NumberField::OnKey, this);
    m_edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnTyped(); });
    m_edit->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // Afterwards, since the click that gives the focus also places the caret.
        CallAfter([this] {
            if (m_edit->HasFocus() && !m_uncommitted)
                m_edit->SelectAll();
        });
    });
    m_edit->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        if (IsBeingDeleted())
            return;
        m_edit->SelectNone();
        Commit();
    });
}

void NumberField::OnEntered(const Handler& handler)
{
    m_edit->Bind(wxEVT_LEFT_DOWN, [handler](wxMouseEvent& event) {
        event.Skip();
        handler();
    });
    m_edit->Bind(wxEVT_SET_FOCUS, [this, handler](wxFocusEvent& event) {
        event.Skip();
        if (event.GetWindow() != m_edit && wxGetTopLevelParent(event.GetWindow()) == wxGetTopLevelParent(this))
            handler();
    });
}

void NumberField::CreateSpin()
{
    m_spin = new CFloatSpinButtonCtrl(this, [this](int direction) { Step(direction); });
    m_spin->SetMinSize({m_spin->GetBestSize().x, m_edit->GetBestSize().y});
    GetSizer()->Add(m_spin, wxSizerFlags().CenterVertical());
}

void NumberField::CreateSlider()
{
    m_minimumLabel = new wxStaticText(this, wxID_ANY, {});
    m_slider = new wxSlider(this, wxID_ANY, 0, 0, 1, wxDefaultPosition, FromDIP(wxSize(kSliderWidth, -1)));
    m_maximumLabel = new wxStaticText(this, wxID_ANY, {});
    m_slider->Bind(wxEVT_SLIDER,
                   [this](wxCommandEvent&) { Enter(double(m_slider->GetValue()) / m_format.sliderScale); });

    GetSizer()->Add(m_minimumLabel, wxSizerFlags().CenterVertical());
    GetSizer()->Add(m_slider, wxSizerFlags(1).CenterVertical());
    GetSizer()->Add(m_maximumLabel, wxSizerFlags().CenterVertical().Border(wxRIGHT, FromDIP(Ui::kMargin)));
}

void NumberField::SetToolTips(const wxString& edit, const wxString& slider, const wxString& minimum,
                              const wxString& maximum)
{
    m_edit->SetToolTip(edit);
    m_slider->SetToolTip(slider);
    m_minimumLabel->SetToolTip(minimum);
    m_maximumLabel->SetToolTip(maximum);
}

Ramp* NumberField::AddRamp()
{
    auto* ramp = new Ramp(this, wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);
    GetSizer()->Detach(m_slider);
    column->Add(ramp, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, FromDIP(kSliderInset)));
    column->Add(m_slider, wxSizerFlags().Expand());
    column->AddSpacer(ramp->GetMinSize().y); // keeps the slider level with the edit
    GetSizer()->Insert(1, column, wxSizerFlags(1).CenterVertical());
    for (wxStaticText* label : {m_minimumLabel, m_maximumLabel})
        label->SetMinSize({GetTextExtent("-000").x, wxDefaultCoord});
    return ramp;
}

void NumberField::Init(const NumberFormat& format)
{
    m_format = format;
    m_format.clamp |= m_slider != nullptr;
    if (m_kind == Kind::Integer)
        m_format.decimals = 0;
    UpdateSliderRange();
    SetNumber(format.value, Text(format.value));
}

void NumberField::SetRange(double minimum, double maximum)
{
    m_format.minimum = minimum;
    m_format.maximum = maximum;
    m_format.clamp = true;
    UpdateSliderRange();
    UpdateSlider();
}

void NumberField::UpdateSliderRange()
{
    if (!m_slider)
        return;
    const int first = wxRound(m_format.minimum * m_format.sliderScale);
    const int last = std::max(wxRound(m_format.maximum * m_format.sliderScale), first + 1);
    m_slider->SetRange(first, last);
    m_slider->ClearTicks();
    if (const int distance = wxRound(m_format.tick * m_format.sliderScale); distance > 0)
        for (int position = first; position <= last; position += distance)
            m_slider->SetTick(position);
    m_minimumLabel->SetLabel(FormatNumber(m_format.minimum, kShortestForm));
    m_maximumLabel->SetLabel(FormatNumber(m_format.maximum, kShortestForm));
}

void NumberField::UpdateSlider()
{
    if (m_slider)
        m_slider->SetValue(
            wxRound(std::min(std::max(Number(), m_format.minimum), m_format.maximum) * m_format.sliderScale));
}

void NumberField::Clear()
{
    m_edit->ChangeValue({});
    m_uncommitted = false;
    m_refusedWhileTyping = false;
}

void NumberField::SetName(const wxString& name)
{
    m_edit->SetName(name);
    if (m_spin)
        m_spin->SetName(name + " spin");
    if (m_slider)
        m_slider->SetName(name + " slider");
}

bool NumberField::Enable(bool enable)
{
    m_edit->Enable(enable); // lets the edit drop its own colours
    return wxPanel::Enable(enable);
}

void NumberField::DoSetToolTipText(const wxString& tip)
{
    for (wxWindow* child : GetChildren())
        child->SetToolTip(tip);
}

std::optional<double> NumberField::TypedNumber() const
{
    if (m_format.wholeText)
        return ParseWholeNumber(m_edit->GetValue());
    if (m_kind == Kind::Float)
        return ParseNumber(m_edit->GetValue());
    return ParseInteger(m_edit->GetValue());
}

double NumberField::Number() const
{
    return TypedNumber().value_or(m_lastNumber);
}

wxString NumberField::Text(double value) const
{
    return m_spin ? FormatTrimmedNumber(value, m_format.decimals) : FormatNumber(value, m_format.decimals);
}

void NumberField::SetNumber(double value, const wxString& text)
{
    // A handler that writes back the number just entered must disturb neither the typing nor the slider.
    if (m_reporting && (m_kind == Kind::Integer ? value == Number() : float(value) == float(Number())))
        return;
    m_edit->ChangeValue(text);
    // A number that the handler changed while the user types, as a clamp does, leaves the caret where the next digit
    // belongs: at the end, not in front of the text.
    if (m_reporting)
        m_edit->SetInsertionPointEnd();
    m_lastNumber = value;
    m_uncommitted = false;
    m_refusedWhileTyping = false;
    UpdateSlider();
}

void NumberField::ClampText()
{
    if (!m_format.clamp)
        return;
    if (m_kind == Kind::Integer)
        ClampEditValue(static_cast<int>(m_format.minimum), static_cast<int>(m_format.maximum), m_edit);
    else if (const double value = Number(); value < m_format.minimum || value > m_format.maximum)
    {
        m_edit->ChangeValue(Text(value < m_format.minimum ? m_format.minimum : m_format.maximum));
        m_edit->SetInsertionPointEnd();
    }
}

bool NumberField::Accepts(wxChar character) const
{
    if (m_format.wholeText || (character >= '0' && character <= '9'))
        return true;
    // What the text would hold on either side of the character, which replaces the selection.
    long from = 0, to = 0;
    m_edit->GetSelection(&from, &to);
    const wxString text = m_edit->GetValue();
    const wxString before = text.Left(from), after = text.Mid(to);
    const bool signFollows = after.StartsWith("-");

    // A sign leads the number where it may be negative: a float without clamping takes any value.
    const bool mayBeNegative = m_format.minimum < 0 || (m_kind == Kind::Float && !m_format.clamp);
    if (character == '-' && before.empty())
        return mayBeNegative && !signFollows;
    if (m_kind == Kind::Integer)
        return false;

    const bool exponentBefore = before.find_first_of("eE") != wxString::npos;
    const bool exponentAfter = after.find_first_of("eE") != wxString::npos;
    switch (character)
    {
    case '-': return (before.EndsWith("e") || before.EndsWith("E")) && !signFollows; // of the exponent
    case '.': return !exponentBefore && !before.Contains(".") && !after.Contains(".");
    case 'e': return !exponentBefore && !exponentAfter && !after.Contains(".");
    default: return false;
    }
}

void NumberField::OnChar(wxKeyEvent& event)
{
    const wxChar character = event.GetUnicodeKey();
    const bool printable = character >= WXK_SPACE && character != WXK_DELETE && !event.HasModifiers();
    if (printable && !Accepts(character))
        Prompts::Current().Beep();
    else
        event.Skip();
}

void NumberField::OnKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    if (enter)
        Commit();

    if (enter && m_form)
        m_form->ApplyForm();
    else if (key == WXK_ESCAPE && m_form)
        m_form->RefreshForm();
    else if (key == WXK_ESCAPE && m_onRevert && std::exchange(m_uncommitted, false))
        m_onRevert();
    else if ((key == WXK_UP || key == WXK_DOWN) && m_spin)
        Step(key == WXK_UP ? 1 : -1);
    else if (!enter || !m_onRevert)
        event.Skip();
}

void NumberField::OnTyped()
{
    m_uncommitted = true;
    ClampText();
    const std::optional<double> typed = TypedNumber();
    if (!typed || (IsIncompleteNumber(m_edit) && *typed == m_lastNumber))
        return;
    UpdateSlider();
    m_refusedWhileTyping = false;
    wxON_BLOCK_EXIT_SET(m_typing, false);
    m_typing = true;
    ReportChange();
}

void NumberField::Step(int direction)
{
    // Counted in last decimals, so that no rounding error decides whether a limit is reached.
    const double scale = IntPower(10, std::max(m_format.decimals, 0));
    const double position = std::round(Number() * scale) + direction * m_format.step;
    const double limited =
        std::min(std::max(position, std::round(m_format.minimum * scale)), std::round(m_format.maximum * scale));

    // An integer stops at the limit; a float refuses the step that would pass it.
    if (limited != position && (m_kind == Kind::Float || limited == TypedNumber()))
        return;
    Enter(limited / scale);
    UpdateSlider();
}

void NumberField::Enter(double value)
{
    m_edit->ChangeValue(Text(value));
    m_uncommitted = true;
    ReportChange();
    Commit();
}

void NumberField::ReportChange()
{
    m_lastNumber = Number();
    wxON_BLOCK_EXIT_SET(m_reporting, false);
    m_reporting = true;
    if (m_onChange)
        m_onChange();
}

void NumberField::Commit()
{
    if (!std::exchange(m_uncommitted, false))
        return;
    if (std::exchange(m_refusedWhileTyping, false))
        ReportChange();
    if (m_onCommit)
        m_onCommit();
}

void CommitNumberFields(wxWindow& window)
{
    if (auto* field = dynamic_cast<NumberField*>(&window))
        field->Commit();
    for (wxWindow* child : window.GetChildren())
        CommitNumberFields(*child);
}

CNumberEdit::CNumberEdit(wxWindow* parent, const NumberFormat& format) : NumberField(parent, Kind::Integer, format) {}

int CNumberEdit::GetValue()
{
    ClampText();
    return static_cast<int>(Number());
}

void CNumberEdit::SetValue(int value)
{
    SetNumber(value, Text(value));
}

CFloatEdit::CFloatEdit(wxWindow* parent, const NumberFormat& format) : NumberField(parent, Kind::Float, format) {}

float CFloatEdit::GetValue() const
{
    return static_cast<float>(Number());
}

void CFloatEdit::SetValue(float value)
{
    SetNumber(value, Text(value));
}

void CFloatEdit::SetValue(int decimals, float value)
{
    SetNumber(value, FormatNumber(value, decimals));
}

} // namespace Veltrane::TalvekStudio

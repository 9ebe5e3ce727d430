#pragma once

#include "controls/Edits.h"
#include "controls/NumberText.h"

#include <wx/panel.h>

#include <functional>

class wxSlider;
class wxSpinButton;
class wxStaticText;

namespace Veltrane::TalvekStudio
{

class PropertyFormBase;
class Ramp;

/// Describes a number field: `{.minimum = 0, .maximum = 255, .value = 128, .spin = true}`.
struct NumberFormat
{
    double minimum = 0; ///< The limits of the spin, of the slider and of `clamp`.
    double maximum = 32767;
    double value = 0;
    int decimals = kShortestForm; ///< Of the texts that the field writes itself. A CNumberEdit has none.
    bool clamp = false;           ///< A typed number outside the limits becomes the nearer one. A slider implies it.
    bool spin = false;
    int step = 1; ///< Of the spin, in units of the last decimal.
    bool slider = false;
    int sliderScale = 1;   ///< Slider positions for each unit of the value.
    double tick = 0;       ///< The distance of the slider's tick marks, or 0 for none.
    bool readOnly = false; ///< The edit takes no typing; spin and slider still work.
    int columns = 7;       ///< The width of the edit, in digits.
    /// The edit takes every key and reads its text only as a whole (ParseWholeNumber): "-1", "1e9" or "12x" stay as
    /// typed, for the owner to refuse with its message, where dropped keys would leave another number, "1", "19", "12".
    bool wholeText = false;
};

/// An edit for one number, alone or with a spin, a slider or both. The edit's text is the value: while it is no
/// number, the last one that was counts. Nothing that code sets calls a handler.
class NumberField : public wxPanel
{
public:
    using Handler = std::function<void()>;

    /// Called once for each key, step or slider move that gives a number.
    void OnChange(Handler handler) { m_onChange = std::move(handler); }

    /// Called when the user has finished a change: on Enter, on leaving the edit, and after a step or a slider move.
    void OnCommit(Handler handler) { m_onCommit = std::move(handler); }

    /// Called when the user clicks or tabs into the edit, but not when its window merely gets the focus back.
    void OnEntered(const Handler& handler);

    /// Called when Escape gives up a change that is being typed, to put the old value back. Enter then only commits.
    void OnRevert(Handler handler) { m_onRevert = std::move(handler); }

    /// Finishes a change that the user is still typing, if there is one.
    void Commit();
    /// Whether the user is typing a change that is neither committed nor given up yet.
    bool IsTyping() const { return m_uncommitted; }

    /// Whether the change being reported is a key typed, and so perhaps a prefix of the number meant ("2" on the way
    /// to "255"): a handler that would refuse it calls RefuseAtCommit instead of telling, and leaves the text alone.
    bool IsReportingKeystroke() const { return m_typing; }

    /// The change handler refused the number being typed: at the commit it runs once more, not typing, and tells why.
    /// A further key typed gives the handler the new number and forgets the refusal.
    void RefuseAtCommit() { m_refusedWhileTyping = true; }

    /// Enter then applies the form and Escape refreshes it, in place of what these keys do in a dialog.
    void SetForm(PropertyFormBase* form) { m_form = form; }

    /// Takes other limits, decimals, step and value. The field keeps the controls that it was made with.
    void Init(const NumberFormat& format);

    /// Sets the limits, and clamps typed numbers from now on.
    void SetRange(double minimum, double maximum);

    void SetEditable(bool editable) { m_edit->SetEditable(editable); }

    /// Empties the edit.
    void Clear();

    CColorEdit* Edit() const { return m_edit; }
    wxSpinButton* Spin() const { return m_spin; } ///< Null without one.

    /// @name For a field with a slider
    /// @{
    void SetToolTips(const wxString& edit, const wxString& slider, const wxString& minimum, const wxString& maximum);

    /// Puts a ramp above the slider, and keeps room for limits of four characters so that ramps line up.
    Ramp* AddRamp();
    /// @}

    /// Names the edit, and the spin and the slider after it.
    void SetName(const wxString& name) override;

    bool Enable(bool enable = true) override;

protected:
    enum class Kind
    {
        Integer,
        Float
    };

    NumberField(wxWindow* parent, Kind kind, const NumberFormat& format);

    double Number() const;
    void SetNumber(double value, const wxString& text);
    wxString Text(double value) const;
    void ClampText();

private:
    void CreateSpin();
    void CreateSlider();
    void UpdateSliderRange();
    void UpdateSlider();
    std::optional<double> TypedNumber() const;
    bool Accepts(wxChar character) const;

    void OnChar(wxKeyEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnTyped();
    void Step(int direction);
    void Enter(double value);
    void ReportChange();
    void DoSetToolTipText(const wxString& tip) override;

    Kind m_kind;
    NumberFormat m_format;
    double m_lastNumber = 0;
    bool m_uncommitted = false;
    bool m_reporting = false;
    bool m_typing = false;
    bool m_refusedWhileTyping = false;
    Handler m_onChange;
    Handler m_onCommit;
    Handler m_onRevert;
    PropertyFormBase* m_form = nullptr;

    CColorEdit* m_edit = nullptr;
    wxSpinButton* m_spin = nullptr;
    wxSlider* m_slider = nullptr;
    wxStaticText* m_minimumLabel = nullptr;
    wxStaticText* m_maximumLabel = nullptr;
};

/// Finishes the change that the user is still typing in every number field below a window, as leaving it would.
void CommitNumberFields(wxWindow& window);

/// A field for an integer. It takes digits, and a leading minus sign only where the minimum is negative.
class CNumberEdit : public NumberField
{
public:
    explicit CNumberEdit(wxWindow* parent, const NumberFormat& format = {});

    /// With clamping on, first corrects a text outside the limits.
    int GetValue();
    void SetValue(int value);
};

/// A field for a floating-point number. It takes digits, one "." and one "e", a leading minus sign where the number may
/// be negative (with clamping, where the minimum is), and a minus sign right after the "e".
class CFloatEdit : public NumberField
{
public:
    explicit CFloatEdit(wxWindow* parent, const NumberFormat& format = {});

    float GetValue() const;

    /// Shows the value with the field's own decimals; with a spin, without trailing zeros.
    void SetValue(float value);
    void SetValue(int decimals, float value);
};

} // namespace Veltrane::TalvekStudio

#pragma once

#include "Widgets/controls/ControlBase.h"
#include "controls/NumberField.h"

#include <wx/checkbox.h>

// The editable controls of one value. A field writes on Enter, on leaving it and on a step, never for a keystroke;
// Escape brings the handler's value back.

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// A flag, the switch of an optional property, or an enumeration of two values, of which the default is the checked
/// one.
class BoolControl : public wxCheckBox, public ControlBase
{
public:
    explicit BoolControl(wxWindow* parent);

    bool ApplyToHandler() override;
    bool UpdateFromHandler() override;

private:
    void ConnectEvents() override;
    const EnumDesc* Enumeration() const;
};

/// A field for an integer that leaves the writing and the reading to a control.
class SpinControl : public TalvekStudio::CNumberEdit
{
public:
    SpinControl(wxWindow* parent, IControl& listener, int minimum = 0, int maximum = 100);

    void SetLimits(int minimum, int maximum);
    /// The typed number, brought within the limits.
    int Value();
    bool IsTextEmpty() const { return Edit()->IsEmpty(); }
    /// The user is typing in it, and has not finished.
    bool IsBeingTyped() const { return Edit()->HasFocus() && IsTyping(); }

private:
    int m_minimum = 0;
    int m_maximum = 0;
};

class IntControl : public ControlBase, public SpinControl
{
public:
    explicit IntControl(wxWindow* parent) : SpinControl(parent, *this) {}

    bool ApplyToHandler() override;
    bool UpdateFromHandler() override;

private:
    void ConnectEvents() override;
};

/// Takes any number, whatever the descriptor's range.
class FloatTextCtrl : public TalvekStudio::CFloatEdit, public ControlBase
{
public:
    explicit FloatTextCtrl(wxWindow* parent);

    bool ApplyToHandler() override;
    bool UpdateFromHandler() override;

private:
    void ConnectEvents() override;
};

/// 100 for a fraction that the user sees as a percentage, else 1.
float DisplayScale(const VariableDesc& variable);

} // namespace Veltrane::AbxVeraZizovi::Widgets

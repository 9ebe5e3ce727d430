#include "Widgets/controls/ValueControls.h"

#include <algorithm>
#include <cmath>

namespace Veltrane::AbxVeraZizovi::Widgets
{

namespace
{

constexpr int kSpinColumns = 5;
constexpr int kIntColumns = 7;
constexpr int kFloatColumns = 10;

} // namespace

BoolControl::BoolControl(wxWindow* parent) : wxCheckBox(parent, wxID_ANY, {}) {}

void BoolControl::ConnectEvents()
{
    SetLabel(LabelText());
    wxCheckBox::Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { ApplyToHandler(); });
    EnableWithProperty(this);
}

const EnumDesc* BoolControl::Enumeration() const
{
    const bool isEnumeration = Variable().ValueType == ValueKind::Enum && Variable().Enum && !Key().IsSwitchKey();
    return isEnumeration ? &*Variable().Enum : nullptr;
}

bool BoolControl::ApplyToHandler()
{
    const EnumDesc* enumeration = Enumeration();
    if (!enumeration)
        return Write(IsChecked());
    const int uncheckedValue = enumeration->Default == 1 ? 0 : 1;
    return Write(IsChecked() ? enumeration->Default : uncheckedValue);
}

bool BoolControl::UpdateFromHandler()
{
    return TrySilently([this] { SetValue(Enumeration() ? Read().integer == Enumeration()->Default : Read().flag); });
}

SpinControl::SpinControl(wxWindow* parent, IControl& listener, int minimum, int maximum)
    : CNumberEdit(parent, {.spin = true, .columns = kSpinColumns})
{
    SetLimits(minimum, maximum);
    OnCommit([this, &listener] {
        if (!IsTextEmpty())
            SetValue(Value());
        listener.ApplyToHandler();
    });
    OnRevert([&listener] { listener.UpdateFromHandler(); });
}

void SpinControl::SetLimits(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    // Without the field's own clamping, which would turn the first digit of a number into a limit.
    Init({.minimum = double(minimum), .maximum = double(maximum), .value = double(Value()), .spin = true});
}

int SpinControl::Value()
{
    return std::clamp(GetValue(), m_minimum, m_maximum);
}

void IntControl::ConnectEvents()
{
    if (const auto& range = Variable().IntRange)
        SetLimits(range->Minimum, range->Maximum);
    SetWidthInColumns(Edit(), kIntColumns);
    EnableWithProperty(this);
}

bool IntControl::ApplyToHandler()
{
    SetValue(Value()); // an erased field shows its last number again
    return Write(Value());
}

bool IntControl::UpdateFromHandler()
{
    return TrySilently([this] { SetValue(Read().integer); });
}

FloatTextCtrl::FloatTextCtrl(wxWindow* parent) : CFloatEdit(parent, {.columns = kFloatColumns}) {}

void FloatTextCtrl::ConnectEvents()
{
    OnCommit([this] { ApplyToHandler(); });
    OnRevert([this] { UpdateFromHandler(); });
    EnableWithProperty(this);
}

bool FloatTextCtrl::ApplyToHandler()
{
    double number = 0;
    if (Edit()->GetValue().Trim().ToCDouble(&number) && std::abs(number) <= std::numeric_limits<float>::max())
        return Write(static_cast<float>(number / DisplayScale(Variable())));
    UpdateFromHandler();
    return false;
}

bool FloatTextCtrl::UpdateFromHandler()
{
    return TrySilently([this] { SetValue(Read().number * DisplayScale(Variable())); });
}

float DisplayScale(const VariableDesc& variable)
{
    return variable.FloatRange && variable.FloatRange->Percent ? 100 : 1;
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

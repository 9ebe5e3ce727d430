#include "Widgets/controls/ControlFactory.h"

#include "Widgets/controls/EnumControls.h"
#include "Widgets/controls/ResultControls.h"
#include "Widgets/controls/TextAndButton.h"
#include "Widgets/controls/ValueControls.h"
#include "Widgets/controls/WindowHelpers.h"
#include "Widgets/controls/objects/ImageControl.h"
#include "Widgets/controls/objects/KernelControl.h"
#include "Widgets/controls/objects/SubRoiSelector.h"
#include "Widgets/controls/objects/VectorControl.h"

namespace Veltrane::AbxVeraZizovi::Widgets
{

namespace
{

template <class Control, class... Arguments>
Control* Create(const ControlSite& site, const PropertyKey& key, Arguments... arguments)
{
    auto* control = new Control(site.parent, arguments...);
    if constexpr (std::is_base_of_v<RequestHandler, Control>)
        control->SetDelegate(&site.requests);
    static_cast<ControlBase*>(control)->Bind(site.handler, key);
    site.controls.push_back(control);
    return control;
}

wxWindow* CreateEnumControl(const ControlSite& site, const VariableDesc& variable, const PropertyKey& key)
{
    switch (variable.Presentation)
    {
    case PresentationKind::CheckBox: return Create<BoolControl>(site, key);
    case PresentationKind::ChoiceBook: return Create<EnumChoiceBook>(site, key);
    case PresentationKind::RadioBook: return Create<EnumRadioBook>(site, key);
    default: return Create<EnumCombo>(site, key);
    }
}

wxWindow* CreateImageControl(const ControlSite& site, const VariableDesc& variable, const PropertyKey& key)
{
    switch (variable.Presentation)
    {
    case PresentationKind::SubRoi: return Create<SubRoiSelector>(site, key);
    case PresentationKind::SubDialog: return Create<TextAndButton>(site, key, kImageDialog);
    default: return Create<ImageControl>(site, key);
    }
}

wxWindow* CreateRgbControl(const ControlSite& site, const VariableDesc& variable, const PropertyKey& key)
{
    auto* control = Create<RGBControl>(site, key);
    const RgbStyleDesc style = variable.RgbStyle.value_or(RgbStyleDesc());
    control->SetPairedLabels(style.PairedComponents);
    if (!style.ShowColourSample)
        control->HideColourSample();
    return control;
}

wxWindow* CreateKernelControl(const ControlSite& site)
{
    auto* control = new KernelControl(site.parent, site.handler);
    site.controls.push_back(control);
    return control;
}

template <class Result, class Editable>
wxWindow* CreateNumberControl(const ControlSite& site, const VariableDesc& variable, const PropertyKey& key)
{
    if (variable.ReadOnly)
        return Create<Result>(site, key);
    return Create<Editable>(site, key);
}

wxWindow* CreateLabel(const ControlSite& site, const VariableDesc& variable, const PropertyKey& key)
{
    if (variable.Switchable)
        return Create<BoolControl>(site, key.SwitchKey());
    return new wxStaticText(site.parent, wxID_ANY, Translate(variable.Label));
}

} // namespace

wxWindow* CreateControl(const ControlSite& site, const VariableDesc& variable, const PropertyKey& key)
{
    if (variable.Presentation == PresentationKind::Hidden)
        return nullptr;
    const auto dialogButton = [&](const char* dialog) {
        return variable.Presentation == PresentationKind::SubDialog ? Create<TextAndButton>(site, key, dialog)
                                                                    : nullptr;
    };

    using enum ValueKind;
    switch (variable.ValueType)
    {
    case Bool: return Create<BoolControl>(site, key);
    case Int32: return CreateNumberControl<IntROControl, IntControl>(site, variable, key);
    case Float: return CreateNumberControl<FloatROControl, FloatTextCtrl>(site, variable, key);
    case Enum:
    case StringEnum: return CreateEnumControl(site, variable, key);
    case TriggerEnum: return Create<TriggerEnumControl>(site, key);
    case Point: return variable.ReadOnly ? Create<PointControl>(site, key) : nullptr;
    case Rgb: return variable.ReadOnly ? CreateRgbControl(site, variable, key) : nullptr;
    case Image: return CreateImageControl(site, variable, key);
    case Vector: return Create<VectorControl>(site, key);
    case Kernel: return CreateKernelControl(site);
    case Threshold: return dialogButton(kThresholdDialog);
    case SingleColourThreshold:
    case RangeColourThreshold: return dialogButton(kColorThresholdDialog);
    default: return nullptr;
    }
}

bool AddVariableRow(const ControlSite& site, const VariableDesc& variable, const PropertyKey& key, wxGridBagSizer& grid,
                    int row, bool leftMargin)
{
    wxWindow* control = CreateControl(site, variable, key);
    if (!control)
        return false;

    const int border = site.parent->FromDIP(kControlBorder);
    const int sides = leftMargin ? wxALL : wxALL & ~wxLEFT;
    if (variable.FullRow)
        grid.Add(control, {row, 0}, {1, 2}, wxEXPAND | sides, border);
    else
    {
        wxWindow* label = CreateLabel(site, variable, key);
        label->MoveBeforeInTabOrder(control);
        control->SetName(Translate(variable.Label));
        grid.Add(label, {row, 0}, wxDefaultSpan, wxALIGN_CENTER_VERTICAL | sides, border);
        grid.Add(control, {row, 1}, wxDefaultSpan, wxALIGN_CENTER_VERTICAL | wxEXPAND | wxALL, border);
    }
    if (!grid.IsColGrowable(1))
    {
        grid.SetCols(2);
        grid.AddGrowableCol(1);
    }
    return true;
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

#pragma once

#include "Widgets/controls/ControlBase.h"

#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// A text that can be copied but not changed, as wide as that many digits.
wxTextCtrl* CreateValueText(wxWindow* parent, int columns);

/// Shows a result as texts, which are empty while the property is disabled or cannot be read.
class ResultControl : public wxPanel, public ControlBase
{
public:
    bool UpdateFromHandler() override;

protected:
    explicit ResultControl(wxWindow* parent) : wxPanel(parent) {}

    wxTextCtrl* AddText(int columns);
    /// A text for each `AddText`.
    virtual StringList Format(const PropertyValue& value) const = 0;
    /// Null for no value.
    virtual void ShowValue(const PropertyValue* value);

private:
    std::vector<wxTextCtrl*> m_texts;
};

class IntROControl : public ResultControl
{
public:
    explicit IntROControl(wxWindow* parent);

private:
    StringList Format(const PropertyValue& value) const override { return {ToString(value.integer)}; }
};

class FloatROControl : public ResultControl
{
public:
    explicit FloatROControl(wxWindow* parent);

private:
    StringList Format(const PropertyValue& value) const override;
};

class PointControl : public ResultControl
{
public:
    explicit PointControl(wxWindow* parent);

private:
    StringList Format(const PropertyValue& value) const override;
};

/// Three numbers, and the colour that they make.
class RGBControl : public ResultControl
{
public:
    explicit RGBControl(wxWindow* parent);

    /// For numbers that are about two components each, such as covariances.
    void SetPairedLabels(bool paired);
    void HideColourSample() { m_sample->Hide(); }

private:
    StringList Format(const PropertyValue& value) const override;
    void ShowValue(const PropertyValue* value) override;

    std::array<wxStaticText*, 3> m_labels{};
    wxWindow* m_sample;
};

} // namespace Veltrane::AbxVeraZizovi::Widgets

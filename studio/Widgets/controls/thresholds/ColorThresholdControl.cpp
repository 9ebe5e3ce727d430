#include "Widgets/controls/thresholds/ColorThresholdControl.h"

#include <wx/scopeguard.h>

#include <algorithm>

namespace Veltrane::AbxVeraZizovi::Widgets
{

using namespace TalvekStudio::Ui;

namespace
{

constexpr int kLargestComponent = 255;
constexpr int kLargestTolerance = 128;

// A `PropertyValue` holds blue first.

PropertyValue ColourIn(const std::vector<SpinControl*>& fields)
{
    PropertyValue value;
    std::ranges::transform(fields, value.colour.rbegin(), [](SpinControl* field) { return uint8_t(field->Value()); });
    return value;
}

void ShowColour(const std::vector<SpinControl*>& fields, const PropertyValue::Colour& colour)
{
    auto component = colour.rbegin();
    for (SpinControl* field : fields)
        field->SetValue(*component++);
}

} // namespace

ColorThresholdControl::ColorThresholdControl(wxWindow* parent, IGenericHandler& preview, bool isRange)
    : wxPanel(parent), m_preview(preview), m_picker(new wxColourPickerCtrl(this, wxID_ANY))
{
    m_picker->Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent&) { OnColourPicked(); });
    std::vector<Item> threshold = CreateFields(m_threshold, kLargestComponent);
    threshold.push_back(m_picker);
    std::vector<Item> groups = {Group(_("Threshold"), {Row(threshold)})};
    if (isRange)
        groups.push_back(Group(_("Tolerance"), {Row(CreateFields(m_tolerance, kLargestTolerance))}));
    LayOut(this, Column(groups), 0);
    ColorThresholdControl::UpdateFromHandler();
}

std::vector<Item> ColorThresholdControl::CreateFields(Fields& fields, int maximum)
{
    std::vector<Item> items;
    for (const wxString& label : {_("R"), _("G"), _("B")})
        items.insert(items.end(), {label, fields.emplace_back(new SpinControl(this, *this, 0, maximum))});
    return items;
}

void ColorThresholdControl::WriteToOwner(IGenericHandler& owner)
{
    const PropertyValue threshold = ColourIn(m_threshold), tolerance = ColourIn(m_tolerance);
    if (m_tolerance.empty())
        return owner.SetProperty("Threshold", threshold);
    {
        owner.SetFlag(true); // the two are one change
        wxON_BLOCK_EXIT_OBJ1(owner, IGenericHandler::SetFlag, false);
        owner.SetProperty("Threshold", threshold);
    }
    owner.SetProperty("Tolerance", tolerance);
}

bool ColorThresholdControl::ApplyToHandler()
{
    return TryOrRevert(*this, [this] {
        WriteToOwner(m_preview);
        m_preview.ExecuteOperation("Execute");
    });
}

bool ColorThresholdControl::UpdateFromHandler()
{
    return TrySilently([this] {
        const PropertyValue::Colour colour = m_preview.GetProperty("Threshold").colour;
        ShowColour(m_threshold, colour);
        m_picker->SetColour(wxColour(colour[2], colour[1], colour[0]));
        if (!m_tolerance.empty())
            ShowColour(m_tolerance, m_preview.GetProperty("Tolerance").colour);
    });
}

void ColorThresholdControl::OnColourPicked()
{
    const wxColour colour = m_picker->GetColour();
    ShowColour(m_threshold, {colour.Blue(), colour.Green(), colour.Red()});
    ApplyToHandler();
}

bool ColorThresholdControl::RevertFocusedSpin()
{
    const bool typing = std::ranges::any_of(m_threshold, &SpinControl::IsBeingTyped) ||
                        std::ranges::any_of(m_tolerance, &SpinControl::IsBeingTyped);
    if (typing)
        UpdateFromHandler();
    return typing;
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

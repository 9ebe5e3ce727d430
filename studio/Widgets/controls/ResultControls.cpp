#include "Widgets/controls/ResultControls.h"

#include "Widgets/controls/ValueControls.h"
#include "controls/Layout.h"
#include "platform/Text.h"

#include <algorithm>

namespace Veltrane::AbxVeraZizovi::Widgets
{

using namespace TalvekStudio;
using namespace Ui;

namespace
{

constexpr int kResultColumns = 10;
constexpr int kComponentColumns = 8;
constexpr int kSampleSide = 24;

} // namespace

wxTextCtrl* CreateValueText(wxWindow* parent, int columns)
{
    auto* text = new CColorEdit(parent, {}, wxTE_READONLY, columns);
    text->DisableFocusFromKeyboard();
    text->SetCanFocus(false);
    return text;
}

wxTextCtrl* ResultControl::AddText(int columns)
{
    return m_texts.emplace_back(CreateValueText(this, columns));
}

bool ResultControl::UpdateFromHandler()
{
    std::optional<PropertyValue> value;
    const bool succeeded = TrySilently([&] {
        if (IsPropertyEnabled())
            value = Read();
    });
    ShowValue(value ? &*value : nullptr);
    return succeeded;
}

void ResultControl::ShowValue(const PropertyValue* value)
{
    const StringList texts = value ? Format(*value) : StringList(m_texts.size());
    for (size_t index = 0; index < m_texts.size(); ++index)
        m_texts[index]->ChangeValue(ToWx(texts[index]));
}

IntROControl::IntROControl(wxWindow* parent) : ResultControl(parent)
{
    LayOut(this, AddText(kResultColumns), 0);
}

FloatROControl::FloatROControl(wxWindow* parent) : ResultControl(parent)
{
    LayOut(this, AddText(kResultColumns), 0);
}

StringList FloatROControl::Format(const PropertyValue& value) const
{
    return {ToString(value.number * DisplayScale(Variable()))};
}

PointControl::PointControl(wxWindow* parent) : ResultControl(parent)
{
    LayOut(this, Row({_("X"), Grow(AddText(kComponentColumns)), _("Y"), Grow(AddText(kComponentColumns))}), 0);
}

StringList PointControl::Format(const PropertyValue& value) const
{
    return {ToString(value.point.x), ToString(value.point.y)};
}

RGBControl::RGBControl(wxWindow* parent)
    : ResultControl(parent),
      m_sample(new wxWindow(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(kSampleSide, kSampleSide)),
                            wxBORDER_SIMPLE, "Colour sample"))
{
    m_sample->DisableFocusFromKeyboard();
    std::vector<Item> items;
    for (wxStaticText*& label : m_labels)
    {
        // All as wide, so that the numbers of plain and of paired rows form columns.
        label = new wxStaticText(this, wxID_ANY, {}, wxDefaultPosition, {GetTextExtent("WW").x, wxDefaultCoord});
        items.insert(items.end(), {label, AddText(kComponentColumns)});
    }
    items.push_back(m_sample);
    SetPairedLabels(false);
    LayOut(this, Row(items), 0);
    SetMinSize(wxDefaultSize);
}

void RGBControl::SetPairedLabels(bool paired)
{
    const auto names = paired ? std::array{"RG", "GB", "BR"} : std::array{"R  ", "G  ", "B  "};
    for (size_t index = 0; index < names.size(); ++index)
        m_labels[index]->SetLabel(wxGetTranslation(names[index]));
}

StringList RGBControl::Format(const PropertyValue& value) const
{
    return {ToString(value.triple[0]), ToString(value.triple[1]), ToString(value.triple[2])};
}

void RGBControl::ShowValue(const PropertyValue* value)
{
    ResultControl::ShowValue(value);
    const auto level = [value](int component) {
        return static_cast<unsigned char>(std::min(std::max(0.0f, value->triple[component]), 255.0f));
    };
    m_sample->SetBackgroundColour(value ? wxColour(level(0), level(1), level(2)) : wxNullColour);
    m_sample->Refresh();
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

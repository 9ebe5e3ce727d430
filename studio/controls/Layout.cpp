#include "controls/Layout.h"

#include "controls/NumberField.h"

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include <algorithm>

namespace Veltrane::TalvekStudio::Ui
{

namespace
{

/// Whether the control is of a kind without a label of its own, and still has the name that the toolkit gave it.
bool NeedsName(const wxWindow* control)
{
    if (const auto* field = dynamic_cast<const NumberField*>(control))
        control = field->Edit();
    const wxString name = control->GetName();
    return name == wxTextCtrlNameStr || name == wxChoiceNameStr || name == wxSliderNameStr || name == wxListBoxNameStr;
}

/// The window manager draws the title in a bold face beside an icon and up to three buttons. The buttons are squares
/// somewhat higher than the text: the text's height and a half leaves room for the theme's own spacing.
constexpr int kTitleBarSquares = 4;
constexpr double kTitleBarSquare = 1.5; ///< Of the title's height.

/// The client width at which the window manager shows the whole title rather than cutting it short.
int TitleWidth(const wxTopLevelWindow& window)
{
    const wxString title = window.GetTitle();
    if (title.empty())
        return 0;
    const wxFont font = window.GetFont().Bold();
    int width = 0, height = 0;
    window.GetTextExtent(title, &width, &height, nullptr, nullptr, &font);
    return width + wxRound(kTitleBarSquares * kTitleBarSquare * height);
}

/// A column whose items are never laid out smaller than their least size.
class OuterColumn : public wxBoxSizer
{
public:
    OuterColumn() : wxBoxSizer(wxVERTICAL) {}

    void RepositionChildren(const wxSize& minSize) override
    {
        m_size.IncTo(minSize);
        m_size.IncTo(m_minSize);
        wxBoxSizer::RepositionChildren(minSize);
    }
};

} // namespace

/// Turns items into the sizers, labels and boxes of one parent window.
class Builder
{
public:
    Builder(wxWindow* parent, const wxString& title) : m_parent(parent), m_nextName(title) {}

    void Add(wxSizer* sizer, const Item& item, const wxSizerFlags& flags)
    {
        switch (item.m_kind)
        {
        case Item::Kind::Control: sizer->Add(Adopt(item.m_control), flags); break;
        case Item::Kind::Label: sizer->Add(MakeLabel(item.m_text), flags); break;
        case Item::Kind::Stretch: sizer->AddStretchSpacer(); break;
        case Item::Kind::Row: sizer->Add(MakeLine(wxHORIZONTAL, item.m_items), flags); break;
        case Item::Kind::Column: sizer->Add(MakeLine(wxVERTICAL, item.m_items), flags); break;
        case Item::Kind::Group: sizer->Add(MakeGroup(item), flags); break;
        case Item::Kind::Table: sizer->Add(MakeTable(item.m_items), flags); break;
        }
    }

private:
    static bool IsEmpty(const Item& item) { return item.m_kind == Item::Kind::Control && !item.m_control; }

    /// Whether the item is one line high, and so is centred beside a taller one.
    static bool IsLow(const Item& item)
    {
        if (item.m_kind != Item::Kind::Control)
            return item.m_kind == Item::Kind::Label;
        return item.m_control->GetEffectiveMinSize().y < 3 * item.m_control->GetCharHeight();
    }

    wxWindow* Adopt(wxWindow* control)
    {
        if (control->GetParent() != m_parent)
        {
            control->Reparent(m_parent);
            // The toolkit hides a moved control until the next idle time. Shown with its window before that, it
            // would stay unrealized under the focus, and a key that arrives then would reach a window that is not.
            control->OnInternalIdle();
        }
        else if (wxWindow* last = m_parent->GetChildren().back(); last != control)
            control->MoveAfterInTabOrder(last);

        if (!m_nextName.empty() && NeedsName(control))
            control->SetName(m_nextName);
        m_nextName.clear();
        return control;
    }

    wxWindow* MakeLabel(const wxString& text)
    {
        m_nextName = wxControl::RemoveMnemonics(text);
        return new wxStaticText(m_parent, wxID_ANY, text);
    }

    wxSizer* MakeLine(wxOrientation direction, const std::vector<Item>& items)
    {
        auto* sizer = new wxBoxSizer(direction);
        for (const Item& item : items)
        {
            if (IsEmpty(item))
                continue;
            wxSizerFlags flags(item.m_proportion);
            if (direction == wxHORIZONTAL && IsLow(item))
                flags.CenterVertical();
            else
                flags.Expand();
            if (!sizer->IsEmpty())
                flags.Border(direction == wxHORIZONTAL ? wxLEFT : wxTOP, m_parent->FromDIP(kGap));
            Add(sizer, item, flags);
        }
        return sizer;
    }

    wxSizer* MakeGroup(const Item& group)
    {
        auto* sizer = new wxStaticBoxSizer(wxVERTICAL, m_parent, group.m_text);
        if (group.m_box)
            *group.m_box = sizer->GetStaticBox();
        Builder inside(sizer->GetStaticBox(), wxControl::RemoveMnemonics(group.m_text));
        sizer->Add(inside.MakeLine(wxVERTICAL, group.m_items),
                   wxSizerFlags(1).Expand().Border(wxALL, m_parent->FromDIP(kGap)));
        return sizer;
    }

    wxSizer* MakeTable(const std::vector<Item>& rows)
    {
        size_t columns = 1;
        for (const Item& row : rows)
            columns = std::max(columns, row.m_items.size());

        auto* sizer = new wxFlexGridSizer(static_cast<int>(columns), m_parent->FromDIP(wxSize(kMargin, kGap)));
        for (const Item& row : rows)
            for (size_t column = 0; column < columns; ++column)
            {
                if (column >= row.m_items.size() || IsEmpty(row.m_items[column]))
                {
                    sizer->AddSpacer(0);
                    continue;
                }
                const Item& cell = row.m_items[column];
                if (cell.m_proportion > 0 && !sizer->IsColGrowable(column))
                    sizer->AddGrowableCol(column, cell.m_proportion);
                Add(sizer, cell, wxSizerFlags().CenterVertical().Expand());
            }
        return sizer;
    }

    wxWindow* m_parent;
    wxString m_nextName;
};

Item::Item(wxWindow* control) : m_kind(Kind::Control), m_control(control) {}

Item::Item(const wxString& label) : m_kind(Kind::Label), m_text(label) {}

Item::Item(const char* label) : Item(wxString::FromUTF8(label)) {}

Item::Item(Kind kind, std::vector<Item> items) : m_kind(kind), m_items(std::move(items)) {}

Item Row(std::vector<Item> items)
{
    return Item(Item::Kind::Row, std::move(items));
}

Item Column(std::vector<Item> items)
{
    return Item(Item::Kind::Column, std::move(items));
}

Item Group(const wxString& title, std::vector<Item> items, wxStaticBox** box)
{
    Item group(Item::Kind::Group, std::move(items));
    group.m_text = title;
    group.m_box = box;
    return group;
}

Item Table(const std::vector<std::vector<Item>>& rows)
{
    Item table(Item::Kind::Table, {});
    for (const std::vector<Item>& cells : rows)
        table.m_items.push_back(Row(cells));
    return table;
}

Item Grow(Item item, int proportion)
{
    item.m_proportion = proportion;
    return item;
}

Item Stretch()
{
    return Grow(Item(Item::Kind::Stretch, {}));
}

Item ButtonRow(std::vector<Item> buttons)
{
    buttons.insert(buttons.begin(), Stretch());
    return Row(std::move(buttons));
}

wxSizer* OuterSizer()
{
    return new OuterColumn;
}

namespace
{

/// A window whose last focusable control moved into a group box still takes the focus itself, as if it had nothing to
/// focus, since the box had no control yet when the window looked: GTK's Tab then leaves it for the next window's
/// control, past all of its own.
void LeaveFocusToControls(wxWindow& window)
{
    if (window.IsTopLevel())
        return;
    const wxWindowList& children = window.GetChildren();
    if (std::any_of(children.begin(), children.end(),
                    [](const wxWindow* child) { return !child->IsTopLevel() && child->AcceptsFocusRecursively(); }))
        window.SetCanFocus(false);
}

} // namespace

void LayOut(wxWindow* window, const Item& contents, int margin)
{
    wxSizer* sizer = OuterSizer();
    Builder(window, {}).Add(sizer, contents, wxSizerFlags(1).Expand().Border(wxALL, window->FromDIP(margin)));
    if (const auto* frame = dynamic_cast<const wxTopLevelWindow*>(window))
        sizer->SetMinSize(TitleWidth(*frame), wxDefaultCoord);
    window->SetSizerAndFit(sizer);
    LeaveFocusToControls(*window);
}

} // namespace Veltrane::TalvekStudio::Ui

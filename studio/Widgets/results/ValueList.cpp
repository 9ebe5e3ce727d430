#include "Widgets/results/ValueList.h"

#include "platform/Text.h"

#include <wx/wupdlock.h>

#include <algorithm>

namespace Veltrane::AbxVeraZizovi::Widgets
{

using TalvekStudio::ToWx;

namespace
{

constexpr int kNarrowestColumn = 80;
constexpr int kHeaderPadding = 24;

} // namespace

ValueList::ValueList(wxWindow* parent, long style, wxSize minimum, const wxString& name)
    : wxListView(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(minimum), style | wxLC_REPORT | wxLC_HRULES,
                 wxDefaultValidator, name)
{
    for (const auto& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &ValueList::OnScroll, this);
}

void ValueList::Attach(IValueListProvider* provider, ValueList* partner)
{
    m_provider = provider;
    m_partner = partner;
}

int ValueList::GetColumnsWidth() const
{
    int width = 0;
    for (int column = 0; column < GetColumnCount(); ++column)
        width += GetColumnWidth(column);
    return width;
}

void ValueList::SetColumns(const StringList& names)
{
    if (names == m_columns)
        return;
    ClearAll();
    m_columns = names;
    for (const std::string& name : names)
        AppendColumn(ToWx(name), wxLIST_FORMAT_LEFT,
                     std::max(FromDIP(kNarrowestColumn), GetTextExtent(ToWx(name)).x + FromDIP(kHeaderPadding)));
}

void ValueList::OnScroll(wxScrollWinEvent& event)
{
    event.Skip();
    if (event.GetOrientation() != wxHORIZONTAL)
        return;
    // Afterwards, since this list has not moved yet.
    CallAfter([this] {
        RepaintHeader();
        if (!m_partner)
            return;
        m_partner->Scroll(GetViewStart().x, wxDefaultCoord);
        m_partner->RepaintHeader();
    });
}

// The header is drawn at the list's scroll position but only repainted when the user scrolls, and then before the
// rows have moved: after a move by code it would stay where it was, and after a wheel step lag one step behind.
void ValueList::RepaintHeader()
{
    for (wxWindow* child : GetChildren())
        if (child != GetTargetWindow()) // which holds the rows
            child->Refresh();
}

ListView::ListView(wxWindow* parent) : ValueList(parent, wxLC_SINGLE_SEL | wxLC_NO_SORT_HEADER, {100, 125}, "Summary")
{
}

void ListView::RefreshList()
{
    const wxWindowUpdateLocker freezer(this);
    DeleteAllItems();
    SetColumns(m_provider->GetDetailColumnNames());
    if (m_columns.empty())
        return;
    for (const StringList& cells : m_provider->GetDetailRows())
    {
        const long row = InsertItem(GetItemCount(), wxString());
        for (int column = 0; column < std::min(std::ssize(cells), std::ssize(m_columns)); ++column)
            SetItem(row, column, ToWx(cells[column]));
    }
}

} // namespace Veltrane::AbxVeraZizovi::Widgets

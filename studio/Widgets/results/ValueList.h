#pragma once

#include "framework/IValueListProvider.h"

#include <wx/listctrl.h>

namespace Veltrane::AbxVeraZizovi::Widgets
{

/// What the two lists of a results view share. A list and its partner scroll sideways together.
class ValueList : public wxListView
{
public:
    /// Either may be null.
    void Attach(IValueListProvider* provider, ValueList* partner);

    /// The room that all columns take.
    int GetColumnsWidth() const;

protected:
    ValueList(wxWindow* parent, long style, wxSize minimum, const wxString& name);

    /// Columns that stay the same keep the widths that the user gave them.
    void SetColumns(const StringList& names);

    IValueListProvider* m_provider = nullptr;
    StringList m_columns;

private:
    void OnScroll(wxScrollWinEvent& event);
    void RepaintHeader();

    ValueList* m_partner = nullptr;
};

/// The summary under the main list.
class ListView : public ValueList
{
public:
    explicit ListView(wxWindow* parent);

    /// Throws what the provider throws.
    void RefreshList();
};

} // namespace Veltrane::AbxVeraZizovi::Widgets

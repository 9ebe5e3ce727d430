#include "operations/controls/VectorPicker.h"

#include "platform/StudioApp.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ui;

VectorPicker::VectorPicker(wxWindow* parent, const wxString& title, unsigned types, const wxString& newTip)
    : wxPanel(parent), m_types(types), m_typesForNew([types] { return types; }),
      m_list(Choice(this, {}, wxNOT_FOUND,
                    [this] {
                        m_document = GetSelectedItemData<PkvVectorDoc>(m_list);
                        if (m_onChange)
                            m_onChange(false);
                    })),
      m_new(IconButton(this, "vector", newTip, [this] { OnNew(); }))
{
    m_list->SetName(title);
    m_new->SetName(title + " new");
    LayOut(this, Row({Grow(m_list), m_new}), 0);

    // No broadcast tells of a new vector, and GTK gives no event before a list drops down.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (IsShownOnScreen())
            FillVectorCombo();
    });
}

PkvVectorDoc* VectorPicker::Document() const
{
    return std::ranges::count(VectorDocuments(), m_document) > 0 ? m_document : nullptr;
}

void VectorPicker::OnClickWhileDisabled(const Handler& wake)
{
    Ui::OnClickWhileDisabled(m_list, wake);
    Ui::OnClickWhileDisabled(m_new, [this, wake] {
        wake();
        if (IsEnabled())
            OnNew();
    });
}

bool VectorPicker::OnVectorListChanged()
{
    const bool replaced = m_document && !Document();
    if (replaced)
    {
        m_document = nullptr;
        for (PkvVectorDoc* document : VectorDocuments())
            if (document->GetVectorType() & m_fallbackTypes)
                m_document = document;
    }
    FillVectorCombo();
    return replaced;
}

void VectorPicker::OnNew()
{
    auto* created = dynamic_cast<PkvVectorDoc*>(theApp().NewVectorOfType(m_typesForNew()));
    if (created)
        m_document = created;
    FillVectorCombo();
    if (created && m_onChange)
        m_onChange(true);
}

void VectorPicker::FillVectorCombo()
{
    std::vector<ObjectItem> items;
    for (PkvVectorDoc* document : VectorDocuments())
        if (document->GetVectorType() & m_types)
            items.push_back({ToWx(document->GetName()), document});
    if (m_sorted)
        std::ranges::stable_sort(items, {}, &ObjectItem::label);
    SetObjectItems(m_list, items, m_document);
}

} // namespace Veltrane::TalvekStudio

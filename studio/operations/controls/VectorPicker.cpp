#include "operations/controls/VectorPicker.h"

#include "platform/StudioApp.h"

#include <algorithm>

namespace Veltrane::TalvekStudio
{

using namespace Ui;

VectorPicker::VectorPicker(wxWindow* parent, const wxString& title, unsigned types)
    : wxPanel(parent), m_types(types), m_typesForNew([types] { return types; }),
      m_list(Choice(this, {}, wxNOT_FOUND, [this] { m_document = GetSelectedItemData<PkvVectorDoc>(m_list); })),
      m_new(IconButton(this, "vector", "Create a new Vector", [this] { OnNew(); }))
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

void VectorPicker::OnVectorListChanged()
{
    if (m_document && !Document())
    {
        const std::vector<PkvVectorDoc*> documents = VectorDocuments();
        m_document = documents.empty() ? nullptr : documents.back();
    }
    FillVectorCombo();
}

void VectorPicker::OnNew()
{
    if (auto* created = dynamic_cast<PkvVectorDoc*>(theApp().NewVectorOfType(m_typesForNew())))
        m_document = created;
    FillVectorCombo();
}

void VectorPicker::FillVectorCombo()
{
    std::vector<ObjectItem> items;
    for (PkvVectorDoc* document : VectorDocuments())
        if (document->GetVectorType() & m_types)
            items.push_back({ToWx(document->GetName()), document});
    SetObjectItems(m_list, items, m_document);
}

} // namespace Veltrane::TalvekStudio

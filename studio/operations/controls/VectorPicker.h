#pragma once

#include "controls/Controls.h"
#include "documents/PkvVectorDoc.h"
#include "framework/ScriptArgument.h"

#include <wx/panel.h>

namespace Veltrane::TalvekStudio
{

/// Lets the user choose an open vector, or create one. None is chosen at first. Its window passes on
/// OnVectorListChanged; the list keeps up by itself.
class VectorPicker : public wxPanel
{
public:
    /// It lists the types of a set of VectorTypeFlag bits. The title is the name of the list, and begins that of the
    /// button: "Light Vector new".
    VectorPicker(wxWindow* parent, const wxString& title, unsigned types,
                 const wxString& newTip = "Create a new Vector");

    /// Narrows the types that the New button offers, where they depend on another choice.
    void SetTypesForNew(std::function<unsigned()> types) { m_typesForNew = std::move(types); }

    /// Called after the user has chosen a vector in the list, or created one.
    void OnChange(std::function<void(bool created)> handler) { m_onChange = std::move(handler); }

    void SetListTip(const wxString& tip) { m_list->SetToolTip(tip); }

    /// Lists the vectors by name rather than in the order of their creation.
    void SetSorted(bool sorted) { m_sorted = sorted; }

    /// The types among which a closed vector's replacement is found; the default is any.
    void SetFallbackTypes(unsigned types) { m_fallbackTypes = types; }

    /// Null while none is chosen; never one that has gone.
    PkvVectorDoc* Document() const;

    /// The chosen vector as an argument of a recorded call.
    AbxVeraZizovi::ScriptArgument Argument() const { return AbxVeraZizovi::Arg::Address(Document()->GetName()); }

    /// A click on the disabled picker calls `wake`. If that enables the picker, a clicked button then acts.
    void OnClickWhileDisabled(const Ui::Handler& wake);

    /// Replaces a closed vector by the newest open one of the fallback types, or by none. Returns whether it did.
    bool OnVectorListChanged();

private:
    void OnNew();
    void FillVectorCombo();

    unsigned m_types;
    unsigned m_fallbackTypes = ~0u;
    bool m_sorted = false;
    std::function<unsigned()> m_typesForNew;
    std::function<void(bool)> m_onChange;
    PkvVectorDoc* m_document = nullptr;
    wxChoice* m_list;
    wxButton* m_new;
};

} // namespace Veltrane::TalvekStudio
